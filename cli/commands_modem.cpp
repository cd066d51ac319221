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
#include "core/data_file_list.h"
#include "core/new_device.h"
#include "link/qt/link_settings_qt.h"
#include "link/serial_port.h"
#include "modem/modem_list.h"
#include "modem/modem_session.h"

namespace panlink::cli {

namespace {

namespace fs = std::filesystem;

// The program starts with a Tarn 4 when no data file is open.
constexpr int kStartingTag = 4;
constexpr int kDefaultLimitSeconds = 300;

// The engine's modem port on the port the command names, its profile and the procedure, as the modem window
// has them.
class ModemLink {
public:
    ModemLink(Context& context, const std::string& portArgument)
        : context_(context),
          name_(settingsPortName(portArgument)),
          shownName_(name_.value_or(portArgument)),
          port_(context.engine.port()),
          session_(context.engine.modem()) {
        // The record keeps a port name; a device path is opened by the device itself.
        context.device.path = name_ ? std::nullopt : std::optional<std::string>(portArgument);
        session_.onMemoLine = [this](const std::string& line) {
            context_.out << line << std::endl;
            lastLine_ = line;
        };
    }
    ~ModemLink() { session_.onMemoLine = {}; }

    LinkSettings& profile() { return port_.modemSettings; }
    ModemSession& session() { return session_; }

    // Takes the strings, speed and port of a modem.ini type into the profile.
    bool applyType(const std::string& typeName) {
        ModemList list(context_.ws.programFolder / "modem.ini");
        list.load();
        bool found = false;
        for (const ModemType& type : list.types())
            found = found || type.name == typeName;
        if (!found) {
            context_.err << "panlink-cli: modem.ini has no modem type \"" << typeName << "\"\n";
            return false;
        }
        const ModemType type = list.type(typeName);
        LinkSettings& record = profile();
        record.modemName.assign(type.name);
        record.resetCommand.assign(type.reset);
        record.init1.assign(type.init1);
        record.init2.assign(type.init2);
        record.port.baud = static_cast<uint8_t>(type.baudRate + 1);
        return true;
    }

    bool open() {
        // The record keeps a port name; a device path is opened by the device itself.
        profile().port.portName.assign(name_.value_or(
            profile().port.portName.text().empty() ? std::string("Com4") : profile().port.portName.text()));
        if (profile().resetCommand.text().empty())
            profile().resetCommand.assign("ATZ");
        forceLineParameters(profile(), PortRole::Modem);
        if (context_.engine.openModemPort())
            return true;
        context_.err << context_.ws.tr("Port:") << shownName_
                     << context_.ws.tr(" niedostępny lub już w użyciu!") << '\n';
        return false;
    }

    // Runs the event loop until the condition holds or the time is up; true when it held.
    bool runUntil(const std::function<bool()>& condition, int limitMillis) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!condition()) {
            if (elapsed.elapsed() >= limitMillis)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    }

