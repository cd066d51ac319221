// The device commands over a Mira or Vela on the direct cable: the local start ("FS112", "FS78"), the session
// over the cable and the block transfers inside it.

#include "cli/commands_local.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

#include "cli/file_session.h"
#include "core/data_file.h"
#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/new_device.h"
#include "events/event_store.h"
#include "link/qt/link_settings_qt.h"
#include "modem/modem_session.h"
#include "transfer/local_start.h"
#include "transfer/vela_transfer.h"

namespace panlink::cli {

namespace {

namespace fs = std::filesystem;

// Runs read, write and read-events against a Mira or Vela panel on the direct cable when --local
// is given. runLocalIfAsked returns nothing without it. Otherwise it parses the options and calls
// run, which opens or logs into the data file and starts the chosen family locally. It then waits
// for the modem session and runs one Vela block transfer, reporting a Mira panel as unsupported.
// The session always ends before the outcome is reported. The transfer's pending message is
// carried across the end of the session, so finish reports the transfer's outcome, and only a
// completed read saves the file.
constexpr int kDefaultLimitSeconds = 300;
// After the disconnect, the panel's confirmation is waited for this long.
constexpr int kEndMillis = 3000;
// Extra wait after the outgoing frames are sent, in which the event loop keeps running so the
// panel's confirmation is taken.
constexpr int kConfirmationMillis = 300;

// family defaults to Vela. out is set only for read; for write and read-events, rest holds the
// single FILE.
struct LocalOptions {
    std::string port;
    LocalStart::Family family = LocalStart::Family::Vela;
    int limitSeconds = kDefaultLimitSeconds;
    std::optional<std::string> out;
    std::vector<std::string> rest;
};

// ReadEvents breaks out of the switch to the final return, which is also what any other value
// gets.
std::string_view synopsis(LocalOperation operation) {
    switch (operation) {
        case LocalOperation::Read:
            return "read --port P --local mira|vela --out FILE [--timeout S]";
        case LocalOperation::Write:
            return "write --port P --local mira|vela FILE [--timeout S]";
        case LocalOperation::ReadEvents:
            break;
    }
    return "read-events --port P --local mira|vela FILE [--timeout S]";
}

// --local must be "mira" or "vela", --port must not be empty, and --timeout must be at least 1.
// Read needs a non-empty --out with nothing left; the others need exactly one argument left. For
// example, "--local vela --port X a.dat" for write leaves rest {"a.dat"}.
std::optional<LocalOptions> parse(std::vector<std::string> args, LocalOperation operation) {
    LocalOptions options;
    std::string value;
    if (!takeOption(args, "local", value))
        return std::nullopt;
    if (value == "mira") {
        options.family = LocalStart::Family::Mira;
    } else if (value != "vela") {
        return std::nullopt;
    }
    if (!takeOption(args, "port", options.port) || options.port.empty())
        return std::nullopt;
    if (takeOption(args, "timeout", value)) {
        const auto seconds = parseNumber(value);
        if (!seconds || *seconds < 1)
            return std::nullopt;
        options.limitSeconds = *seconds;
    }
    if (operation == LocalOperation::Read) {
        if (!takeOption(args, "out", value) || value.empty() || !args.empty())
            return std::nullopt;
        options.out = value;
    } else if (args.size() != 1) {
        return std::nullopt;
    }
    options.rest = std::move(args);
    return options;
}

// Both "--local VALUE" and "--local=VALUE" count, so either form routes the command here.
bool hasLocal(std::span<const std::string> args) {
    return std::any_of(args.begin(), args.end(), [](const std::string& arg) {
        return arg == "--local" || arg.starts_with("--local=");
    });
}

// Runs the event loop until the condition holds or the time is up; true when it held.
bool runUntil(const std::function<bool()>& condition, int limitMillis) {
    QElapsedTimer elapsed;
    elapsed.start();
    // Each pass waits up to 50 ms for events, so the limit can be exceeded by about that much.
    while (!condition()) {
        if (elapsed.elapsed() >= limitMillis)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

int run(Context& context, const LocalOptions& options, LocalOperation operation) {
    Workspace& ws = context.ws;
    // For read the --out path is used; for the others the positional FILE is used.
    const fs::path file = fs::absolute(pathFromText(options.out ? *options.out : options.rest[0]));
    std::error_code error;
    // A read into a file that does not exist yet only logs in. Every other case opens the file and
    // stops when that fails.
    if (operation != LocalOperation::Read || fs::exists(file, error)) {
        if (!openAsMainUser(context, file))
            return context.finish(false);
    } else {
        logInAsMainUser(context);
    }
    // A panel whose passwords are not those of the open data is looked for among the data files; the command
    // line takes the first that fits.
    rebuildDataFileList(ws);
    // An unset choice becomes 0, the first entry of the rebuilt list.
    if (!context.ui.choice)
        context.ui.choice = 0;

    TSerialPort& port = context.engine.port();
    const std::optional<std::string> name = settingsPortName(options.port);
    // Same port choice as the GSM commands: a known settings name clears device.path, and
    // otherwise the text is the path and the port name falls back to "Com2".
    context.device.path = name ? std::nullopt : std::optional<std::string>(options.port);
    port.directSettings = loadLinkSettings(context.settings, PortRole::Direct).settings;
    port.directSettings.port.portName.assign(name.value_or("Com2"));

    Scheduler& scheduler = context.engine.scheduler();
    ModemSession session(ws, port, scheduler);
    VelaBlockTransfer vela(ws, port, session, scheduler);
    bool completed = false;
    // Set only by the transfer's completion callback; a cancelled or refused transfer leaves it
    // false.
    vela.completed = [&] { completed = true; };
    LocalStart local(ws, port);
    local.showPrompt = [&](const std::string& text) { context.err << text << std::endl; };

    // When the start fails with the port closed, the port itself is blamed. Otherwise the
    // workspace's pending message is what finish reports.
    if (!local.start(options.family)) {
        if (!port.isOpen()) {
            context.err << ws.tr("Port:") << name.value_or(options.port)
                        << ws.tr(" niedostępny lub już w użyciu!") << '\n';
            return kFailed;
        }
        return context.finish(false);
    }
    // Waits while the panel session is being set up. Any other state ends the wait, but only
    // ModemReady lets the command go on.
    const bool opened = runUntil(
        [&] {
            return ws.transferState() != TransferState::AwaitPanelSession &&
                   ws.transferState() != TransferState::Modem;
        },
        options.limitSeconds * 1000);
    if (!opened || ws.transferState() != TransferState::ModemReady) {
        if (!opened) {
            local.abort();
            context.err << "panlink-cli: no panel answered on " << name.value_or(options.port) << '\n';
        }
        return context.finish(false);
    }
    // The notice of the open session is not the command's outcome.
    ws.takePendingMessage();

    // A Mira session is ended cleanly before failing, so the panel is not left in a session.
    if (!isVela(ws.deviceKind)) {
        session.endCommunication();
        runUntil([&] { return !port.framePending(); }, kEndMillis);
        context.err << "panlink-cli: the Mira transfers inside a session are not available yet\n";
        return kFailed;
    }
    VelaBlockTransfer::Refusal refusal = VelaBlockTransfer::Refusal::None;
    switch (operation) {
        case LocalOperation::Read:
            refusal = vela.startRead();
            break;
        case LocalOperation::Write:
            refusal = vela.startWrite();
            break;
        case LocalOperation::ReadEvents:
            refusal = vela.startEventRead();
            break;
    }
    // The event count is taken before waiting, so the report can show how many events the read
    // added.
    const std::size_t eventsBefore =
        operation == LocalOperation::ReadEvents ? loadEvents(ws, eventFilePath(ws)).size() : 0;
    // A refused start skips the wait; its reason is expected in the pending message taken below.
    if (refusal == VelaBlockTransfer::Refusal::None) {
        const bool ended = runUntil(
            [&] {
                return completed || (ws.transferState() != TransferState::ModemRead &&
                                     ws.transferState() != TransferState::ModemWrite);
            },
            options.limitSeconds * 1000);
        if (!ended) {
            vela.cancel();
            context.err << "panlink-cli: no end of the transfer after " << options.limitSeconds
                        << " s; cancelled\n";
        }
    }
    // The session ends as "Zakończ komunikację" ends it.
    std::optional<PendingMessage> outcome = ws.takePendingMessage();
    if (session.sessionOpen()) {
        session.endCommunication();
        runUntil([&] { return !port.framePending(); }, kEndMillis);
        // The panel's confirmation is taken off the line here rather than left for the next command.
        runUntil([] { return false; }, kConfirmationMillis);
    }
    if (outcome) {
        if (outcome->kind == MessageKind::Information) {
            ws.setPendingInfo(outcome->text);
        } else {
            ws.setPendingError(outcome->text);
        }
    }
    // A transfer that did not complete saves nothing, even after a read.
    if (!completed)
        return context.finish(false);

    switch (operation) {
        case LocalOperation::Read: {
            const SaveAsResult saved = saveDataFileAs(ws, file);
            if (saved.status != WriteStatus::Ok)
                return reportWriteFailure(context, saved.written, saved.status);
            context.out << pathText(saved.written) << '\n';
            break;
        }
        case LocalOperation::Write:
            break;
        case LocalOperation::ReadEvents: {
            const std::size_t after = loadEvents(ws, eventFilePath(ws)).size();
            // Prints the total and the gain, e.g. 10 before and 12 after gives ": 12 (+2)". The
            // min keeps the unsigned difference at 0 if the count fell.
            context.out << pathText(eventFilePath(ws)) << ": " << after << " (+"
                        << (after - std::min(after, eventsBefore)) << ")\n";
            break;
        }
    }
    return context.finish(true);
}

}  // namespace

// Returns nullopt when no --local form is present, leaving the command to its other handling. Bad
// options return the synopsis for the operation.
std::optional<int> runLocalIfAsked(Context& context, std::span<const std::string> args,
                                   LocalOperation operation) {
    if (!hasLocal(args))
        return std::nullopt;
    const auto options = parse(std::vector<std::string>(args.begin(), args.end()), operation);
    if (!options)
        return context.usage(synopsis(operation));
    return run(context, *options, operation);
}

}  // namespace panlink::cli
