// The event history of a data file on the command line: the decoded list, filtered as the event list window
// filters it, as text, CSV or JSON lines, or written as the text printout.

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <filesystem>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/file_session.h"
#include "cli/modem_link.h"
#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/edition.h"
#include "core/hex.h"
#include "engine/engine.h"
#include "events/event_filter.h"
#include "events/event_printout.h"
#include "transfer/direct_transfers.h"

namespace panlink::cli {

namespace {

namespace fs = std::filesystem;

// The output shapes of the event list; Text is the default when --format is absent.
enum class Format { Text, Csv, Json };

// Strips only spaces, not tabs; an empty or all-space view gives an empty view. Example: "  ab "
// has first 2 and last 3, so substr(2, 2) is "ab".
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// One field of an RFC 4180 record: quoted when it holds a comma, a quote or a line break.
void writeCsvField(std::ostream& out, std::string_view field) {
    // A field without comma, quote, CR or LF is written bare; otherwise it is quoted and each
    // quote doubled, so a"b becomes "a""b".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out << field;
        return;
    }
    out << '"';
    for (const char c : field) {
        if (c == '"')
            out << '"';
        out << c;
    }
    out << '"';
}

void writeJsonString(std::ostream& out, std::string_view text) {
    out << '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (byte < 0x20) {
            out << "\\u00" << hexDigit(byte >> 4) << hexDigit(byte);
        } else {
            out << c;
        }
    }
    out << '"';
}

// The row a tool gets: the list's number, the date, the time, the class letter, the description and the
// four bytes of the record. A discontinuity mark has no date, time or class.
struct Row {
    // The string_view members point into the line given to rowOf, so a Row is valid only while
    // that line is unchanged; runEvents writes each Row before the line is rebuilt.
    std::size_t number;
    std::string_view date;
    std::string_view time;
    std::string_view eventClass;
    std::string_view text;
    std::string raw;
};

// The raw field is the hex text of the record's bytes; a discontinuity mark keeps only its trimmed
// line as text.
Row rowOf(std::size_t number, std::string_view line, const StoredEvent& event) {
    Row row{number, {}, {}, {}, {}, hexText(event.bytes)};
    if (event.isMark()) {
        row.text = trimmed(line);
        return row;
    }
    row.date = trimmed(eventLineDate(line));
    row.time = trimmed(eventLineTime(line));
    // The class letter is the single character at column 12; a line of 12 characters or fewer has
    // no class.
    row.eventClass = line.size() > 12 ? line.substr(12, 1) : std::string_view{};
    row.text = trimmed(eventLineDescription(line));
    return row;
}

void writeRow(std::ostream& out, Format format, const Row& row, std::string_view line) {
    switch (format) {
        case Format::Text: {
            // Text rows right-align the number in four columns (7 becomes "   7", 12345 gets no
            // padding) and drop the line's trailing spaces; for an all-space line find_last_not_of
            // gives npos, and npos + 1 is 0, so nothing is printed after the number.
            std::string number = std::to_string(row.number);
            out << std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') << number << ' '
                << line.substr(0, line.find_last_not_of(' ') + 1) << '\n';
            break;
        }
        case Format::Csv:
            out << row.number << ',';
            writeCsvField(out, row.date);
            out << ',';
            writeCsvField(out, row.time);
            out << ',';
            writeCsvField(out, row.eventClass);
            out << ',';
            writeCsvField(out, row.text);
            // CSV records end in CRLF as RFC 4180 asks; raw is hex only, so it needs no quoting.
            out << ',' << row.raw << "\r\n";
            break;
        case Format::Json:
            out << "{\"number\":" << row.number << ",\"date\":";
            writeJsonString(out, row.date);
            out << ",\"time\":";
            writeJsonString(out, row.time);
            out << ",\"class\":";
            writeJsonString(out, row.eventClass);
            out << ",\"text\":";
            writeJsonString(out, row.text);
            // One JSON object per line; raw is hex only, so it is written without escaping.
            out << ",\"raw\":\"" << row.raw << "\"}\n";
            break;
    }
}

