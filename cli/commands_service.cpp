// The service window's developer tools on the command line: the registration source of a listing, the key
// table and image text dumps, a memory dump's events merged into a data file's history, and the erasure of
// a Vela's event memory inside a session. ("dfc" turns a listing into a definition file; "image" and
// "load-image" move raw images.)

#include <algorithm>
#include <filesystem>
#include <utility>

#include "cli/cli.h"
#include "cli/file_session.h"
#include "cli/modem_link.h"
#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/device_kind.h"
#include "core/path_text.h"
#include "core/service_tools.h"
#include "events/event_dump.h"
#include "events/event_store.h"

namespace panlink::cli {

namespace {

namespace fs = std::filesystem;

int reportTool(Context& context, const ToolOutcome& outcome) {
    if (!outcome.ok) {
        context.err << "panlink-cli: " << outcome.message << '\n';
        return kFailed;
    }
    context.out << outcome.message << '\n';
    return kSuccess;
}

// "Read Vela lst" / "Read Mira lst".
int runListingSource(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "listing-source LISTING [--set NAME]";
    std::vector<std::string> rest(args.begin(), args.end());
    std::string set = "kDefinitions";
    takeOption(rest, "set", set);
    if (rest.size() != 1 || set.empty())
        return context.usage(kSynopsis);
    const fs::path listing = pathFromText(rest[0]);
    const ToolOutcome outcome = writeRegistrationSource(listing, set, pathText(listing) + "#");
    return reportTool(context, outcome);
}

// "Read Vela kl".
int runKeyTable(Context& context, std::span<const std::string> args) {
    if (args.empty() || args.size() > 2)
        return context.usage("key-table BIN [TXT]");
    const fs::path source = pathFromText(args[0]);
    fs::path target = args.size() == 2 ? pathFromText(args[1]) : source;
    if (args.size() == 1)
        target.replace_extension(".txt");
    const ToolOutcome outcome = convertKeyTable(source, target);
    return reportTool(context, outcome.ok ? ToolOutcome{true, pathText(target)} : outcome);
}

// "SaveBin".
int runSaveBin(Context& context, std::span<const std::string> args) {
    if (args.empty() || args.size() > 2)
        return context.usage("save-bin FILE [FOLDER]");
    if (!openAsMainUser(context, pathFromText(args[0])))
        return context.finish(false);
    const fs::path folder = args.size() == 2 ? pathFromText(args[1]) : fs::current_path();
    const ToolOutcome outcome = saveImageFiles(std::as_const(context.ws.workImage).all(), folder);
    if (!outcome.ok)
        return reportTool(context, outcome);
    context.out << pathText(folder / kRawImageFile) << '\n' << pathText(folder / kImageTextFile) << '\n';
    return kSuccess;
}

// "read ev": a 2048-byte memory dump whose second half is the event memory, merged into the event history of
// the data file.
int runEventDump(Context& context, std::span<const std::string> args) {
    if (args.size() != 2)
        return context.usage("event-dump FILE DUMP");
    Workspace& ws = context.ws;
    if (!openAsMainUser(context, fs::absolute(pathFromText(args[0]))))
        return context.finish(false);
    const fs::path eventFile = eventFilePath(ws);
    const std::size_t before = loadEvents(ws, eventFile).size();
    switch (importEventDump(ws, pathFromText(args[1]))) {
        case EventDumpOutcome::Unreadable:
            context.err << "panlink-cli: " << args[1] << ": not a " << kEventDumpSize << "-byte memory dump\n";
            return kFailed;
        case EventDumpOutcome::NoNewestEvent:
            context.err << "panlink-cli: " << args[1] << ": the event memory holds no newest event\n";
            return kFailed;
        case EventDumpOutcome::Merged:
            break;
    }
    const std::size_t after = loadEvents(ws, eventFile).size();
    context.out << pathText(eventFile) << ": " << after << " (+" << (after - std::min(after, before)) << ")\n";
    return kSuccess;
}

// "Kasuj zdarzenia w Vela": inside a session with a Vela, its event memory is written over with 0xFF.
int runEraseEvents(Context& context, std::span<const std::string> args) {
    const std::string synopsis = "erase-events " + std::string(kDeviceLineSynopsis) + " FILE --yes";
    std::vector<std::string> rest(args.begin(), args.end());
    // The panel's whole event memory goes: the command asks for it in so many words.
    const bool confirmed = takeFlag(rest, "yes");
    const auto line = takeDeviceLine(context, rest);
    if (!line || rest.size() != 1 || line->kind == DeviceLine::Kind::Direct || !confirmed)
        return context.usage(synopsis);
    if (!openAsMainUser(context, fs::absolute(pathFromText(rest[0]))))
        return context.finish(false);
    if (!isVela(context.ws.deviceKind)) {
        context.err << "panlink-cli: only a Vela's event memory is erased this way\n";
        return kFailed;
    }
    rebuildDataFileList(context.ws);
    return context.finish(transferOverSession(context, *line, ModemLink::Operation::EraseVelaEvents));
}

const CommandRegistrar registerListingSource{
    {"listing-source",
     "listing-source LISTING [--set NAME]  the built-in definition table source of a listing, to LISTING#",
     runListingSource}};
const CommandRegistrar registerKeyTable{
    {"key-table", "key-table BIN [TXT]       a binary key table as \"$hh,\" text", runKeyTable}};
const CommandRegistrar registerSaveBin{
    {"save-bin", "save-bin FILE [FOLDER]    the working image as Data.BIN and as \"$hh,\" text in BinData.BIN",
     runSaveBin}};
const CommandRegistrar registerEventDump{
    {"event-dump", "event-dump FILE DUMP      the events of a 2048-byte memory dump into FILE's event file",
     runEventDump}};
const CommandRegistrar registerEraseEvents{
    {"erase-events",
     "erase-events (--port P --local vela | --modem P (--dial N | --answer)) FILE --yes  erase a Vela's "
     "event memory",
     runEraseEvents}};

}  // namespace

}  // namespace panlink::cli
