// Commands over data files: new files from templates, their contents, images, conversions, the data-file
// list, re-coding, the DOS import and the definition listings.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "cli/cli.h"
#include "cli/file_session.h"
#include "core/data_file.h"
#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/definition_file.h"
#include "core/dos_import.h"
#include "core/edition.h"
#include "core/file_kind.h"
#include "core/file_replace.h"
#include "core/new_device.h"
#include "core/recode.h"
#include "core/tarn_conversion.h"
#include "users/qt/users_settings_qt.h"
#include "users/user_table.h"

namespace panlink::cli {

namespace {

namespace fs = std::filesystem;
namespace rl = record_layout;

// Implements the command-line handlers for data files: creating one from a kind's template,
// printing its header facts, dumping or loading its raw images, one version-conversion step,
// listing, re-coding and DOS import of the data folder, and building a definition file from a
// listing. Each handler checks its argument count first and returns context.usage on a mismatch
// before touching the workspace. File-bound commands go through openAsMainUser, and folder-bound
// ones go through logInAsMainUser plus requireDataFolder, which prints an error and returns false
// when ws.dataFolder is not a directory. Most end through context.finish, so pending workspace
// messages decide the outcome; dfc alone works without a workspace. Each handler is bound to its
// command name by a CommandRegistrar at the end.
bool requireDataFolder(Context& context) {
    std::error_code error;
    if (fs::is_directory(context.ws.dataFolder, error))
        return true;
    context.err << "panlink-cli: the data folder " << pathText(context.ws.dataFolder) << " does not exist\n";
    return false;
}

// Creates a data file for a named kind and saves it under FILE, printing the written path. An
// unknown kind prints the accepted names and returns kUsage rather than the synopsis.
int runNew(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "new KIND FILE";
    if (args.size() != 2)
        return context.usage(kSynopsis);
    const auto tag = newDeviceTagFromName(args[0]);
    if (!tag) {
        context.err << "panlink-cli: unknown kind " << args[0] << " (one of " << kindNames() << ")\n";
        return kUsage;
    }
    logInAsMainUser(context);
    Workspace& ws = context.ws;
    // A tag of zero takes the GSM module path; any other tag selects a new device of that tag.
    // Both may leave a pending error, which is checked next.
    if (*tag == 0) {
        selectGsmModule(ws);
    } else {
        selectNewDevice(ws, *tag);
    }
    // Without its template the kind has no starting configuration worth writing.
    if (!ws.pendingError().empty())
        return context.finish(false);

    // The target is made absolute before saving, so a relative FILE is resolved against the
    // current directory. The path printed is result.written, which may differ from the argument.
    const SaveAsResult result = saveDataFileAs(ws, fs::absolute(pathFromText(args[1])));
    if (result.status != WriteStatus::Ok)
        return reportWriteFailure(context, result.written, result.status);
    context.out << pathText(result.written) << '\n';
    return context.finish(true);
}

int runInfo(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "info FILE";
    if (args.size() != 1)
        return context.usage(kSynopsis);
    // Filled by openAsMainUser and shown through layoutText as the last line of the report.
    DataFileLayout layout{};
    if (!openAsMainUser(context, pathFromText(args[0]), &layout))
        return context.finish(false);
    const Workspace& ws = context.ws;
    const DataFileRecord& record = ws.dataFileRecord;
    const std::string moduleTag = readShortString(record, rl::kModuleTag, rl::kModuleTagSize);
    // An image that yields no kind gives kind 0, so the report is still printed instead of
    // failing.
    const DeviceKind kind =
        kindFromDataFileImage(record.span(rl::kWorkImage, kImageSize), moduleTag).value_or(0);
    context.out << "kind: " << kindHex(kind) << '\n'
                << "model: " << modelText(ws.edition, kind, ws.velaVersionText) << '\n'
                << "dial number: " << ws.dialNumber << '\n'
                << "Vela version: " << ws.velaVersionText << '\n'
                << "module tag: " << moduleTag << '\n'
                << "layout: " << layoutText(layout) << '\n';
    return context.finish(true);
}

// The flags are removed from a copy of the arguments, so exactly one positional FILE must remain.
// They may appear anywhere, e.g. "image --panel a.dat" leaves {"a.dat"}.
int runImage(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "image FILE [--panel] [--out RAW]";
    std::vector<std::string> rest(args.begin(), args.end());
    const bool panel = takeFlag(rest, "panel");
    std::string out;
    const bool toFile = takeOption(rest, "out", out);
    if (rest.size() != 1)
        return context.usage(kSynopsis);
    if (!openAsMainUser(context, pathFromText(rest[0])))
        return context.finish(false);

    // --panel picks the panel image; without it the working image is used.
    const Image& image = panel ? context.ws.panelImage : context.ws.workImage;
    if (toFile) {
        // An existing RAW file is replaced without keeping a backup.
        const ReplaceOutcome outcome = replaceFile(pathFromText(out), image.all(), BackupRule::NoBackup);
        if (outcome != ReplaceOutcome::Ok) {
            context.err << "panlink-cli: " << out << " not written: " << replaceOutcomeText(outcome) << '\n';
            return kFailed;
        }
    } else {
        // Without --out the raw bytes go to standard output unchanged, and the flush makes them
        // complete before finish may write anything else.
        context.out.write(reinterpret_cast<const char*>(image.data()),
                          static_cast<std::streamsize>(image.size()));
        context.out.flush();
    }
    return context.finish(true);
}

int runLoadImage(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "load-image FILE RAW";
    if (args.size() != 2)
        return context.usage(kSynopsis);
    std::error_code error;
    // The size is checked before the data file is opened, so a wrong RAW file fails without
    // touching FILE. A 1023- or 1025-byte file is rejected the same as a missing one.
    const auto size = fs::file_size(pathFromText(args[1]), error);
    if (error || size != kImageSize) {
        context.err << "panlink-cli: " << args[1] << " must hold exactly " << kImageSize << " bytes\n";
        return kFailed;
    }
    std::vector<uint8_t> raw(kImageSize);
    std::ifstream stream(pathFromText(args[1]), std::ios::binary);
    stream.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    // A short read after a correct size still fails here, before any image is changed.
    if (static_cast<std::size_t>(stream.gcount()) != raw.size()) {
        context.err << "panlink-cli: cannot read " << args[1] << '\n';
        return kFailed;
    }
    if (!openAsMainUser(context, pathFromText(args[0])))
        return context.finish(false);
    // The same bytes overwrite both the working and the panel image, so the two agree after the
    // load.
    context.ws.workImage.write(0, raw);
    context.ws.panelImage.write(0, raw);
    return saveBesideOpened(context, pathFromText(args[0]));
}

int runConvert(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "convert FILE VERSION";
    // VERSION must be a single digit from 1 to 9, e.g. "3" becomes 3, while "0", "10" or "a" show
    // the synopsis.
    if (args.size() != 2 || args[1].size() != 1 || args[1][0] < '1' || args[1][0] > '9') {
        return context.usage(kSynopsis);
    }
    if (!openAsMainUser(context, pathFromText(args[0])))
        return context.finish(false);
    if (!convertTarnVersion(context.ws, args[1][0] - '0')) {
        // A generic message is printed only when the conversion recorded no error of its own in
        // the workspace.
        if (context.ws.pendingError().empty()) {
            context.err << "panlink-cli: no conversion of " << kindHex(context.ws.deviceKind)
                        << " to version " << args[1] << '\n';
        }
        return context.finish(false);
    }
    return saveBesideOpened(context, pathFromText(args[0]));
}

int runList(Context& context, std::span<const std::string> args) {
    if (!args.empty())
        return context.usage("list");
    logInAsMainUser(context);
    if (!requireDataFolder(context))
        return kFailed;
    rebuildDataFileList(context.ws);
    // The computer password is a secret: it is masked as `dump` masks it; the panel password names the panel.
    for (const DataFileListEntry& entry : context.ws.dataFileList) {
        std::string text = entry.text();
        // Characters 18 through 33 of each entry text are replaced by 16 asterisks.
        text.replace(18, 16, std::string(16, '*'));
        context.out << text << '\n';
    }
    return context.finish(true);
}

int runRecode(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "recode --old P --new Q";
    std::vector<std::string> rest(args.begin(), args.end());
    std::string oldPassword;
    std::string newPassword;
    // Both options are required with nothing else left, the new password needs at least two
    // characters, and both must pass isStorableText, or the synopsis is shown.
    if (!takeOption(rest, "old", oldPassword) || !takeOption(rest, "new", newPassword) || !rest.empty() ||
        newPassword.size() < 2 || !users::isStorableText(oldPassword) ||
        !users::isStorableText(newPassword)) {
        return context.usage(kSynopsis);
    }
    logInAsMainUser(context);
    if (!requireDataFolder(context))
        return kFailed;
    // The files are packed with the passwords' stored code-page bytes, as the window program packs them.
    const RecodeResult result =
        recodeDataFiles(context.ws, users::passwordBytes(oldPassword), users::passwordBytes(newPassword));
    // Prints rewritten over total, e.g. "Re-code: 3/5" when three of five files were rewritten.
    context.out << "Re-code: " << result.rewritten << "/" << result.files << '\n';
    return context.finish(true);
}

int runDfc(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "dfc LISTING [OUT]";
    if (args.empty() || args.size() > 2)
        return context.usage(kSynopsis);
    const fs::path listingPath = pathFromText(args[0]);
    // Without OUT the listing's extension is replaced, so "memory.txt" gives "memory.dfc".
    fs::path out = args.size() == 2 ? pathFromText(args[1]) : fs::path(listingPath).replace_extension(".dfc");
    std::ifstream stream(listingPath, std::ios::binary);
    std::error_code error;
    // Both an unopenable stream and a path that is not a regular file, such as a directory, give
    // the same read error.
    if (!stream || !fs::is_regular_file(listingPath, error)) {
        context.err << "panlink-cli: cannot read " << args[0] << '\n';
        return kFailed;
    }
    // The whole listing is read as bytes in binary mode, so line endings reach the encoder
    // unchanged.
    const std::string listing((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::string problem;
    // On failure encodeDefinitionListing returns no bytes and leaves the reason in problem, which
    // is printed after the listing's name.
    const auto bytes = encodeDefinitionListing(listing, problem);
    if (!bytes) {
        context.err << "panlink-cli: " << args[0] << ": " << problem << '\n';
        return kFailed;
    }
    const ReplaceOutcome outcome = replaceFile(out, *bytes, BackupRule::NoBackup);
    if (outcome != ReplaceOutcome::Ok) {
        context.err << "panlink-cli: " << pathText(out) << " not written: " << replaceOutcomeText(outcome)
                    << '\n';
        return kFailed;
    }
    context.out << pathText(out) << '\n';
    // Returns kSuccess directly instead of going through context.finish, since no data file or
    // login is involved.
    return kSuccess;
}

int runImportDos(Context& context, std::span<const std::string> args) {
    if (args.size() != 1)
        return context.usage("import-dos DIR");
    logInAsMainUser(context);
    if (!requireDataFolder(context))
        return kFailed;
    std::error_code error;
    const fs::path folder = pathFromText(args[0]);
    // The source folder is checked only after the data folder, so a missing data folder is
    // reported first.
    if (!fs::is_directory(folder, error)) {
        context.err << "panlink-cli: " << args[0] << " is not a folder\n";
        return kFailed;
    }
    importDosFolder(context.ws, folder);
    // The list is rebuilt after the import, so it includes the imported files.
    rebuildDataFileList(context.ws);
    return context.finish(true);
}

// Each registrar pairs a command name with its help line and handler. The help line begins with
// the synopsis, padded to a column.
const CommandRegistrar registerNew{
    {"new",
     "new KIND FILE             a data file from the kind's template, as \"Nowy\" and \"Zapisz jako...\"",
     runNew}};
const CommandRegistrar registerInfo{
    {"info",
     "info FILE                 kind, model, dial number, Vela version, module tag and layout of a file",
     runInfo}};
const CommandRegistrar registerImage{
    {"image", "image FILE [--panel] [--out RAW]  the 1024 bytes of the working (or panel) image", runImage}};
const CommandRegistrar registerLoadImage{
    {"load-image", "load-image FILE RAW       1024 raw bytes into both images, saved with the .BAK copy",
     runLoadImage}};
const CommandRegistrar registerConvert{
    {"convert", "convert FILE VERSION      one step of the Tarn version conversion, saved in place",
     runConvert}};
const CommandRegistrar registerList{
    {"list", "list                      the data-file list of the data folder", runList}};
const CommandRegistrar registerDfc{
    {"dfc", "dfc LISTING [OUT]         a definition file from a listing of memory declarations", runDfc}};
const CommandRegistrar registerImportDos{
    {"import-dos",
     "import-dos DIR            the DOS files (*.sad) of a folder as data files of the data folder",
     runImportDos}};
const CommandRegistrar registerRecode{
    {"recode", "recode --old P --new Q    re-pack the data files from one program password to another",
     runRecode}};

}  // namespace

}  // namespace panlink::cli
