// Commands over a Hubra radio base on the direct cable: read its whole memory into a data file, write a data
// file into it, and list its 48 device slots from a file or from the base itself.

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/file_session.h"
#include "core/data_file.h"
#include "core/data_file_open.h"
#include "core/path_text.h"
#include "link/serial_port.h"
#include "modules/radiobase/hubra_link.h"
#include "modules/radiobase/hubra_memory.h"

namespace panlink::cli {

namespace {

namespace fs = std::filesystem;
using radiobase::HubraEvent;
using radiobase::HubraLink;

// Drives a radio base over the direct serial port through a link owned by BaseLine, which watches
// the link's events and keeps the first failure as the one it reports. Each command parses its
// options, opens a data file or selects an empty radio base workspace, and opens the line. It then
// runs the event loop until a listener sees the awaited event, a failure occurs, or the time limit
// passes. A read saves the workspace only after the read completes. A write reads the base first,
// then sends the file's image with the base's own slot status and counters kept. A list prints the
// slot table from a file, or from a read plus one polling cycle.
constexpr int kDefaultTimeLimitSeconds = 120;
// How long a base has to answer the first version request.
constexpr int kAnswerSeconds = 3;

struct RadioOptions {
    std::string port;
    // Limit in seconds for a whole transfer. A --timeout of 1 or more replaces it.
    int limitSeconds = kDefaultTimeLimitSeconds;
    // A base of another identifier is read into the first data file of its identifier.
    bool anyFile = false;
    std::vector<std::string> rest;
};

// Options are taken from a copy of the arguments, and whatever is left stays in rest for the
// command to check. With portRequired false, a missing --port is allowed and port stays empty. A
// --timeout that is not a number, or is below 1, gives nullopt, which every caller turns into the
// usage text.
std::optional<RadioOptions> parseOptions(std::span<const std::string> args, bool portRequired = true) {
    RadioOptions options;
    options.rest.assign(args.begin(), args.end());
    if (!takeOption(options.rest, "port", options.port) && portRequired)
        return std::nullopt;
    options.anyFile = takeFlag(options.rest, "any-file");
    std::string text;
    if (takeOption(options.rest, "timeout", text)) {
        const auto seconds = parseNumber(text);
        if (!seconds || *seconds < 1)
            return std::nullopt;
        options.limitSeconds = *seconds;
    }
    return options;
}

// A message's lines as a terminal wants them.
std::string messageLines(std::string text) {
    // Each carriage return becomes a newline, so a CRLF pair gives two newlines.
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

// The radio base on the direct cable, with the link its window would hold, and what became of it.
class BaseLine {
public:
    // A port text that settingsPortName recognises goes into the port settings. Any other text is
    // kept as the device path, and the settings name falls back to Com2. With --any-file, choice 0
    // is preset in the ui context before the link runs.
    BaseLine(Context& context, const RadioOptions& options) : context_(context) {
        const auto name = settingsPortName(options.port);
        shownName_ = name.value_or(options.port);
        context.device.path = name ? std::nullopt : std::optional<std::string>(options.port);
        context.engine.port().directSettings.port.portName.assign(name.value_or("Com2"));
        link_ = std::make_unique<HubraLink>(context.ws, context.engine.port(), context.engine.scheduler());
        // The handler captures this, so the BaseLine must stay in place while the link it owns can
        // raise events.
        link_->onEvent = [this](HubraEvent event) { onEvent(event); };
        if (options.anyFile)
            context.ui.choice = 0;
    }

    HubraLink& link() { return *link_; }

    bool open() {
        // The workspace device kind is set to the radio base before the port is opened.
        context_.ws.deviceKind = kind::RadioBase;
        if (!context_.engine.openDirectPort()) {
            context_.err << portUnavailableText(context_, shownName_) << '\n';
            return false;
        }
        link_->open();
        // A base that never answers: nothing is known of it after a few seconds.
        answerLimit_.setSingleShot(true);
        // Fires once, kAnswerSeconds after opening. The line fails only if neither Connected nor
        // UnsupportedVersion has arrived and the link is not connected. A reason already recorded
        // is kept, because fail keeps the first one.
        QObject::connect(&answerLimit_, &QTimer::timeout, [this] {
            if (!link_->connected() && !answered_)
                fail("no radio base answered on " + shownName_ + " (9600 bps, no parity)");
        });
        answerLimit_.start(kAnswerSeconds * 1000);
        return true;
    }

    // Runs the event loop until `done` says so or the link fails; false on a failure (reported).
    bool runUntil(const std::function<bool()>& done, int limitSeconds) {
        // The first callback tells the loop whether to keep waiting: until a failure, or until
        // done returns true. The second runs when limitSeconds passes; it aborts the link and
        // records the timeout as the failure.
        bool timedOut = false;
        waitForTransfer(
            context_, [&] { return !failure_ && !done(); },
            [&] {
                timedOut = true;
                link_->abort();
                fail("no end after " + std::to_string(limitSeconds) + " s");
            },
            limitSeconds);
        // A failure caused by the timeout is not printed here. Any other failure is printed once,
        // with the program prefix.
        if (failure_ && !timedOut)
            context_.err << "panlink-cli: " << *failure_ << '\n';
        return !failure_;
    }

    // Only the first reason is kept. For example, a Disconnected that follows UnsupportedVersion
    // does not hide the version message.
    void fail(std::string why) {
        if (!failure_)
            failure_ = std::move(why);
    }

    std::function<void(HubraEvent)> listener;

private:
    // Events that end the session record a failure and return before the listener. Connected and
    // every event not listed here go on to the listener.
    void onEvent(HubraEvent event) {
        switch (event) {
            case HubraEvent::Connected:
                answered_ = true;
                break;
            case HubraEvent::UnsupportedVersion:
                answered_ = true;
                fail(link_->statusLine().text);
                return;
            case HubraEvent::Disconnected:
                fail("the radio base stopped answering on " + shownName_);
                return;
            case HubraEvent::LineLost:
                fail(portUnavailableText(context_, shownName_));
                return;
            // The pending workspace message, if there is one, is taken into the failure text with
            // its carriage returns turned into newlines. The identifier read from the base is then
            // appended.
            case HubraEvent::IdentifierRefused: {
                const auto message = context_.ws.takePendingMessage();
                fail((message ? messageLines(message->text) : std::string("another access identifier")) +
                     "\n(the base's identifier is " + link_->identifierRead() +
                     "; name its data file with --out, or --any-file takes the first one offered)");
                return;
            }
            default:
                break;
        }
        if (listener)
            listener(event);
    }

    Context& context_;
    std::string shownName_;
    std::unique_ptr<HubraLink> link_;
    std::optional<std::string> failure_;
    bool answered_ = false;
    QTimer answerLimit_;
};

// Opens FILE as a radio base file; false (reported) when it is not one.
bool openRadioFile(Context& context, const fs::path& file) {
    // A file that opens but holds another device kind is refused with a message naming the file.
    if (!openAsMainUser(context, file))
        return false;
    if (!isRadioBase(context.ws.deviceKind)) {
        context.err << "panlink-cli: " << pathText(file) << " holds no radio base data\n";
        return false;
    }
    return true;
}

int runRead(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "radio-read --port P --out FILE [--any-file] [--timeout S]";
    auto options = parseOptions(args);
    std::string outText;
    // Requires --port and a non-empty --out, with nothing else left over once the options are
    // taken.
    if (!options || options->port.empty() || !takeOption(options->rest, "out", outText) || outText.empty() ||
        !options->rest.empty())
        return context.usage(kSynopsis);
    Workspace& ws = context.ws;
    logInAsMainUser(context);

    // An existing radio base file lends its access identifier, info text and dial number; otherwise the read
    // starts from nothing, as the "Kontroler Systemu Bezprzewodowego" item does.
    const fs::path out = fs::absolute(pathFromText(outText));
    std::error_code error;
    // This exists overload does not throw. An error while checking the path counts as "absent", so
    // the read starts from an empty radio base.
    if (fs::exists(out, error)) {
        if (!openRadioFile(context, out))
            return context.finish(false);
    } else {
        radiobase::selectRadioBase(ws);
    }

    BaseLine line(context, *options);
    // open has already printed why it failed.
    if (!line.open())
        return kFailed;
    bool read = false;
    // The flag latches: once ReadCompleted is seen, it stays true.
    line.listener = [&](HubraEvent event) { read = read || event == HubraEvent::ReadCompleted; };
    if (!line.runUntil([&] { return read; }, options->limitSeconds))
        return kFailed;

    // Only a whole read reaches the file: the one named, or the base's own when --any-file took it.
    if (context.ui.lastChosen) {
        const WriteStatus status = saveDataFile(ws);
        const fs::path written = ws.dataFolder / pathFromText(ws.currentFileName);
        if (status != WriteStatus::Ok)
            return reportWriteFailure(context, written, status);
        context.out << pathText(written) << '\n';
        return context.finish(true);
    }
    const SaveAsResult saved = saveDataFileAs(ws, out);
    if (saved.status != WriteStatus::Ok)
        return reportWriteFailure(context, saved.written, saved.status);
    context.out << pathText(saved.written) << '\n';
    return context.finish(true);
}

int runWrite(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "radio-write --port P FILE [--all] [--timeout S]";
    auto options = parseOptions(args);
    // --all is taken before the size check so that it is not counted as the FILE argument.
    const bool all = options && takeFlag(options->rest, "all");
    // The file named is what the base must hold: a base of another identifier is refused.
    if (!options || options->port.empty() || options->rest.size() != 1 || options->anyFile)
        return context.usage(kSynopsis);
    Workspace& ws = context.ws;
    const fs::path file = fs::absolute(pathFromText(options->rest[0]));
    if (!openRadioFile(context, file))
        return context.finish(false);
    // The file's image and names are copied now, because the workspace is rewritten by the read of
    // the base. They are put back once ReadCompleted arrives.
    const Image wanted = ws.workImage;
    const std::vector<uint8_t> wantedNames(radiobase::names(ws).begin(), radiobase::names(ws).end());

    // The base is read first (its identifier must be the file's), so that only the records that differ
    // from it are written.
    BaseLine line(context, *options);
    if (!line.open())
        return kFailed;
    bool read = false;
    bool written = false;
    line.listener = [&](HubraEvent event) {
        // Handled only once: after the read flag is set, later ReadCompleted events fall through
        // to the write checks.
        if (event == HubraEvent::ReadCompleted && !read) {
            read = true;
            // The status and missed-answer counter of each slot are the base's own, not settings.
            Image next = wanted;
            for (std::size_t slot = 0; slot < radiobase::kSlotCount; ++slot) {
                for (std::size_t k : {radiobase::kSlotStatus, radiobase::kSlotCounter}) {
                    // The byte offset is kSlots + kSlotSize * slot + k. For example, if kSlotSize
                    // were 8, the status byte of slot 3 would be at kSlots + 24 + kSlotStatus.
                    const std::size_t at = radiobase::kSlots + radiobase::kSlotSize * slot + k;
                    next.at(at) = ws.panelImage.at(at);
                }
            }
            // Only the first kImageRecords records of 8 bytes each are written back. For example,
            // 10 records would be the first 80 bytes.
            ws.workImage.write(0, next.span(0, static_cast<std::size_t>(radiobase::kImageRecords) * 8));
            std::copy(wantedNames.begin(), wantedNames.end(), radiobase::names(ws).begin());
            // write(!all) is asked to send only the differing records unless --all was given. A
            // false return fails the line with the pending message, or with a fixed reason when
            // there is none.
            if (event == HubraEvent::ReadCompleted && !line.link().write(!all) && !written) {
                const auto message = ws.takePendingMessage();
                line.fail(message ? messageLines(message->text)
                                  : std::string(
                                        "the radio base took no data (its bus mode is the Kestra expander)"));
            }
            return;
        }
        // NothingToWrite ends the run as a success, after the translated no-change message is
        // printed.
        if (event == HubraEvent::NothingToWrite) {
            context.out << ws.tr("Nie zmieniono danych.") << '\n';
            written = true;
        }
        written = written || event == HubraEvent::WriteCompleted;
    };
    if (!line.runUntil([&] { return written; }, options->limitSeconds))
        return kFailed;
    return context.finish(true);
}

// Escapes double quotes and backslashes. Every other byte below 0x20, tab and newline included,
// becomes a space, so each value stays on one line. Bytes of 0x80 and above pass unchanged.
std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            quoted += ' ';
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// The mode comes first. Tamper and battery are added only when they are not "OK", then the
// presence text when it is not empty. A row that is all "OK" with no presence shows only its mode.
std::string stateText(const radiobase::SlotRow& row) {
    std::string text = row.mode;
    for (const std::string* part : {&row.tamper, &row.battery})
        if (*part != "OK")
            text += ", " + *part;
    if (!row.presence.empty())
        text += ", " + row.presence;
    return text;
}

// live is null when listing from a file. Then no raw levels exist, and levelText gets nullopt for
// every used slot.
void printList(Context& context, const Workspace& ws, const radiobase::HubraLive* live, bool json) {
    const auto rows = radiobase::deviceTable(ws);
    if (json)
        context.out << "[";
    else
        context.out << "LP\tTyp czujki\tNazwa\tTryb/Stan\tPoziom sygnału\n";
    for (const auto& row : rows) {
        // Slot numbers start at 1, so number - 1 indexes the live levels. Free slots get no level
        // at all.
        const std::optional<uint8_t> raw =
            live && row.inUse ? live->levels[static_cast<std::size_t>(row.number - 1)] : std::nullopt;
        const std::string level = row.inUse ? radiobase::levelText(row, raw) : std::string();
        // A free slot with a nonzero type byte still shows its type name in the text table; a free
        // slot of type 0 shows a dash.
        const std::string type = row.inUse || row.type != 0 ? row.typeName : std::string("-");
        if (json) {
            // Row 1 gets only a newline, and every later row gets a comma and a newline, so the
            // JSON array has no leading comma.
            context.out << (row.number > 1 ? ",\n" : "\n") << "{\"number\":" << row.number
                        << ",\"inUse\":" << (row.inUse ? "true" : "false") << ",\"type\":" << int(row.type)
                        << ",\"typeName\":" << jsonString(row.inUse ? row.typeName : "")
                        << ",\"name\":" << jsonString(row.name) << ",\"serial\":" << row.serial
                        << ",\"state\":" << jsonString(row.inUse ? stateText(row) : "") << ",\"level\":";
            // The level is a number only for a used slot with a live reading and no
            // NoCommunication bit. In every other case it is null.
            if (row.inUse && raw && !(row.status & radiobase::status_bit::NoCommunication))
                context.out << radiobase::levelPercent(*raw);
            else
                context.out << "null";
            context.out << ",\"levelText\":" << jsonString(level) << "}";
        } else {
            context.out << row.number << '\t' << (row.inUse ? row.typeName : type) << '\t' << row.name << '\t'
                        << (row.inUse ? stateText(row) : std::string()) << '\t' << level << '\n';
        }
    }
    if (json)
        context.out << "\n]\n";
}

int runList(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis =
        "radio-list FILE|--port P [--format text|json] [--timeout S]";
    auto options = parseOptions(args, false);
    std::string format = "text";
    // The format is checked only when it is given; without --format it stays text.
    if (options && takeOption(options->rest, "format", format) && format != "text" && format != "json")
        return context.usage(kSynopsis);
    // Exactly one of --port or FILE must be given. Both or neither give the usage text, and so
    // does more than one FILE.
    if (!options || (options->port.empty() == options->rest.empty()) || options->rest.size() > 1)
        return context.usage(kSynopsis);
    const bool json = format == "json";
    if (options->port.empty()) {
        if (!openRadioFile(context, fs::absolute(pathFromText(options->rest[0]))))
            return context.finish(false);
        printList(context, context.ws, nullptr, json);
        return kSuccess;
    }

    logInAsMainUser(context);
    radiobase::selectRadioBase(context.ws);
    BaseLine line(context, *options);
    if (!line.open())
        return kFailed;
    // The whole memory, then one polling cycle for the states and the levels.
    bool read = false;
    line.listener = [&](HubraEvent event) { read = read || event == HubraEvent::ReadCompleted; };
    // Ends only when the read is complete and at least one polling cycle has run, so the live
    // states and levels are filled in.
    if (!line.runUntil([&] { return read && line.link().pollCycles() > 0; }, options->limitSeconds))
        return kFailed;
    printList(context, context.ws, &line.link().live(), json);
    return kSuccess;
}

// Each registrar adds its command and its help text to the registry during static initialisation.
const CommandRegistrar registerRadioRead{
    {"radio-read", "radio-read --port P --out FILE  read a Hubra radio base's whole memory into FILE (.CE1)",
     runRead}};
const CommandRegistrar registerRadioWrite{
    {"radio-write",
     "radio-write --port P FILE [--all]  write the records of FILE that differ from the radio base (--all: "
     "every record)",
     runWrite}};
const CommandRegistrar registerRadioList{
    {"radio-list",
     "radio-list FILE|--port P [--format text|json]  the 48 device slots: number, type, name, state, level",
     runList}};

}  // namespace

}  // namespace panlink::cli
