// Commands over a Tarn panel on the direct cable: read it into a data file, write a data file into it, and
// read or write one of its LCD keypad memories.

#include <QCoreApplication>
#include <QTimer>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "cli/direct_link.h"
#include "cli/file_session.h"
#include "cli/modem_link.h"
#include "core/data_file.h"
#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/new_device.h"
#include "link/qt/link_settings_qt.h"
#include "link/qt/port_map.h"
#include "link/qt/qt_serial_device.h"
#include "link/serial_port.h"
#include "transfer/direct_transfers.h"

namespace panlink::cli {

namespace {

namespace fs = std::filesystem;

// Tarn 4, as the program starts with when there is no data file yet.
constexpr int kStartingTag = 4;
// A panel that never answers ends a transfer within half a minute; a Tarn 1 to 3 on a line without CTS
// would be asked for ever, so the command line gives up after this long.
constexpr int kDefaultTimeLimitSeconds = 300;

struct DeviceOptions {
    std::string port;
    int limitSeconds = kDefaultTimeLimitSeconds;
    std::optional<int> keypad;
    std::optional<std::string> out;
    std::vector<std::string> rest;
};

// Takes --port (required), --timeout and, when asked for, --keypad and --out.
// Which options a command takes besides --port and --timeout.
enum class KeypadOption { Absent, Required };
enum class OutOption { Absent, Required };

std::optional<DeviceOptions> parseOptions(std::span<const std::string> args, KeypadOption keypad,
                                          OutOption out) {
    DeviceOptions options;
    options.rest.assign(args.begin(), args.end());
    if (!takeOption(options.rest, "port", options.port) || options.port.empty())
        return std::nullopt;
    std::string text;
    if (takeOption(options.rest, "timeout", text)) {
        const auto seconds = parseNumber(text);
        if (!seconds || *seconds < 1)
            return std::nullopt;
        options.limitSeconds = *seconds;
    }
    if (keypad == KeypadOption::Required) {
        if (!takeOption(options.rest, "keypad", text))
            return std::nullopt;
        options.keypad = parseNumber(text);
        if (!options.keypad || *options.keypad < 1 || *options.keypad > static_cast<int>(kKeypadCount))
            return std::nullopt;
    }
    if (out == OutOption::Required) {
        if (!takeOption(options.rest, "out", text) || text.empty())
            return std::nullopt;
        options.out = text;
    }
    return options;
}

// Prints the message of a transfer that failed, or of a file that did not open, and the failure status.
int failed(Context& context) {
    return context.finish(false);
}

int runRead(Context& context, std::span<const std::string> args) {
    const std::string synopsis = "read " + std::string(kDeviceLineSynopsis) + " --out FILE [--timeout S]";
    std::vector<std::string> rest(args.begin(), args.end());
    const auto line = takeDeviceLine(context, rest);
    std::string outText;
    if (!line || !takeOption(rest, "out", outText) || outText.empty() || !rest.empty())
        return context.usage(synopsis);
    Workspace& ws = context.ws;
    logInAsMainUser(context);

    // An existing file lends its info text, dial number and keypad memories, and stays the panel's file when
    // the passwords say so; otherwise the read starts from the Tarn 4 template, as the program does.
    const fs::path out = fs::absolute(pathFromText(outText));
    std::error_code error;
    const bool outExists = fs::exists(out, error);
    if (outExists) {
        if (!openDataFile(ws, out))
            return failed(context);
    } else {
        selectNewDevice(ws, kStartingTag);
        if (auto message = ws.takePendingMessage())
            context.err << message->text << '\n';
    }
    // The program builds the data-file list at start; the panel is matched against it.
    rebuildDataFileList(ws);

    fs::path target = out;
    if (line->kind != DeviceLine::Kind::Direct) {
        DeviceLine session = *line;
        session.namedFileExists = outExists;
        if (!transferOverSession(context, session, ModemLink::Operation::Read))
            return failed(context);
        // A panel of another data file (--any-file) was read into that file: the named one stays as it was.
        if (outExists) {
            if (const auto used = swappedDataFile(context, out))
                target = *used;
        }
    } else {
        DirectLink link(context, line->port);
        if (!link.open())
            return kFailed;
        if (!link.run([](PanelCommands& t) { return t.read(); }, line->limitSeconds))
            return failed(context);
    }

    const SaveAsResult saved = saveDataFileAs(ws, target);
    if (saved.status != WriteStatus::Ok)
        return reportWriteFailure(context, saved.written, saved.status);
    context.out << pathText(saved.written) << '\n';
    return context.finish(true);
}

int runWrite(Context& context, std::span<const std::string> args) {
    const std::string synopsis = "write " + std::string(kDeviceLineSynopsis) + " FILE [--timeout S]";
    std::vector<std::string> rest(args.begin(), args.end());
    const auto line = takeDeviceLine(context, rest);
    if (!line || rest.size() != 1)
        return context.usage(synopsis);
    if (!openAsMainUser(context, fs::absolute(pathFromText(rest[0]))))
        return failed(context);

    if (line->kind != DeviceLine::Kind::Direct) {
        rebuildDataFileList(context.ws);
        DeviceLine session = *line;
        session.namedFileExists = true;
        const bool written = transferOverSession(context, session, ModemLink::Operation::Write);
        return context.finish(written);
    }
    DirectLink link(context, line->port);
    if (!link.open())
        return kFailed;
    const bool written = link.run([](PanelCommands& t) { return t.write(); }, line->limitSeconds);
    return context.finish(written);
}

int runKeypad(Context& context, std::span<const std::string> args, bool read) {
    const std::string_view synopsis = read ? "lcd-read --port P --keypad K FILE [--timeout S]"
                                           : "lcd-write --port P --keypad K FILE [--timeout S]";
    const auto options = parseOptions(args, KeypadOption::Required, OutOption::Absent);
    if (!options || options->rest.size() != 1)
        return context.usage(synopsis);
    const fs::path file = fs::absolute(pathFromText(options->rest[0]));
    if (!openAsMainUser(context, file))
        return failed(context);

    DirectLink link(context, options->port);
    if (!link.open())
        return kFailed;
    const int keypad = *options->keypad;
    const bool done = link.run(
        [read, keypad](PanelCommands& t) { return read ? t.readKeypad(keypad) : t.writeKeypad(keypad); },
        options->limitSeconds);
    if (!done)
        return failed(context);
    // What was read belongs in the file; a write leaves the file as it was.
    return read ? saveBesideOpened(context, file) : context.finish(true);
}

const CommandRegistrar registerRead{
    {"read",
     "read (--port P | --modem P (--dial N | --answer)) --out FILE [--any-file] "
     "[--yes|--no]  read a "
     "panel (a Tarn on the direct cable, a "
     "Tarn or Mira over the modem) into a new or existing data file",
     runRead}};
const CommandRegistrar registerWrite{{"write",
                                      "write (--port P | --modem P (--dial N | --answer)) FILE [--any-file] "
                                      "[--yes|--no]  write the "
                                      "working image of FILE into the panel",
                                      runWrite}};
const CommandRegistrar registerLcdRead{
    {"lcd-read", "lcd-read --port P --keypad K FILE   read LCD keypad K (1-4) into FILE",
     [](Context& context, std::span<const std::string> args) { return runKeypad(context, args, true); }}};
const CommandRegistrar registerLcdWrite{
    {"lcd-write", "lcd-write --port P --keypad K FILE  write FILE's memory of LCD keypad K (1-4)",
     [](Context& context, std::span<const std::string> args) { return runKeypad(context, args, false); }}};

}  // namespace

}  // namespace panlink::cli
