// Commands over the configuration maps: every field of a data file, the fields two files differ in, and
// setting fields by name through the editors' codecs.

#include <filesystem>
#include <iostream>

#include "cli/cli.h"
#include "cli/file_session.h"
#include "core/data_file.h"
#include "core/data_file_open.h"
#include "editors/field_commands.h"
#include "users/qt/users_settings_qt.h"
#include "users/user_table.h"

namespace panlink::cli {

namespace {

namespace fs = std::filesystem;

// A value in double quotes, so that leading and trailing blanks (names, number lists) stay visible.
std::string quotedValue(std::string_view value) {
    // Each double quote and backslash gets a backslash before it, so the value a"b prints as
    // "a\"b" and an empty value prints as "".
    std::string text = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text + '"';
}

// This succeeds only when the file opens and its device kind has a configuration map. A file that
// opens but has no map is reported with its model and fails. So dump, diff and set never go on
// with a kind that has no map.
bool openWithMap(Context& context, Workspace& ws, const fs::path& path) {
    if (!openDataFile(ws, path))
        return false;
    if (mapForKind(ws.deviceKind) != nullptr)
        return true;
    context.err << "panlink-cli: " << pathText(path) << ": there is no configuration map for "
                << modelText(ws.edition, ws.deviceKind, ws.velaVersionText) << " yet\n";
    return false;
}

// Keypad 0 means the offset is printed bare: placeText(0, 12) gives "12" and placeText(2, 12)
// gives "lcd2:12".
std::string placeText(int keypad, int offset) {
    return (keypad > 0 ? "lcd" + std::to_string(keypad) + ":" : std::string()) + std::to_string(offset);
}

// Takes exactly one argument. The main user is logged in before the file is opened.
int runDump(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "dump FILE";
    if (args.size() != 1)
        return context.usage(kSynopsis);
    logInAsMainUser(context);
    if (!openWithMap(context, context.ws, args[0]))
        return context.finish(false);
    // One line per field: name, offset (in the keypad memory for lcdN fields), raw bytes, the value as the
    // editor shows it, the label, and "*" when the field differs from the panel's copy.
    for (const FieldDump& field : dumpFields(context.ws)) {
        context.out << field.name << '\t' << placeText(field.keypad, field.offset) << '\t' << field.bytes
                    << '\t' << quotedValue(field.value) << '\t' << field.label << (field.changed ? "\t*" : "")
                    << '\n';
    }
    return context.finish(true);
}

// A is opened into the context's own workspace and B into a second workspace built here.
int runDiff(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "diff A B";
    if (args.size() != 2)
        return context.usage(kSynopsis);
    logInAsMainUser(context);
    Workspace& first = context.ws;
    if (!openWithMap(context, first, args[0]))
        return context.finish(false);

    // B's workspace takes the folders, password, secrets, edition, user and rights from A's. This
    // way both files are opened under the same login and settings.
    Workspace second(HostServices{&context.ui});
    second.programFolder = first.programFolder;
    second.dataFolder = first.dataFolder;
    second.programPassword = first.programPassword;
    second.secrets = first.secrets;
    second.edition = first.edition;
    second.currentUser = first.currentUser;
    second.userRights = first.userRights;
    // On failure, the second workspace's pending message is printed here, since it is not the
    // context's own workspace. The command then returns kFailed directly, without context.finish.
    if (!openWithMap(context, second, args[1])) {
        if (auto message = second.takePendingMessage())
            context.err << message->text << '\n';
        return kFailed;
    }
    // Families are compared by the map each kind resolves to. Two kinds that share one map can be
    // diffed. Kinds whose maps differ are refused.
    if (mapForKind(first.deviceKind) != mapForKind(second.deviceKind)) {
        context.err << "panlink-cli: " << modelText(first.edition, first.deviceKind, first.velaVersionText)
                    << " and " << modelText(second.edition, second.deviceKind, second.velaVersionText)
                    << " are different families\n";
        return kFailed;
    }
    // One line per differing field: name, value in A, value in B ("-" where the kind has no such field),
    // the label.
    for (const FieldDifference& difference : diffFields(first, second)) {
        context.out << difference.name << '\t'
                    << (difference.missingInFirst ? "-" : quotedValue(difference.first)) << '\t'
                    << (difference.missingInSecond ? "-" : quotedValue(difference.second)) << '\t'
                    << difference.label << '\n';
    }
    return context.finish(true);
}

// Every NAME=VALUE is parsed before the file is opened. One malformed argument ends with the usage
// text, and no file is opened.
int runSet(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "set FILE NAME=VALUE...";
    if (args.size() < 2)
        return context.usage(kSynopsis);
    std::vector<Assignment> assignments;
    // The loop starts at 1 because args[0] is FILE. For example, "set f.dat a=1 bad" stops at
    // "bad" with "bad is not NAME=VALUE".
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto assignment = parseAssignment(args[i]);
        if (!assignment) {
            context.err << "panlink-cli: " << args[i] << " is not NAME=VALUE\n";
            return context.usage(kSynopsis);
        }
        assignments.push_back(*assignment);
    }
    logInAsMainUser(context);
    const fs::path opened = pathFromText(args[0]);
    if (!openWithMap(context, context.ws, opened))
        return context.finish(false);

    // Nothing is stored unless every assignment is accepted. When outcome.stored is false, every
    // error is printed and the file is left unsaved. Notes are printed only after a successful
    // store.
    const AssignmentOutcome outcome = applyAssignments(context.ws, assignments);
    if (!outcome.stored) {
        for (const auto& error : outcome.errors)
            context.err << "panlink-cli: " << error << '\n';
        context.err << "panlink-cli: nothing was written\n";
        return kFailed;
    }
    for (const auto& note : outcome.notes)
        context.err << "panlink-cli: note: " << note << '\n';
    // The path is passed as it was typed, not made absolute, and the save's result becomes the
    // exit code.
    return saveBesideOpened(context, opened);
}

// Each registrar holds a command's name, its help line and the function that runs it.
const CommandRegistrar registerDump{{"dump",
                                     "dump FILE                 every field of the file's configuration map: "
                                     "name, offset, bytes, value, label",
                                     runDump}};
const CommandRegistrar registerDiff{
    {"diff", "diff A B                  the fields two files of one family differ in, with both values",
     runDiff}};
const CommandRegistrar registerSet{
    {"set", "set FILE NAME=VALUE...    set fields by name as the editor stores them; all or nothing",
     runSet}};

}  // namespace

}  // namespace panlink::cli
