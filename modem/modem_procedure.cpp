// The modem connection procedure: the AT initialisation, rings and answering, single and double calls, the
// dial-to-CONNECT sequence, the one-second tick and the buttons of the modem window.

#include <algorithm>
#include <cstdio>

#include "core/definitions.h"
#include "modem/modem_session.h"

namespace panlink {

namespace {

constexpr Millis kInitSettle{300};
constexpr Millis kInitAnswer{10000};
constexpr Millis kRingGap{7000};
constexpr Millis kAutoAnswer{40000};
constexpr Millis kHandAnswer{30000};
constexpr Millis kDialling{250000};
constexpr Millis kAfterDial{2500000};
constexpr Millis kAwaitHeader{40000};
constexpr Millis kDialAnswerDelay{50};
constexpr int kRedialPause = 8;
// ATDR after a refused ATA, at most this often in one call.
constexpr int kOriginateRepeats = 2;

// How often the pending bytes hold a word.
int countOf(const RingBuffer& ring, std::string_view word) {
    std::string pending;
    for (std::size_t i = 0; i < ring.available(); ++i)
        pending += static_cast<char>(ring.at(i));
    int count = 0;
    for (std::size_t at = pending.find(word); at != std::string::npos;
         at = pending.find(word, at + word.size()))
        ++count;
    return count;
}

}  // namespace

std::string phaseStatusText(ModemPhase phase, const std::function<std::string(std::string_view)>& translate) {
    const auto text = [&](std::string_view fixed) {
        return translate ? translate(fixed) : std::string(fixed);
    };
    switch (phase) {
        case ModemPhase::Init:
            return text("Modem w trakcie inicjowania");
        case ModemPhase::Ringing:
            return text("Modem odbiera sygn. dzwonka");
        case ModemPhase::AwaitHeader:
            return text("Modem w trakcie łączenia z Orin");
        case ModemPhase::AwaitStart:
            return text("Modem w odebrał zgłoszenie Orin");
        case ModemPhase::SendingStart:
            return text("Modem wysyła \"start\"");
        case ModemPhase::SendingStop:
            return text("Modem wysyła \"stop\"");
        case ModemPhase::Idle:
            return text("Modem czeka na telefon z Orin");
        case ModemPhase::CallSetup:
            return text("Modem telefonuje/odbiera telefon");
        case ModemPhase::Connected:
            return text("Modem połączony z Orin");
        case ModemPhase::DoubleCall:
            return text("Modem realizuje podwójne wywołanie");
        case ModemPhase::RedialPause:
            return text("Pauza przed ponownym telefonowaniem");
        case ModemPhase::Redialling:
            return text("Ponowne telefonowanie do Orin");
        case ModemPhase::Dialling:
            break;
    }
    return text("Błąd - kod: ") + std::to_string(static_cast<int>(phase));
}

ModemSession::ModemSession(Workspace& workspace, TSerialPort& port, Scheduler& scheduler)
    : ws_(workspace), port_(port), clock_(scheduler) {
    view_.onLine = [this](const std::string& line) {
        if (onMemoLine)
            onMemoLine(line);
    };
    view_.changed = [this] { ws_.ui().refresh(View::Modem); };
    attach();
    port_.addLinkLostHandler([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired())
            modemLost();
    });
}

void ModemSession::attach() {
    port_.setReceiver(Receiver::ModemInit, [this](RingBuffer& ring) { initReceive(ring); });
    port_.setReceiver(Receiver::ModemWaiting, [this](RingBuffer& ring) { callControl(ring); });
    port_.setReceiver(Receiver::SessionTarnMira, [this](RingBuffer& ring) { session_.sessionTarnMira(ring); });
    port_.setReceiver(Receiver::SessionVela, [this](RingBuffer& ring) { session_.sessionVela(ring); });
    port_.setReceiver(Receiver::PanelHeader, [this](RingBuffer& ring) {
        phase_ = ModemPhase::AwaitHeader;
        session_.headerCheck(ring);
    });
    port_.setRetry(TransferState::Modem, [this] { timeoutStep(); });
    port_.hooks.repeatPendingDisconnect = [this] { return session_.repeatDisconnect(); };
    port_.hooks.clearSessionError = [this] { session_.lastErrorCode_ = 0; };
    port_.hooks.gaveUp = [this](TransferState state) { session_.transferGaveUp(state); };
    port_.onCarrierLost = [this](TSerialPort::CarrierLoss how) { session_.carrierLost(how); };
    // Opening a Vela file whose version needs another key row ends an open session first.
    ws_.endSession = [this] {
        if (sessionOpen())
            session_.sendDisconnect();
    };
}