    // The initialisation; true when the modem is ready.
    bool initialise(bool test) {
        session_.start(profile(), test);
        const bool settled = runUntil(
            [&] {
                return session_.phase() == ModemPhase::Idle ||
                       context_.ws.transferState() != TransferState::Modem || !port_.isOpen();
            },
            30'000);
        return settled && session_.phase() == ModemPhase::Idle &&
               context_.ws.transferState() == TransferState::Modem;
    }

    // Leaves the modem as closing the window does.
    void close() {
        session_.closeWindow();
        runUntil([&] { return !port_.isOpen(); }, 2000);
    }

    const std::string& lastLine() const { return lastLine_; }

private:
    Context& context_;
    std::optional<std::string> name_;
    std::string shownName_;
    TSerialPort& port_;
    ModemSession& session_;
    std::string lastLine_;
};

// --modem and --modem-type after the command, or else the global ones.
struct ModemOptions {
    std::string port;
    std::optional<std::string> type;
    int limitSeconds = kDefaultLimitSeconds;
};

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

// The rings the panel lets pass before it takes the second call.
int doubleCallRings(const Workspace& ws) {
    const uint16_t offset = ws.definitions.offset(isVela(ws.deviceKind) ? "IleDzwonk" : "ee_ilrng");
    if (offset == kAbsentOffset)
        return 0;
    return ws.workImage.at(offset) & 0x0F;
}

int runModemTest(Context& context, std::span<const std::string> arguments) {
    static constexpr std::string_view kSynopsis = "modem-test --modem P [--modem-type NAME]";
    std::vector<std::string> args(arguments.begin(), arguments.end());
    ModemOptions options;
    if (!takeModemOptions(context, args, options) || !args.empty())
        return context.usage(kSynopsis);
    ModemLink link(context, options.port);
    // The test runs with the details dialog's fixed line and speaker values.
    LinkSettings& record = link.profile();
    record.port.rts = 0;
    record.dialToneCheck = 1;
    record.speakerMode = 1;
    record.speakerVolume = 2;
    if (options.type && !link.applyType(*options.type))
        return kUsage;
    if (!link.open())
        return kFailed;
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
        "[--modem-type NAME] [FILE]";
    std::vector<std::string> args(arguments.begin(), arguments.end());
    ModemOptions options;
    if (!takeModemOptions(context, args, options))
        return context.usage(kSynopsis);
    std::string dial;
    const bool dialling = takeOption(args, "dial", dial);
    const bool answering = takeFlag(args, "answer");
    if (dialling == answering || (dialling && dial.empty()))
        return context.usage(kSynopsis);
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
    int holdSeconds = 0;
    if (takeOption(args, "hold", value)) {
        const auto seconds = parseNumber(value);
        if (!seconds || *seconds < 0)
            return context.usage(kSynopsis);
        holdSeconds = *seconds;
    }
    if (args.size() > 1)
        return context.usage(kSynopsis);

    Workspace& ws = context.ws;
    if (args.size() == 1) {
        if (!openAsMainUser(context, fs::absolute(fs::path(args[0]))))
            return context.finish(false);
    } else {
        logInAsMainUser(context);
        selectNewDevice(ws, kStartingTag);
        ws.takePendingMessage();
    }
    // The panel is matched against the data files of the folder when the open data is not its own; the
    // command line takes the first matching file.
    rebuildDataFileList(ws);
    if (!context.ui.choice)
        context.ui.choice = 0;

    ModemLink link(context, options.port);
    if (options.type && !link.applyType(*options.type))
        return kUsage;
    if (answering && option == ConnectOption::Remote) {
        // Answer the panel's call after the record's ring count (at least one ring).
        link.profile().autoAnswer = 1;
    }
    if (!link.open())
        return kFailed;
    ModemSession& session = link.session();
    if (!link.initialise(false)) {
        link.close();
        context.err << link.lastLine() << '\n';
        return kFailed;
    }
    session.setOption(option);
    if (dialling) {
        ws.dialNumber = dial;
        session.pressCall();
    } else if (option != ConnectOption::Remote) {
        session.pressCall();
    }

    // Wait for the session, or for the procedure to give up (back to idle after having left it). The first
    // call of a double call is ended once the panel has rung about as often as it is set to (five seconds a
    // ring), as the installer would end it with a key.
    bool leftIdle = session.phase() != ModemPhase::Idle;
    QElapsedTimer firstCall;
    const qint64 firstCallMillis = std::clamp(doubleCallRings(ws) * 5000, 2000, 40'000);
    const bool opened = link.runUntil(
        [&] {
            if (session.phase() != ModemPhase::Idle)
                leftIdle = true;
            if (session.phase() == ModemPhase::DoubleCall) {
                if (!firstCall.isValid())
                    firstCall.start();
                if (firstCall.elapsed() >= firstCallMillis)
                    session.pressKey();
            }
            const bool failed =
                leftIdle && session.phase() == ModemPhase::Idle &&
                ws.transferState() == TransferState::Modem && !session.suspendedAt() &&
                session.memo().end() == std::find(session.memo().begin(), session.memo().end(),
                                                  ws.tr("Centrala będzie oddzwaniać."));
            return ws.transferState() == TransferState::ModemReady || failed || !ws.pendingError().empty() ||
                   ws.transferState() == TransferState::Idle;
        },
        options.limitSeconds * 1000);
    if (!opened || ws.transferState() != TransferState::ModemReady) {
        std::string reason = ws.pendingError();
        if (reason.empty())
            reason = opened ? link.lastLine()
                            : "panlink-cli: no session after " + std::to_string(options.limitSeconds) + " s";
        link.close();
        for (char& c : reason) {
            if (c == '\r')
                c = '\n';
        }
        context.err << reason << '\n';
        return kFailed;
    }

    // Hold the session; the keepalives run meanwhile.
    bool lost = false;
    link.runUntil(
        [&] {
            lost = ws.transferState() != TransferState::ModemReady;
            return lost;
        },
        holdSeconds * 1000);
    if (lost) {
        link.close();
        context.err << (ws.pendingError().empty() ? link.lastLine() : ws.pendingError()) << '\n';
        return kFailed;
    }

    session.pressClose();
    const bool ended = link.runUntil(
        [&] { return session.phase() == ModemPhase::Idle && !session.disconnectPending(); }, 30'000);
    if (!ended) {
        // A second press forces the hang-up.
        session.pressClose();
    }
    link.close();
    if (!ended) {
        context.err << "panlink-cli: the panel did not confirm the disconnect\n";
        return kFailed;
    }
    return kSuccess;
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
