// The modem link of the command line: the port, the procedure and the session, opened by dialling or
// answering and ended with the disconnect, and the transfers run inside the session.

#include "cli/modem_link.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

#include "core/definitions.h"
#include "core/path_text.h"
#include "core/qt/event_wait.h"
#include "link/qt/link_settings_qt.h"
#include "modem/modem_list.h"

namespace panlink::cli {

namespace {

// The rings the panel lets pass before it takes the second call.
int doubleCallRings(const Workspace& ws) {
    const uint16_t offset = ws.definitions.offset(isVela(ws.deviceKind) ? "IleDzwonk" : "ee_ilrng");
    if (offset == kAbsentOffset)
        return 0;
    return ws.workImage.at(offset) & 0x0F;
}

}  // namespace

ModemLink::ModemLink(Context& context, const std::string& portArgument)
    : context_(context),
      name_(settingsPortName(portArgument)),
      shownName_(name_.value_or(portArgument)),
      port_(context.engine.port()),
      session_(context.engine.modem()),
      transfers_(context.engine.sessionTransfers()) {
    // The record keeps a port name; a device path is opened by the device itself.
    context.device.path = name_ ? std::nullopt : std::optional<std::string>(portArgument);
    // The line parameters the program forces after loading; a command may change them before opening (the
    // modem test lowers RTS, as the details dialog does).
    forceLineParameters(profile(), PortRole::Modem);
    session_.onMemoLine = [this](const std::string& line) {
        context_.out << line << std::endl;
        lastLine_ = line;
    };
}

ModemLink::~ModemLink() {
    session_.onMemoLine = {};
}

bool ModemLink::applyType(const std::string& typeName) {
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

bool ModemLink::open() {
    // The record keeps a port name; a device path is opened by the device itself.
    profile().port.portName.assign(name_.value_or(
        profile().port.portName.text().empty() ? std::string("Com4") : profile().port.portName.text()));
    if (profile().resetCommand.text().empty())
        profile().resetCommand.assign("ATZ");
    if (context_.engine.openModemPort())
        return true;
    context_.err << portUnavailableText(context_, shownName_) << '\n';
    return false;
}

bool ModemLink::initialise(bool test) {
    session_.start(profile(), test);
    const bool settled = runEventsUntil(
        [&] {
            return session_.phase() == ModemPhase::Idle ||
                   context_.ws.transferState() != TransferState::Modem || !port_.isOpen();
        },
        30'000);
    return settled && session_.phase() == ModemPhase::Idle &&
           context_.ws.transferState() == TransferState::Modem;
}

bool ModemLink::connect(const ModemCall& call) {
    Workspace& ws = context_.ws;
    if (call.type && !applyType(*call.type))
        return false;
    if (call.answer && call.option == ConnectOption::Remote) {
        // Answer the panel's call after the record's ring count (at least one ring).
        profile().autoAnswer = 1;
    }
    if (!open())
        return false;
    if (!initialise(false)) {
        close();
        context_.err << lastLine() << '\n';
        return false;
    }
    session_.setOption(call.option);
    if (call.dial) {
        ws.dialNumber = *call.dial;
        session_.pressCall();
    } else if (call.option != ConnectOption::Remote) {
        session_.pressCall();
    }

    // Wait for the session, or for the procedure to give up (back to idle after having left it). The first
    // call of a double call is ended once the panel has rung about as often as it is set to (five seconds a
    // ring), as the installer would end it with a key.
    bool leftIdle = session_.phase() != ModemPhase::Idle;
    QElapsedTimer firstCall;
    const qint64 firstCallMillis = std::clamp(doubleCallRings(ws) * 5000, 2000, 40'000);
    const std::string callback = ws.tr("Centrala będzie oddzwaniać.");
    const bool opened = runEventsUntil(
        [&] {
            if (session_.phase() != ModemPhase::Idle)
                leftIdle = true;
            // A panel that calls back is answered when its call comes, whatever the profile says.
            if (profile().autoAnswer != 1 && std::find(session_.memo().begin(), session_.memo().end(),
                                                       callback) != session_.memo().end()) {
                profile().autoAnswer = 1;
            }
            if (session_.phase() == ModemPhase::DoubleCall) {
                if (!firstCall.isValid())
                    firstCall.start();
                if (firstCall.elapsed() >= firstCallMillis)
                    session_.pressKey();
            }
            const bool failed =
                leftIdle && session_.phase() == ModemPhase::Idle &&
                ws.transferState() == TransferState::Modem && !session_.suspendedAt() &&
                session_.memo().end() == std::find(session_.memo().begin(), session_.memo().end(), callback);
            return ws.transferState() == TransferState::ModemReady || failed || !ws.pendingError().empty() ||
                   ws.transferState() == TransferState::Idle;
        },
        call.limitSeconds * 1000);
    if (opened && ws.transferState() == TransferState::ModemReady)
        return true;
    std::string reason = ws.pendingError();
    if (reason.empty())
        reason =
            opened ? lastLine() : "panlink-cli: no session after " + std::to_string(call.limitSeconds) + " s";
    close();
    for (char& c : reason) {
        if (c == '\r')
            c = '\n';
    }
    context_.err << reason << '\n';
    return false;
}

bool ModemLink::connectLocal(LocalStart::Family family, int limitSeconds) {
    Workspace& ws = context_.ws;
    port_.directSettings = loadLinkSettings(context_.settings, PortRole::Direct).settings;
    port_.directSettings.port.portName.assign(name_.value_or("Com2"));
    LocalStart& local = context_.engine.localStart();
    local.showPrompt = [this](const std::string& text) { context_.err << text << std::endl; };
    const bool started = local.start(family);
    local.showPrompt = {};
    if (!started) {
        if (!port_.isOpen()) {
            context_.err << ws.tr("Port:") << shownName_ << ws.tr(" niedostępny lub już w użyciu!") << '\n';
        } else if (const auto message = ws.takePendingMessage()) {
            context_.err << message->text << '\n';
        }
        return false;
    }
    // The header, the start frame and its reply; the speed search runs meanwhile.
    const bool settled = runEventsUntil(
        [&] {
            const TransferState state = ws.transferState();
            return state != TransferState::AwaitPanelSession && state != TransferState::Modem;
        },
        limitSeconds * 1000);
    if (settled && ws.transferState() == TransferState::ModemReady) {
        // The notice of the open session is not the command's outcome.
        ws.takePendingMessage();
        return true;
    }
    std::string reason = ws.pendingError();
    if (!settled) {
        local.abort();
        reason = "panlink-cli: no panel answered on " + shownName_ + " within " +
                 std::to_string(limitSeconds) + " s";
    }
    if (reason.empty())
        reason = lastLine();
    for (char& c : reason) {
        if (c == '\r')
            c = '\n';
    }
    context_.err << reason << '\n';
    return false;
}

bool ModemLink::endSession() {
    if (context_.ws.modemOverRs) {
        session_.endCommunication();
        runEventsUntil([&] { return !port_.framePending(); }, 3000);
        // The panel's confirmation is taken off the cable here rather than left for the next command.
        runEventsUntil([] { return false; }, 300);
        return true;
    }
    session_.pressClose();
    const bool ended = runEventsUntil(
        [&] { return session_.phase() == ModemPhase::Idle && !session_.disconnectPending(); }, 30'000);
    if (!ended) {
        // A second press forces the hang-up.
        session_.pressClose();
    }
    close();
    if (!ended)
        context_.err << "panlink-cli: the panel did not confirm the disconnect\n";
    return ended;
}

void ModemLink::close() {
    session_.closeWindow();
    runEventsUntil([&] { return !port_.isOpen(); }, 2000);
}

std::optional<DeviceLine> takeDeviceLine(Context& context, std::vector<std::string>& args) {
    DeviceLine line;
    std::string value;
    const bool direct = takeOption(args, "port", line.port);
    std::string modemPort;
    bool modem = takeOption(args, "modem", modemPort);
    if (!direct && !modem && context.options.modem) {
        // The global --modem names the modem port of every command.
        modemPort = *context.options.modem;
        modem = true;
    }
    if (direct == modem || (direct && line.port.empty()) || (modem && modemPort.empty()))
        return std::nullopt;
    if (takeOption(args, "timeout", value)) {
        const auto seconds = parseNumber(value);
        if (!seconds || *seconds < 1)
            return std::nullopt;
        line.limitSeconds = *seconds;
    }
    line.anyFile = takeFlag(args, "any-file");
    const bool yes = takeFlag(args, "yes");
    const bool no = takeFlag(args, "no");
    if (yes && no)
        return std::nullopt;
    if (yes || no)
        context.ui.yes = yes;
    if (direct) {
        line.kind = DeviceLine::Kind::Direct;
        if (takeOption(args, "local", value)) {
            if (value != "mira" && value != "vela")
                return std::nullopt;
            line.kind = DeviceLine::Kind::Local;
            line.local = value == "mira" ? LocalStart::Family::Mira : LocalStart::Family::Vela;
        }
        return line;
    }
    line.kind = DeviceLine::Kind::Modem;
    ModemCall& call = line.modem;
    call.port = modemPort;
    call.limitSeconds = line.limitSeconds;
    if (takeOption(args, "modem-type", value)) {
        call.type = value;
    } else if (context.options.modemType) {
        call.type = context.options.modemType;
    }
    std::string number;
    const bool dialling = takeOption(args, "dial", number);
    call.answer = takeFlag(args, "answer");
    if (dialling == call.answer || (dialling && number.empty()))
        return std::nullopt;
    if (dialling)
        call.dial = number;
    return line;
}

bool ModemLink::runTransfer(const std::function<SessionTransfers::Refusal(SessionTransfers&)>& start,
                            int limitSeconds) {
    switch (start(transfers_)) {
        case SessionTransfers::Refusal::None:
            break;
        case SessionTransfers::Refusal::NotTarnMira:
            context_.err
                << "panlink-cli: this transfer over a session serves Tarn and Mira panels; the panel is of "
                   "kind "
                << kindHex(context_.ws.deviceKind) << '\n';
            return false;
        default:
            context_.err << "panlink-cli: the transfer could not start\n";
            return false;
    }
    waitForTransfer(
        context_, [&] { return transfers_.busy(); }, [&] { transfers_.cancel(); }, limitSeconds);
    return transfers_.lastCompleted();
}

bool ModemLink::runTransfer(Operation operation, int limitSeconds) {
    if (!isVela(context_.ws.deviceKind)) {
        return runTransfer(
            [operation](SessionTransfers& t) {
                switch (operation) {
                    case Operation::Read:
                        return t.read();
                    case Operation::Write:
                        return t.write();
                    case Operation::ReadEvents:
                        break;
                    case Operation::EraseVelaEvents:
                        return SessionTransfers::Refusal::NotTarnMira;
                }
                return t.readEvents();
            },
            limitSeconds);
    }
    VelaBlockTransfer& vela = context_.engine.velaTransfer();
    bool completed = false;
    vela.completed = [&completed] { completed = true; };
    VelaBlockTransfer::Refusal refusal = VelaBlockTransfer::Refusal::None;
    switch (operation) {
        case Operation::Read:
            refusal = vela.startRead();
            break;
        case Operation::Write:
            refusal = vela.startWrite();
            break;
        case Operation::ReadEvents:
            refusal = vela.startEventRead();
            break;
        case Operation::EraseVelaEvents:
            refusal = vela.startEventErasure();
            break;
    }
    if (refusal != VelaBlockTransfer::Refusal::None) {
        vela.completed = {};
        context_.err << "panlink-cli: the transfer could not start\n";
        return false;
    }
    // A write asked about (nothing changed, or no read before it) may end without a transfer.
    const auto busy = [&] {
        const TransferState state = context_.ws.transferState();
        return !completed && (state == TransferState::ModemRead || state == TransferState::ModemWrite);
    };
    const bool ended = runEventsUntil([&] { return !busy(); }, limitSeconds * 1000);
    if (!ended) {
        vela.cancel();
        context_.err << "panlink-cli: no end of the transfer after " << limitSeconds << " s; cancelled\n";
    }
    vela.completed = {};
    return completed;
}

namespace {

bool transferOverSession(Context& context, const DeviceLine& line,
                         const std::function<bool(ModemLink&)>& transfer) {
    // The panel is matched against the data files of the folder when the open data is not its own. A file
    // named on the command line is the one to work with: another panel's file is taken only with --any-file.
    // Without a named file (a read into a new one) the panel's own file lends its passwords.
    prepareDataFileChoice(context, line);
    ModemLink link(context, line.kind == DeviceLine::Kind::Local ? line.port : line.modem.port);
    const bool connected = line.kind == DeviceLine::Kind::Local
                               ? link.connectLocal(line.local, line.limitSeconds)
                               : link.connect(line.modem);
    reportDataFileChoice(context, connected);
    if (!connected)
        return false;
    const bool done = transfer(link);
    // The result of the transfer is kept for the exit status; the disconnect's own messages are not.
    const auto message = context.ws.takePendingMessage();
    link.endSession();
    context.ws.takePendingMessage();
    if (message) {
        if (message->kind == MessageKind::Information) {
            context.ws.setPendingInfo(message->text);
        } else {
            context.ws.setPendingError(message->text);
        }
    }
    return done;
}

}  // namespace

void prepareDataFileChoice(Context& context, const DeviceLine& line) {
    if (line.anyFile || !line.namedFileExists) {
        context.ui.choice = 0;
    } else {
        context.ui.choice.reset();
    }
    context.ui.lastChoiceItems.clear();
    context.ui.lastChosen.reset();
}

void reportDataFileChoice(Context& context, bool connected) {
    if (!connected && !context.ui.lastChoiceItems.empty() && !context.ui.lastChosen) {
        context.err << "panlink-cli: the panel is not the one of the named data file; its data file in the "
                       "folder is "
                    << context.ui.lastChoiceItems.front() << " (--any-file works with it)\n";
    }
    if (connected && context.ui.lastChosen)
        context.err << "panlink-cli: working with the panel's data file " << *context.ui.lastChosen << '\n';
}

std::optional<std::filesystem::path> swappedDataFile(Context& context, const std::filesystem::path& named) {
    if (!context.ui.lastChosen)
        return std::nullopt;
    const std::filesystem::path used = context.ws.dataFolder / pathFromText(context.ws.currentFileName);
    std::error_code error;
    if (std::filesystem::equivalent(used, named, error))
        return std::nullopt;
    return used;
}

// Reaches the panel, runs the transfer inside the session and ends the session. True when the transfer
// completed; the session is ended either way.
bool transferOverSession(Context& context, const DeviceLine& line,
                         const std::function<SessionTransfers::Refusal(SessionTransfers&)>& start) {
    return transferOverSession(context, line,
                               [&](ModemLink& link) { return link.runTransfer(start, line.limitSeconds); });
}

bool transferOverSession(Context& context, const DeviceLine& line, ModemLink::Operation operation) {
    return transferOverSession(
        context, line, [&](ModemLink& link) { return link.runTransfer(operation, line.limitSeconds); });
}

}  // namespace panlink::cli