ModemSession::~ModemSession() {
    for (TimerId id : {tickTimer_, answerStep_}) {
        if (id != 0)
            clock_.cancel(id);
    }
    port_.setReceiver(Receiver::ModemInit, {});
    port_.setReceiver(Receiver::ModemWaiting, {});
    port_.setReceiver(Receiver::SessionTarnMira, {});
    port_.setReceiver(Receiver::SessionVela, {});
    port_.setReceiver(Receiver::PanelHeader, {});
    port_.setRetry(TransferState::Modem, {});
    port_.hooks.repeatPendingDisconnect = {};
    port_.hooks.clearSessionError = {};
    port_.hooks.gaveUp = {};
    port_.onCarrierLost = {};
    ws_.endSession = {};
}

// --- Output helpers.

std::string ModemSession::titleLine() const {
    if (!profile_)
        return tr("MODEM: ");
    return tr("MODEM: ") + profile_->modemName.text() + tr(" na ") + profile_->port.portName.text();
}

void ModemSession::restartTimer(Millis interval) {
    ResponseTimer& timer = port_.responseTimer();
    timer.setInterval(interval);
    timer.clearCount();
    timer.start();
}

void ModemSession::stopTimer() {
    port_.responseTimer().clearCount();
    port_.responseTimer().stop();
}

void ModemSession::send(std::string_view text) {
    port_.send(text);
}

void ModemSession::send(const std::vector<uint8_t>& frame) {
    port_.send(std::span<const uint8_t>(frame));
}

// The modem's hang-up, only where there is a modem: over the direct cable the panel's service port must not
// hear modem commands.
void ModemSession::hangUpLine(std::function<void()> done) {
    if (ws_.modemOverRs || port_.openRole() != PortRole::Modem) {
        if (done)
            done();
        return;
    }
    port_.hangUp(std::move(done));
}

// --- A. Initialisation.

void ModemSession::start(LinkSettings& profile, bool test) {
    // Another procedure on the same port (the modem test) may have taken the port's handlers meanwhile.
    attach();
    profile_ = &profile;
    test_ = test;
    ws_.modemOverRs = false;
    ws_.setTransferState(TransferState::Modem);
    showWindow();
    initStep_ = 0;
    initStep0();
}

void ModemSession::showWindow() {
    if (ws_.modemOverRs)
        return;
    if (!view_.visible) {
        view_.visible = true;
        view_.trayIcon = true;
        ws_.markWindowOpen(Window::Modem);
        if (tickTimer_ == 0)
            scheduleTick();
        view_.announce();
    }
}

void ModemSession::initStep0() {
    stopTimer();
    ws_.setTransferState(TransferState::Modem);
    ws_.sessionMode = SessionMode::Initialising;
    phase_ = ModemPhase::Init;
    view_.buttons = ModemButtons{};
    view_.caption = tr("Inicjowanie modemu");
    view_.clear();
    view_.addLine(profile_->resetCommand.text());
    // The settling time counts from the end of the hang-up: the modem's answer to "ATH" arrives during the
    // hang-up and is discarded with the rest by step 1, so that step 2 only ever sees the reset's own OK.
    initHangUpOver_ = false;
    port_.hangUp([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired() || ws_.sessionMode != SessionMode::Initialising || initStep_ != 0)
            return;
        initHangUpOver_ = true;
        restartTimer(kInitSettle);
    });
}

void ModemSession::initStep1() {
    stopTimer();
    restartTimer(kInitAnswer);
    port_.ring().discard();
    send(profile_->resetCommand.text() + "\r");
    initStep_ = 2;
}

