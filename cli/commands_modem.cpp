// Commands over the modem: initialise it as the "Testuj" button does, and call a panel (or answer its call),
// open the session, hold it and end it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "cli/file_session.h"
#include "cli/modem_link.h"
#include "core/data_file_list.h"
#include "core/new_device.h"
#include "core/qt/event_wait.h"
#include "link/qt/link_settings_qt.h"
#include "link/serial_port.h"
#include "modem/modem_list.h"
#include "modem/modem_session.h"

namespace panlink::cli {

namespace {

namespace fs = std::filesystem;

// The program starts with a Tarn 4 when no data file is open.
constexpr int kStartingTag = 4;
// The limit a call gets when no --timeout is given: 300 seconds.
constexpr int kDefaultLimitSeconds = 300;

// --modem and --modem-type after the command, or else the global ones.
struct ModemOptions {
    // An empty port makes takeModemOptions fail, so every modem command needs --modem here or
    // globally.
    std::string port;
    std::optional<std::string> type;
    int limitSeconds = kDefaultLimitSeconds;
};

// Options given after the command win over the global ones. --timeout has no global fallback and
// must be a whole number of at least 1, so "--timeout 0" or "--timeout x" returns false. A missing
// port returns false as well, and callers turn false into the usage text.
bool takeModemOptions(Context& context, std::vector<std::string>& args, ModemOptions& options) {
    std::string value;
    if (takeOption(args, "modem", value)) {
        options.port = value;
    } else if (context.options.modem) {
        options.port = *context.options.modem;
    }
    if (takeOption(args, "modem-type", value)) {
        options.type = value;
    } else if (context.options.modemType) {
        options.type = context.options.modemType;
    }
    if (takeOption(args, "timeout", value)) {
        const auto seconds = parseNumber(value);
        if (!seconds || *seconds < 1)
            return false;
        options.limitSeconds = *seconds;
    }
    return !options.port.empty();
}

int runModemTest(Context& context, std::span<const std::string> arguments) {
    static constexpr std::string_view kSynopsis = "modem-test --modem P [--modem-type NAME]";
    // The arguments are copied because the take functions remove what they consume. For
    // modem-test, nothing may be left over.
    std::vector<std::string> args(arguments.begin(), arguments.end());
    ModemOptions options;
    if (!takeModemOptions(context, args, options) || !args.empty())
        return context.usage(kSynopsis);
    ModemLink link(context, options.port);
    // The test runs with the details dialog's fixed line and speaker values.
    LinkSettings& record = link.profile();
    // These fixed values go into the profile before the modem type is applied and before the port
    // is opened.
    record.port.rts = 0;
    record.dialToneCheck = 1;
    record.speakerMode = 1;
    record.speakerVolume = 2;
    if (options.type && !link.applyType(*options.type))
        return kUsage;
    if (!link.open())
        return kFailed;
    // The port is closed whether or not initialisation succeeded. On failure, the modem's last
    // line is printed, or the fixed message when the modem sent no line.
    const bool ready = link.initialise(true);
    link.close();
    if (!ready) {
        context.err << (link.lastLine().empty() ? "*** MODEM NIE ODPOWIADA ***" : link.lastLine()) << '\n';
        return kFailed;
    }
    return kSuccess;
}

int runCall(Context& context, std::span<const std::string> arguments) {
    static constexpr std::string_view kSynopsis =
        "call --modem P (--dial NUMBER | --answer) [--option zdalnie|lokalnie|mira-bez-manip] [--hold S] "
        "[--modem-type NAME] [--any-file] [--yes|--no] [FILE]";
    std::vector<std::string> args(arguments.begin(), arguments.end());
    ModemOptions options;
    if (!takeModemOptions(context, args, options))
        return context.usage(kSynopsis);
    std::string dial;
    const bool dialling = takeOption(args, "dial", dial);
    const bool answering = takeFlag(args, "answer");
    // Exactly one of --dial and --answer is required. A --dial with an empty number counts as no
    // number.
    if (dialling == answering || (dialling && dial.empty()))
        return context.usage(kSynopsis);
    // Remote is the default. "zdalnie" selects it explicitly, and any other unknown word gives the
    // usage text.
    ConnectOption option = ConnectOption::Remote;
    std::string value;
    if (takeOption(args, "option", value)) {
        if (value == "lokalnie") {
            option = ConnectOption::Local;
        } else if (value == "mira-bez-manip") {
            option = ConnectOption::MiraWithoutKeypad;
        } else if (value != "zdalnie") {
            return context.usage(kSynopsis);
        }
    }
    const bool anyFile = takeFlag(args, "any-file");
    // When both --yes and --no are given, --no wins because it is checked second.
    if (takeFlag(args, "yes"))
        context.ui.yes = true;
    if (takeFlag(args, "no"))
        context.ui.yes = false;
    int holdSeconds = 0;
    // --hold 0 is accepted. The hold wait then gets a limit of 0 ms before the session is ended.
    if (takeOption(args, "hold", value)) {
        const auto seconds = parseNumber(value);
        if (!seconds || *seconds < 0)
            return context.usage(kSynopsis);
        holdSeconds = *seconds;
    }
    // After all options are taken, at most one argument, the data file, may remain.
    if (args.size() > 1)
        return context.usage(kSynopsis);

    Workspace& ws = context.ws;
    // A named file is opened by its absolute path. Without one, the main user logs in, a new
    // device of kind kStartingTag is selected, and the message that selection leaves pending is
    // discarded.
    if (args.size() == 1) {
        if (!openAsMainUser(context, fs::absolute(fs::path(args[0]))))
            return context.finish(false);
    } else {
        logInAsMainUser(context);
        selectNewDevice(ws, kStartingTag);
        ws.takePendingMessage();
    }
    // The panel is matched against the data files of the folder when the open data is not its own: without a
    // named file its own file is taken, a named file must be the panel's (unless --any-file).
    rebuildDataFileList(ws);
    DeviceLine named;
    named.anyFile = anyFile;
    named.namedFileExists = args.size() == 1;
    prepareDataFileChoice(context, named);

    ModemLink link(context, options.port);
    ModemCall call;
    call.port = options.port;
    call.type = options.type;
    if (dialling)
        call.dial = dial;
    call.answer = answering;
    call.option = option;
    call.limitSeconds = options.limitSeconds;
    // The data file choice is reported whether or not the connection succeeded.
    const bool connected = link.connect(call);
    reportDataFileChoice(context, connected);
    if (!connected)
        return kFailed;

    // Hold the session; the keepalives run meanwhile.
    bool lost = false;
    // The condition is polled during the wait. lost becomes true as soon as the transfer state
    // leaves ModemReady. If the hold time runs out while the state is still ModemReady, lost stays
    // false and the session is ended normally.
    runEventsUntil(
        [&] {
            lost = ws.transferState() != TransferState::ModemReady;
            return lost;
        },
        holdSeconds * 1000);
    if (lost) {
        link.close();
        // The workspace's pending error is preferred, and the modem's last line is used only when
        // that error is empty.
        context.err << (ws.pendingError().empty() ? link.lastLine() : ws.pendingError()) << '\n';
        return kFailed;
    }

    // The exit code follows endSession's result.
    return link.endSession() ? kSuccess : kFailed;
}

const CommandRegistrar registerModemTest{
    {"modem-test", "modem-test --modem P [--modem-type NAME]   initialise the modem as \"Testuj\" does",
     runModemTest}};
const CommandRegistrar registerCall{
    {"call",
     "call --modem P (--dial NUMBER | --answer) [--option zdalnie|lokalnie|mira-bez-manip] [--hold S] [FILE]"
     "  open a session with a panel, hold it S seconds and end it",
     runCall}};

}  // namespace

}  // namespace panlink::cli
