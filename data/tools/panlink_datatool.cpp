// Builds the installed data from the readable sources kept in data/: the definition files from their
// listings and the templates from their template sources.
//
//   panlink-datatool dfc LISTING OUT
//   panlink-datatool template SOURCE OUT --password TEXT --definitions FOLDER

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/definition_file.h"
#include "core/file_replace.h"
#include "core/record_pack.h"
#include "data/tools/template_source.h"

namespace {

using namespace panlink;

// Reads the whole file in binary mode, so the encoders see line endings unchanged; returns false
// only when the file cannot be opened.
bool readText(const std::filesystem::path& path, std::string& text) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    text = buffer.str();
    return true;
}

// Every failure prints one prefixed line to standard error and gives exit status 1; a command line
// of the wrong shape gives status 2 instead.
int fail(const std::string& message) {
    std::cerr << "panlink-datatool: " << message << '\n';
    return 1;
}

int writeOut(const std::filesystem::path& out, std::span<const uint8_t> bytes) {
    // Any earlier output file is replaced without a backup; every outcome other than Ok becomes a
    // failure carrying its text.
    const ReplaceOutcome outcome = replaceFile(out, bytes, BackupRule::NoBackup);
    if (outcome != ReplaceOutcome::Ok)
        return fail(out.string() + ": " + replaceOutcomeText(outcome));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Only these exact shapes are accepted: the template command needs exactly seven words, with
    // the password option before the definitions option, so args[4] is the password and args[6]
    // the definitions folder.
    if (args.size() == 3 && args[0] == "dfc") {
        std::string listing;
        if (!readText(args[1], listing))
            return fail("cannot read " + args[1]);
        std::string problem;
        const auto bytes = encodeDefinitionListing(listing, problem);
        if (!bytes)
            return fail(args[1] + ": " + problem);
        return writeOut(args[2], *bytes);
    }
    if (args.size() == 7 && args[0] == "template" && args[3] == "--password" && args[5] == "--definitions") {
        std::string source;
        if (!readText(args[1], source))
            return fail("cannot read " + args[1]);
        const datatool::TemplateResult result = datatool::compileTemplate(source, args[6]);
        if (!result.record)
            return fail(args[1] + ": " + result.error);
        // The compiled record is copied into a byte vector; PackRecord is given that vector and
        // the same vector is what gets written.
        std::vector<uint8_t> bytes(result.record->all().begin(), result.record->all().end());
        // Every status other than Ok is reported as a password that is too short.
        if (PackRecord(bytes, args[4]) != PackStatus::Ok)
            return fail("the template password is too short");
        return writeOut(args[2], bytes);
    }
    std::cerr << "usage: panlink-datatool dfc LISTING OUT\n"
                 "       panlink-datatool template SOURCE OUT --password TEXT --definitions FOLDER\n";
    return 2;
}