void ModemSession::initReceive(RingBuffer& ring) {
    if (initStep_ <= 0)
        return;
    if (ws_.transferState() != TransferState::Modem) {
        initFailed();
        return;
    }
    const char* failure = initStep_ == 2 ? "\r\nERROR" : "\r\nERRO";
    const bool ok = ring.findOffset("\r\nOK\r\n") >= 0 && ring.available() > 5;
    if (!ok) {
        if (initStep_ >= 2 && ring.findOffset(failure) >= 0) {
            ws_.setTransferState(TransferState::Idle);
            initFailed();
        }
        return;
    }
    std::string command;
    switch (initStep_) {
        case 2: {
            command = std::string(profile_->dialToneCheck ? "ATX4" : "ATX0") + "M" +
                      std::to_string(profile_->speakerMode) + "L" + std::to_string(profile_->speakerVolume);
            break;
        }
        case 3:
            command = "AT" + profile_->init1.text();
            break;
        case 4:
            command = "AT" + profile_->init2.text();
            break;
        case 5: {
            ring.discard();
            view_.addLine(tr("*** MODEM ZAINICJOWANY ***"));
            view_.caption = tr("Modem gotowy");
            ws_.sessionMode = SessionMode::Ready;
            phase_ = ModemPhase::Idle;
            stopTimer();
            if (test_) {
                view_.buttons.minimise = false;
                view_.buttons.close = false;
                view_.buttons.ok = true;
            } else {
                view_.buttons.minimise = true;
                view_.buttons.call = true;
                instructions();
            }
            ws_.setTransferState(TransferState::Modem);
            view_.announce();
            return;
        }
        default:
            return;
    }
    view_.addLine("OK");
    ring.discard();
    view_.addLine(command);
    send(command + "\r");
    ++initStep_;
}

void ModemSession::initFailed() {
    view_.addLine("ERROR");
    view_.addLine(tr("*** BŁĘDNE POLECENIE ***"));
    view_.buttons.closeCaption = "&Zamknij";
    stopTimer();
    view_.announce();
}

// --- B. Rings, C. answering, F. dialling and CONNECT.

void ModemSession::callControl(RingBuffer& ring) {
    if (phase_ == ModemPhase::AwaitHeader) {
        session_.headerCheck(ring);
        return;
    }
    if (handleRing(ring))
        return;

    if (phase_ == ModemPhase::Dialling && ring.findOffset("\r\nOK\r\n") >= 0) {
        // The computer's modem answers on the line it has dialled, so that the panel originates the carrier.
        if (answerStep_ != 0)
            clock_.cancel(answerStep_);
        answerStep_ = clock_.runAfter(kDialAnswerDelay, [this] {
            answerStep_ = 0;
            send("ATA\r");
        });
        view_.addLine(tr("Wybrano numer"));
        phase_ = ModemPhase::CallSetup;
        originateRepeats_ = 0;
        restartTimer(kAfterDial);
        ring.discard();
        return;
    }
    if (phase_ == ModemPhase::CallSetup && ring.findOffset("\r\nERROR") >= 0) {
        ring.discard();
        // A modem that refuses ATA and ATDR alike gets a few tries, not a call that never ends.
        if (originateRepeats_ >= kOriginateRepeats) {
            view_.addLine("ERROR");
            view_.addLine(tr("*** BŁĘDNE POLECENIE ***"));
            stopTimer();
            hangUpLine();
            view_.addLine(tr("Rozłączono."));
            backToIdle();
            return;
        }
        ++originateRepeats_;
        send("ATDR\r");
        restartTimer(kAfterDial);
        return;
    }
    const int connect = ring.findOffset("CONNECT");
    if (connect >= 0) {
        suspendedAt_.reset();
        ring.skip(static_cast<std::size_t>(connect));
        ws_.trace("RX CONNECT");
        const int end = ring.findOffset("\r");
        if (end < 0)
            return;  // the line end comes with a later receive
        stopTimer();
        view_.addLine(tr("Odebrano sygnał z centrali."));
        std::string line;
        for (int i = 0; i < end; ++i)
            line += static_cast<char>(ring.at(static_cast<std::size_t>(i)));
        view_.addLine("(" + line + ")");
        ring.skip(static_cast<std::size_t>(end) + 1);
        if (option_ == ConnectOption::MiraWithoutKeypad) {
            view_.addLine(tr("Zdejmij zworkę z kołków RESET."));
            ws_.ui().playSound(Sound::Ding);
        }
        phase_ = ModemPhase::AwaitHeader;
        session_.disconnectPending_ = false;
        ws_.readFromPanel = false;
        restartTimer(kAwaitHeader);
        if (ring.available() > 0)
            session_.headerCheck(ring);
        return;
    }
    // The panel ended the call while nothing was open.
    const int ok = ring.findOffset(std::string_view("\x01OK", 3));
    if (ok >= 0 && ring.available() >= static_cast<std::size_t>(ok) + kTarnMiraReplySize &&
        !isVela(ws_.deviceKind)) {
        std::array<uint8_t, kTarnMiraReplySize> frame{};
        for (std::size_t i = 0; i < frame.size(); ++i)
            frame[i] = ring.at(static_cast<std::size_t>(ok) + i);
        if (decodeTarnMiraReply(frame).command() == command::Disconnect) {
            ring.skip(static_cast<std::size_t>(ok));
            session_.endConfirmed(false);
        }
    }
}