// "--classes ACFOT_": the classes shown, "_" standing for the blank class of information events.
bool parseClasses(std::string_view letters, EventFilter& filter) {
    // Every class is cleared first, so only the listed letters are shown: an empty list shows
    // none, a repeated letter changes nothing, and any letter without a class refuses the whole
    // option.
    filter.classes = {};
    for (const char c : letters) {
        const auto cls = eventClassOfLetter(c == '_' ? ' ' : c);
        if (!cls)
            return false;
        filter.classes[static_cast<std::size_t>(*cls)] = true;
    }
    return true;
}

bool parseMode(std::string_view text, TextMode& mode) {
    if (text == "tylko") {
        mode = TextMode::Only;
    } else if (text == "oraz") {
        mode = TextMode::Also;
    } else if (text == "oprocz" || text == "oprócz") {
        mode = TextMode::Except;
    } else {
        return false;
    }
    return true;
}

int runEvents(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis =
        "events FILE [--classes ACFOT_] [--from D-MM --to D-MM] [--text T [--mode tylko|oraz|oprocz]] "
        "[--out TXT] [--format text|csv|json]";
    // Each option is taken out of the copy of the arguments, so what is left must be the file
    // alone.
    std::vector<std::string> rest(args.begin(), args.end());
    EventFilter filter;
    bool filtered = false;
    std::string value;
    if (takeOption(rest, "classes", value)) {
        if (!parseClasses(value, filter))
            return context.usage(kSynopsis);
        filtered = true;
    }
    const bool hasFrom = takeOption(rest, "from", filter.from);
    const bool hasTo = takeOption(rest, "to", filter.to);
    // A date range needs both ends; one without the other is a usage error.
    if (hasFrom != hasTo)
        return context.usage(kSynopsis);
    filter.useDates = hasFrom;
    filtered = filtered || hasFrom;
    if (takeOption(rest, "text", filter.text)) {
        filter.useText = true;
        filtered = true;
    }
    // --mode is only accepted together with --text; an unknown mode word is also a usage error.
    if (takeOption(rest, "mode", value) && (!filter.useText || !parseMode(value, filter.mode)))
        return context.usage(kSynopsis);
    std::optional<std::string> outFile;
    if (takeOption(rest, "out", value)) {
        if (value.empty())
            return context.usage(kSynopsis);
        outFile = value;
    }
    Format format = Format::Text;
    if (takeOption(rest, "format", value)) {
        if (value == "csv")
            format = Format::Csv;
        else if (value == "json")
            format = Format::Json;
        else if (value != "text")
            return context.usage(kSynopsis);
    }
    if (rest.size() != 1)
        return context.usage(kSynopsis);

    Workspace& ws = context.ws;
    if (!openAsMainUser(context, fs::absolute(fs::path(rest[0]))))
        return context.finish(false);
    const fs::path eventFile = eventFilePath(ws);
    const EventNames names = eventNamesFor(ws);
    EventLog log;
    log.load(ws, eventFile);
    // The filter is applied only when a filter option was given; of its refusals, only bad dates
    // stop the command, with the translated message.
    if (filtered && log.applyFilter(ws, eventFile, ws.deviceKind, names, filter) == FilterRefusal::BadDates) {
        context.err << ws.tr(kBadDatesText) << '\n';
        return kFailed;
    }

    // With --out, the text printout is written to that file and --format plays no part; standard
    // output gets the file name as it was given.
    if (outFile) {
        PrintoutHeading heading;
        heading.dataFileName = fs::path(ws.currentFileName).stem().string();
        heading.modelText = modelText(ws.edition, ws.deviceKind, ws.velaVersionText);
        heading.caption = log.caption();
        heading.printedAt = QDateTime::currentDateTime().toString("dd-MM-yyyy hh:mm").toStdString();
        // The whole list: the page length plays no part.
        const std::string text = textPrintout(ws, log, ws.deviceKind, names, heading, {}, 60);
        if (!writeTextPrintout(fs::absolute(fs::path(*outFile)), text)) {
            context.err << "panlink-cli: " << *outFile << ": cannot be written\n";
            return kFailed;
        }
        context.out << *outFile << '\n';
        return kSuccess;
    }

    // The CSV header names the six columns writeRow emits.
    if (format == Format::Csv)
        context.out << "number,date,time,class,text,raw\r\n";
    std::string line;
    // Rows are numbered from 1 in the log's own order.
    for (std::size_t row = 0; row < log.size(); ++row) {
        const StoredEvent& event = log.at(row);
        appendEventText(line, event.record(), ws.deviceKind, names);
        writeRow(context.out, format, rowOf(row + 1, line, event), line);
    }
    // A failed write to standard output turns into the failure status.
    return context.out ? kSuccess : kFailed;
}