bool ModemSession::handleRing(RingBuffer& ring) {
    const int ringAt = ring.findOffset("RING");
    if (ringAt < 0)
        return false;
    switch (phase_) {
        case ModemPhase::Dialling:
        case ModemPhase::CallSetup:
        case ModemPhase::DoubleCall:
        case ModemPhase::RedialPause:
        case ModemPhase::Redialling:
            // The computer is calling itself: a ring now is not a panel calling in.
            ring.skip(static_cast<std::size_t>(ringAt) + 4);
            return true;
        default:
            break;
    }
    // The rings stay in the ring until the call is answered: each one is taken once, not again with every
    // byte that follows it.
    const int rings = countOf(ring, "RING");
    if (phase_ == ModemPhase::Ringing && rings <= ringsSeen_)
        return true;
    ringsSeen_ = rings;
    if (!view_.visible)
        restore();
    view_.clear();
    view_.addLine(tr("Odebrano sygnał dzwonka..."));
    phase_ = ModemPhase::Ringing;
    ws_.ui().playSound(Sound::Ring);
    view_.buttons.closeCaption = "&Przerwij";
    view_.buttons.call = false;
    restartTimer(kRingGap);
    if (profile_ && profile_->autoAnswer == 1) {
        std::string pattern;
        for (int i = 0; i < profile_->ringCount && pattern.size() < 255; ++i)
            pattern += "\r\nRING\r\n";
        if (pattern.size() > 255)
            pattern.resize(255);
        if (pattern.empty() || ring.findOffset(pattern) >= 0) {
            stopTimer();
            send("ATA\r");
            view_.addLine(tr("Odebranie telefonu..."));
            phase_ = ModemPhase::CallSetup;
            originateRepeats_ = 0;
            ringsSeen_ = 0;
            answeredCall_ = true;
            restartTimer(kAutoAnswer);
            ring.discard();
        }
    } else {
        view_.buttons.answer = true;
    }
    view_.announce();
    return true;
}

void ModemSession::pressAnswer() {
    port_.ring().discard();
    ringsSeen_ = 0;
    stopTimer();
    phase_ = ModemPhase::CallSetup;
    originateRepeats_ = 0;
    answeredCall_ = true;
    send("ATA\r");
    const bool mira = isMira(ws_.deviceKind);
    switch (option_) {
        case ConnectOption::Remote:
            view_.addLine(tr("Odebranie telefonu..."));
            break;
        case ConnectOption::Local:
            view_.clear();
            view_.addLine(tr("Uruchomienie modemu..."));
            view_.addLine(" ");
            view_.addLine(" ");
            view_.addLine(tr("Po usłyszeniu sygnału modemu wybierz w centrali funkcję serwisową") +
                    (mira ? " 112" : " 77"));
            break;
        case ConnectOption::MiraWithoutKeypad:
            view_.clear();
            view_.addLine(tr("Uruchomienie modemu..."));
            view_.addLine(" ");
            view_.addLine(tr("Po usłyszeniu sygnału modemu załącz zasilanie centrali alarmowej."));
            view_.addLine(" ");
            break;
    }
    restartTimer(kHandAnswer);
    view_.buttons.answer = false;
    view_.buttons.call = false;
    view_.buttons.closeCaption = "Ro&złącz";
    view_.announce();
}

// --- D. Calling.

std::string ModemSession::convertedNumber() const {
    std::string number;
    for (char c : ws_.dialNumber) {
        if ((c >= '0' && c <= '9') || c == ',' || c == 'W') {
            number += c;
        } else if (c == 'D') {
            number += 'W';
        } else if (c == 'E') {
            number += ',';
        } else if (c == 'F') {
            number += ",,,";
        }
    }
    return number;
}

bool ModemSession::doubleCallAllowed() const {
    const bool vela = isVela(ws_.deviceKind);
    const uint16_t offset = ws_.definitions.offset(vela ? "iOpcjeT1" : "ee_swtch2");
    if (offset == kAbsentOffset || offset >= kImageSize)
        return false;
    return (ws_.workImage.at(offset) & (vela ? 0x02 : 0x01)) != 0;
}

uint8_t ModemSession::ringsBeforeAnswer() const {
    const uint16_t offset = ws_.definitions.offset(isVela(ws_.deviceKind) ? "IleDzwonk" : "ee_ilrng");
    if (offset == kAbsentOffset || offset >= kImageSize)
        return 0;
    return ws_.workImage.at(offset);
}

void ModemSession::pressCall() {
    if (option_ != ConnectOption::Remote && !isTarn(ws_.deviceKind)) {
        pressAnswer();
        return;
    }
    session_.disconnectPending_ = false;
    if (ws_.dialNumber.empty()) {
        ws_.ui().playSound(Sound::Ding);
        if (!askDialNumber)
            return;
        // Only the digits (and E, F) of the answer are dialled; with none, the number is asked for again.
        // The modem may have moved on while the question was shown: the call checks its state anew.
        askDialNumber([this](std::optional<std::string> typed) {
            if (!typed)
                return;
            for (char c : *typed) {
                if ((c >= '0' && c <= '9') || c == 'E' || c == 'F')
                    ws_.dialNumber += c;
            }
            pressCall();
        });
        return;
    }
    const bool callable =
        phase_ == ModemPhase::Idle || phase_ == ModemPhase::DoubleCall || phase_ == ModemPhase::Redialling;
    if (ws_.transferState() != TransferState::Modem || ws_.sessionMode != SessionMode::Ready) {
        ws_.ui().showMessage(MessageKind::Warning, tr("Modem nie gotowy."));
        return;
    }
    if (!callable) {
        ws_.ui().showMessage(MessageKind::Warning,
                             phaseStatusText(phase_, [this](std::string_view text) { return tr(text); }));
        return;
    }
    const std::string number = convertedNumber();
    const bool tone = profile_ && profile_->toneDialling == 1;
    if (phase_ != ModemPhase::Redialling && doubleCallAllowed()) {
        port_.ring().discard();
        phase_ = ModemPhase::DoubleCall;
        stopTimer();
        // M2 keeps the speaker on so that the user hears the rings before ending the first call.
        send(std::string("ATM2") + (tone ? "DT" : "DP") + number + "\r");
        view_.clear();
        view_.addLine(tr("TELEFONUJE DO: ") + ws_.dialNumber);
        view_.addLine(tr("Po ") + std::to_string(ringsBeforeAnswer()) +
                tr(" dzwonkach naciśnij \"Rozłącz\" lub spację"));
        restartTimer(kDialling);
        view_.buttons.call = false;
        view_.buttons.closeCaption = "Ro&złącz";
        view_.announce();
        return;
    }
    singleCall(number);
}

void ModemSession::singleCall(const std::string& number) {
    const bool tone = profile_ && profile_->toneDialling == 1;
    port_.ring().discard();
    phase_ = ModemPhase::Dialling;
    stopTimer();
    // The semicolon returns the modem to command mode once the number is dialled.
    send("ATM" + std::to_string(profile_ ? profile_->speakerMode : 1) + (tone ? "DT" : "DP") + number +
         ";\r");
    view_.clear();
    view_.addLine(tr("ŁĄCZENIE Z NUMEREM: ") + ws_.dialNumber);
    answeredCall_ = false;
    restartTimer(kDialling);
    view_.buttons.call = false;
    view_.buttons.closeCaption = "Ro&złącz";
    view_.announce();
}

// --- E. The second call of a double call.

void ModemSession::pressKey() {
    if (phase_ != ModemPhase::DoubleCall)
        return;
    hangUpLine();
    view_.clear();
    view_.addLine(tr("Rozłączenie."));
    pauseCounter_ = kRedialPause;
    view_.addLine(tr("Pauza: ") + std::to_string(pauseCounter_) + tr(" sek."));
    phase_ = ModemPhase::RedialPause;
    view_.buttons.closeCaption = "&Zamknij";
    view_.announce();
}