// "Odczyt zdarzeń" over the direct cable: the panel's event memory is read and merged into the event file
// of the data file, which must exist (the window asks to save first for the same reason).
int runReadEvents(Context& context, std::span<const std::string> args) {
    const std::string synopsis = "read-events " + std::string(kDeviceLineSynopsis) + " FILE [--timeout S]";
    std::vector<std::string> rest(args.begin(), args.end());
    const auto line = takeDeviceLine(context, rest);
    if (!line || rest.size() != 1)
        return context.usage(synopsis);
    const std::string port = line->port;
    const int limitSeconds = line->limitSeconds;

    Workspace& ws = context.ws;
    if (!openAsMainUser(context, fs::absolute(fs::path(rest[0]))))
        return context.finish(false);
    const fs::path eventFile = eventFilePath(ws);
    // The event count before the transfer is kept so that the number of added events can be shown
    // afterwards.
    const std::size_t before = loadEvents(ws, eventFile).size();
    if (line->kind != DeviceLine::Kind::Direct) {
        rebuildDataFileList(ws);
        DeviceLine session = *line;
        session.namedFileExists = true;
        if (!transferOverSession(context, session, ModemLink::Operation::ReadEvents))
            return context.finish(false);
        // The event file follows the data file the session ended with.
        const fs::path file = eventFilePath(ws);
        const std::size_t after = loadEvents(ws, file).size();
        // after - min(after, before) never wraps below zero: 120 before and 150 after print "+30",
        // and fewer afterwards prints "+0".
        context.out << pathText(file) << ": " << after << " (+" << (after - std::min(after, before)) << ")\n";
        return context.finish(true);
    }

    // The engine's direct port on the named port; a device path is opened by the device itself.
    const std::optional<std::string> name = settingsPortName(port);
    // A "ComN" name clears the device path, so the settings port is used; a device path is kept on
    // the device, whose open takes that path over the settings port name written next.
    context.device.path = name ? std::nullopt : std::optional<std::string>(port);
    context.engine.port().directSettings.port.portName.assign(name.value_or("Com2"));
    if (!context.engine.openDirectPort()) {
        context.err << portUnavailableText(context, name.value_or(port)) << '\n';
        return kFailed;
    }
    DirectTransfers& transfers = context.engine.direct();
    // A refusal carries its text; the kind is printed in hex beside it, and nothing is started.
    if (const PanelCommands::Refusal refused = context.engine.panelCommands().readEvents()) {
        context.err << "panlink-cli: " << refused.text << " (" << kindHex(ws.deviceKind) << ")\n";
        return kFailed;
    }
    // The event loop runs until the transfer is no longer busy or the time limit cancels it.
    waitForTransfer(
        context, [&] { return transfers.busy(); }, [&] { transfers.cancel(); }, limitSeconds);
    // Success is taken only from the transfer's own completion, not from the wait returning.
    if (!transfers.lastCompleted())
        return context.finish(false);
    const std::size_t after = loadEvents(ws, eventFile).size();
    context.out << pathText(eventFile) << ": " << after << " (+" << (after - std::min(after, before))
                << ")\n";
    return context.finish(true);
}

// Registration happens when this static object is built, before main runs the command table.
const CommandRegistrar registerReadEvents{
    {"read-events",
     "read-events (--port P | --modem P (--dial N | --answer)) FILE  read a panel's events into FILE's event "
     "file",
     runReadEvents}};

const CommandRegistrar registerEvents{
    {"events",
     "events FILE [--classes ACFOT_] [--from D-MM --to D-MM] [--text T --mode tylko|oraz|oprocz] [--out TXT] "
     "[--format csv|json]  the decoded event history of a data file, newest first",
     runEvents}};

}  // namespace

}  // namespace panlink::cli