// --- G. Timeouts.

void ModemSession::timeoutStep() {
    ws_.trace("MODEM Time Out");
    stopTimer();
    if (ws_.sessionMode == SessionMode::Initialising) {
        if (initStep_ == 0) {
            // The hang-up's own write restarts the timer; the settling time has not begun yet.
            if (!initHangUpOver_)
                return;
            initStep_ = 1;
            initStep1();
            return;
        }
        view_.addLine(tr("*** MODEM NIE ODPOWIADA ***"));
        // Nothing more may count as the missing answer: the hang-up's own OK arrives after this.
        initStep_ = 0;
        ws_.setTransferState(TransferState::Idle);
        port_.hangUpAndClose();
        view_.buttons.closeCaption = "&Zamknij";
        view_.announce();
        return;
    }
    switch (phase_) {
        case ModemPhase::Ringing:
            port_.ring().discard();
            ringsSeen_ = 0;
            view_.clear();
            hangUpLine();
            phase_ = ModemPhase::Idle;
            view_.buttons.answer = false;
            view_.buttons.call = true;
            view_.buttons.closeCaption = "&Zamknij";
            if (view_.visible)
                minimise();
            view_.announce();
            return;
        case ModemPhase::AwaitHeader:
            port_.ring().discard();
            view_.addLine(tr("BRAK ZGŁOSZENIA CENTRALI"));
            hangUpLine();
            view_.addLine(tr("Rozłączono."));
            backToIdle();
            return;
        case ModemPhase::AwaitStart:
            session_.startTimeout();
            return;
        case ModemPhase::CallSetup:
        // A dial that the modem never completed, and a first call nobody ended, have their time limit too.
        case ModemPhase::Dialling:
        case ModemPhase::DoubleCall:
            port_.ring().discard();
            view_.addLine(tr("BRAK SYGNAŁÓW CENTRALI"));
            hangUpLine();
            view_.addLine(tr("Rozłączono."));
            backToIdle();
            return;
        default:
            return;
    }
}

void ModemSession::timeoutNow() {
    // As if the response timer had run out: the state's own retry, counted, in every state (a transfer's
    // request, the on-line cycle's next poll, the procedure's step), without clearing the last error code.
    port_.timeoutNow();
}

void ModemSession::backToIdle() {
    ringsSeen_ = 0;
    view_.caption = tr("Modem gotowy");
    view_.buttons.closeCaption = "&Zamknij";
    view_.buttons.suspend = false;
    view_.buttons.answer = false;
    phase_ = ModemPhase::Idle;
    ws_.sessionMode = SessionMode::Ready;
    ws_.setTransferState(TransferState::Modem);
    view_.buttons.call = true;
    view_.announce();
}

// --- H. Buttons.

void ModemSession::forceHangUp() {
    session_.disconnectPending_ = false;
    session_.disconnectRepeats_ = 0;
    port_.ring().discard();
    hangUpLine();
    view_.addLine(tr("Rozłączono."));
    stopTimer();
    backToIdle();
    // Over the cable there is no call to wait in: the line is at rest.
    if (ws_.modemOverRs) {
        ws_.modemOverRs = false;
        ws_.setTransferState(TransferState::Idle);
    }
}

// The modem went away with its port, and the link is ending whatever was under way. Nothing of the call or
// the session can go on; the window stays with its log until the user closes it.
void ModemSession::modemLost() {
    // Called before the link sets `stop_`: the state still says whether the modem procedure or a session
    // over the cable had the port.
    const TransferState state = ws_.transferState();
    if (!isModemState(state) && state != TransferState::AwaitPanelSession)
        return;
    session_.stopKeepalive();
    if (answerStep_ != 0)
        clock_.cancel(answerStep_);
    answerStep_ = 0;
    session_.disconnectPending_ = false;
    connectedSince_.reset();
    initStep_ = 0;
    phase_ = ModemPhase::Init;
    ws_.sessionMode = SessionMode::None;
    ws_.sessionFlag = false;
    view_.buttons = ModemButtons{};
    view_.buttons.closeCaption = "&Zamknij";
    view_.announce();
}

}  // namespace panlink
