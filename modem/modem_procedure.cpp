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
constexpr Millis kSuspensionLength{4LL * 3600 * 1000};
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

std::string clockText(Millis elapsed) {
    long long seconds = elapsed.count() / 1000;
    if (seconds < 0)
        seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60,
                  seconds % 60);
    return text;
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
    attach();
    port_.addLinkLostHandler([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired())
            modemLost();
    });
}

void ModemSession::attach() {
    port_.setReceiver(Receiver::ModemInit, [this](RingBuffer& ring) { initReceive(ring); });
    port_.setReceiver(Receiver::ModemWaiting, [this](RingBuffer& ring) { callControl(ring); });
    port_.setReceiver(Receiver::SessionTarnMira, [this](RingBuffer& ring) { sessionTarnMira(ring); });
    port_.setReceiver(Receiver::SessionVela, [this](RingBuffer& ring) { sessionVela(ring); });
    port_.setReceiver(Receiver::PanelHeader, [this](RingBuffer& ring) {
        phase_ = ModemPhase::AwaitHeader;
        headerCheck(ring);
    });
    port_.setRetry(TransferState::Modem, [this] { timeoutStep(); });
    port_.hooks.repeatPendingDisconnect = [this] { return repeatDisconnect(); };
    port_.hooks.clearSessionError = [this] { lastErrorCode_ = 0; };
    port_.hooks.gaveUp = [this](TransferState state) { transferGaveUp(state); };
    port_.onCarrierLost = [this](TSerialPort::CarrierLoss how) { carrierLost(how); };
    // Opening a Vela file whose version needs another key row ends an open session first.
    ws_.endSession = [this] {
        if (sessionOpen())
            sendDisconnect();
    };
}

ModemSession::~ModemSession() {
    for (TimerId id : {tickTimer_, keepaliveTimer_, answerStep_}) {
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

void ModemSession::addMemo(std::string line) {
    memo_.push_back(std::move(line));
    if (onMemoLine)
        onMemoLine(memo_.back());
    changed();
}

void ModemSession::clearMemo() {
    memo_.clear();
    changed();
}

void ModemSession::replaceLastMemo(std::string line) {
    if (memo_.empty()) {
        addMemo(std::move(line));
        return;
    }
    memo_.back() = std::move(line);
    if (onMemoLine)
        onMemoLine(memo_.back());
    changed();
}

void ModemSession::changed() {
    ws_.ui().refresh(View::Modem);
}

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
    if (!visible_) {
        visible_ = true;
        trayIcon_ = true;
        ws_.markWindowOpen(Window::Modem);
        if (tickTimer_ == 0)
            scheduleTick();
        changed();
    }
}

void ModemSession::initStep0() {
    stopTimer();
    ws_.setTransferState(TransferState::Modem);
    ws_.sessionMode = SessionMode::Initialising;
    phase_ = ModemPhase::Init;
    buttons_ = ModemButtons{};
    caption_ = tr("Inicjowanie modemu");
    clearMemo();
    addMemo(profile_->resetCommand.text());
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
            addMemo(tr("*** MODEM ZAINICJOWANY ***"));
            caption_ = tr("Modem gotowy");
            ws_.sessionMode = SessionMode::Ready;
            phase_ = ModemPhase::Idle;
            stopTimer();
            if (test_) {
                buttons_.minimise = false;
                buttons_.close = false;
                buttons_.ok = true;
            } else {
                buttons_.minimise = true;
                buttons_.call = true;
                instructions();
            }
            ws_.setTransferState(TransferState::Modem);
            changed();
            return;
        }
        default:
            return;
    }
    addMemo("OK");
    ring.discard();
    addMemo(command);
    send(command + "\r");
    ++initStep_;
}

void ModemSession::initFailed() {
    addMemo("ERROR");
    addMemo(tr("*** BŁĘDNE POLECENIE ***"));
    buttons_.closeCaption = "&Zamknij";
    stopTimer();
    changed();
}

// --- B. Rings, C. answering, F. dialling and CONNECT.

void ModemSession::callControl(RingBuffer& ring) {
    if (phase_ == ModemPhase::AwaitHeader) {
        headerCheck(ring);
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
        addMemo(tr("Wybrano numer"));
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
            addMemo("ERROR");
            addMemo(tr("*** BŁĘDNE POLECENIE ***"));
            stopTimer();
            hangUpLine();
            addMemo(tr("Rozłączono."));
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
        addMemo(tr("Odebrano sygnał z centrali."));
        std::string line;
        for (int i = 0; i < end; ++i)
            line += static_cast<char>(ring.at(static_cast<std::size_t>(i)));
        addMemo("(" + line + ")");
        ring.skip(static_cast<std::size_t>(end) + 1);
        if (option_ == ConnectOption::MiraWithoutKeypad) {
            addMemo(tr("Zdejmij zworkę z kołków RESET."));
            ws_.ui().playSound(Sound::Ding);
        }
        phase_ = ModemPhase::AwaitHeader;
        disconnectPending_ = false;
        ws_.readFromPanel = false;
        restartTimer(kAwaitHeader);
        if (ring.available() > 0)
            headerCheck(ring);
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
            endConfirmed(false);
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
    if (!visible_)
        restore();
    clearMemo();
    addMemo(tr("Odebrano sygnał dzwonka..."));
    phase_ = ModemPhase::Ringing;
    ws_.ui().playSound(Sound::Ring);
    buttons_.closeCaption = "&Przerwij";
    buttons_.call = false;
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
            addMemo(tr("Odebranie telefonu..."));
            phase_ = ModemPhase::CallSetup;
            originateRepeats_ = 0;
            ringsSeen_ = 0;
            answeredCall_ = true;
            restartTimer(kAutoAnswer);
            ring.discard();
        }
    } else {
        buttons_.answer = true;
    }
    changed();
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
            addMemo(tr("Odebranie telefonu..."));
            break;
        case ConnectOption::Local:
            clearMemo();
            addMemo(tr("Uruchomienie modemu..."));
            addMemo(" ");
            addMemo(" ");
            addMemo(tr("Po usłyszeniu sygnału modemu wybierz w centrali funkcję serwisową") +
                    (mira ? " 112" : " 77"));
            break;
        case ConnectOption::MiraWithoutKeypad:
            clearMemo();
            addMemo(tr("Uruchomienie modemu..."));
            addMemo(" ");
            addMemo(tr("Po usłyszeniu sygnału modemu załącz zasilanie centrali alarmowej."));
            addMemo(" ");
            break;
    }
    restartTimer(kHandAnswer);
    buttons_.answer = false;
    buttons_.call = false;
    buttons_.closeCaption = "Ro&złącz";
    changed();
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
    disconnectPending_ = false;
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
        clearMemo();
        addMemo(tr("TELEFONUJE DO: ") + ws_.dialNumber);
        addMemo(tr("Po ") + std::to_string(ringsBeforeAnswer()) +
                tr(" dzwonkach naciśnij \"Rozłącz\" lub spację"));
        restartTimer(kDialling);
        buttons_.call = false;
        buttons_.closeCaption = "Ro&złącz";
        changed();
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
    clearMemo();
    addMemo(tr("ŁĄCZENIE Z NUMEREM: ") + ws_.dialNumber);
    answeredCall_ = false;
    restartTimer(kDialling);
    buttons_.call = false;
    buttons_.closeCaption = "Ro&złącz";
    changed();
}

// --- E. The second call of a double call.

void ModemSession::pressKey() {
    if (phase_ != ModemPhase::DoubleCall)
        return;
    hangUpLine();
    clearMemo();
    addMemo(tr("Rozłączenie."));
    pauseCounter_ = kRedialPause;
    addMemo(tr("Pauza: ") + std::to_string(pauseCounter_) + tr(" sek."));
    phase_ = ModemPhase::RedialPause;
    buttons_.closeCaption = "&Zamknij";
    changed();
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
        addMemo(tr("*** MODEM NIE ODPOWIADA ***"));
        // Nothing more may count as the missing answer: the hang-up's own OK arrives after this.
        initStep_ = 0;
        ws_.setTransferState(TransferState::Idle);
        port_.hangUpAndClose();
        buttons_.closeCaption = "&Zamknij";
        changed();
        return;
    }
    switch (phase_) {
        case ModemPhase::Ringing:
            port_.ring().discard();
            ringsSeen_ = 0;
            clearMemo();
            hangUpLine();
            phase_ = ModemPhase::Idle;
            buttons_.answer = false;
            buttons_.call = true;
            buttons_.closeCaption = "&Zamknij";
            if (visible_)
                minimise();
            changed();
            return;
        case ModemPhase::AwaitHeader:
            port_.ring().discard();
            addMemo(tr("BRAK ZGŁOSZENIA CENTRALI"));
            hangUpLine();
            addMemo(tr("Rozłączono."));
            backToIdle();
            return;
        case ModemPhase::AwaitStart:
            startTimeout();
            return;
        case ModemPhase::CallSetup:
        // A dial that the modem never completed, and a first call nobody ended, have their time limit too.
        case ModemPhase::Dialling:
        case ModemPhase::DoubleCall:
            port_.ring().discard();
            addMemo(tr("BRAK SYGNAŁÓW CENTRALI"));
            hangUpLine();
            addMemo(tr("Rozłączono."));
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
    caption_ = tr("Modem gotowy");
    buttons_.closeCaption = "&Zamknij";
    buttons_.suspend = false;
    buttons_.answer = false;
    phase_ = ModemPhase::Idle;
    ws_.sessionMode = SessionMode::Ready;
    ws_.setTransferState(TransferState::Modem);
    buttons_.call = true;
    changed();
}

// --- H. Buttons.

void ModemSession::forceHangUp() {
    disconnectPending_ = false;
    disconnectRepeats_ = 0;
    port_.ring().discard();
    hangUpLine();
    addMemo(tr("Rozłączono."));
    stopTimer();
    backToIdle();
    // Over the cable there is no call to wait in: the line is at rest.
    if (ws_.modemOverRs) {
        ws_.modemOverRs = false;
        ws_.setTransferState(TransferState::Idle);
    }
}

void ModemSession::pressClose() {
    if (closeOnlineWindows)
        closeOnlineWindows();
    buttons_.suspend = false;
    // Before the modem is ready the button only closes the window, whatever an initialisation error left.
    if (ws_.sessionMode == SessionMode::Initialising || ws_.sessionMode == SessionMode::None) {
        closeWindow();
        return;
    }
    if (ws_.transferState() != TransferState::Modem) {
        sendDisconnect();
        return;
    }
    switch (phase_) {
        case ModemPhase::Ringing:
            port_.ring().discard();
            ringsSeen_ = 0;
            clearMemo();
            hangUpLine();
            buttons_.answer = false;
            phase_ = ModemPhase::Idle;
            ws_.sessionMode = SessionMode::Ready;
            stopTimer();
            buttons_.call = true;
            buttons_.closeCaption = "&Zamknij";
            changed();
            return;
        case ModemPhase::Idle:
            closeWindow();
            return;
        case ModemPhase::DoubleCall:
            pressKey();
            return;
        default:
            forceHangUp();
            return;
    }
}

void ModemSession::pressSuspend() {
    sendSuspend();
}

void ModemSession::minimise() {
    visible_ = false;
    changed();
}

void ModemSession::restore() {
    if (ws_.modemOverRs)
        return;
    visible_ = true;
    trayIcon_ = true;
    changed();
}

void ModemSession::endTest() {
    if (!test_)
        return;
    if (visible_ || trayIcon_ || port_.isOpen())
        closeWindow();
    profile_ = nullptr;
    test_ = false;
    changed();
}

void ModemSession::closeWindow() {
    if (ws_.modemOverRs)
        return;
    disconnectPending_ = false;
    connectedSince_.reset();
    port_.ring().discard();
    if (port_.isOpen())
        port_.hangUpAndClose();
    initStep_ = 0;
    caption_ = tr("Inicjowanie modemu");
    stopTimer();
    for (TimerId* id : {&tickTimer_, &keepaliveTimer_, &answerStep_}) {
        if (*id != 0)
            clock_.cancel(*id);
        *id = 0;
    }
    trayIcon_ = false;
    visible_ = false;
    ws_.markWindowClosed(Window::Modem);
    ws_.sessionMode = SessionMode::None;
    phase_ = ModemPhase::Init;
    ws_.sessionFlag = false;
    ws_.setTransferState(TransferState::Idle);
    changed();
}

// The modem went away with its port, and the link is ending whatever was under way. Nothing of the call or
// the session can go on; the window stays with its log until the user closes it.
void ModemSession::modemLost() {
    // Called before the link sets `stop_`: the state still says whether the modem procedure or a session
    // over the cable had the port.
    const TransferState state = ws_.transferState();
    if (!isModemState(state) && state != TransferState::AwaitPanelSession)
        return;
    for (TimerId* id : {&keepaliveTimer_, &answerStep_}) {
        if (*id != 0)
            clock_.cancel(*id);
        *id = 0;
    }
    disconnectPending_ = false;
    connectedSince_.reset();
    initStep_ = 0;
    phase_ = ModemPhase::Init;
    ws_.sessionMode = SessionMode::None;
    ws_.sessionFlag = false;
    buttons_ = ModemButtons{};
    buttons_.closeCaption = "&Zamknij";
    changed();
}

void ModemSession::setOption(ConnectOption option) {
    if (isTarn(ws_.deviceKind))
        option = ConnectOption::Remote;
    if (option == ConnectOption::MiraWithoutKeypad && !isMira(ws_.deviceKind))
        option = ConnectOption::Remote;
    option_ = option;
    instructions();
}

void ModemSession::instructions() {
    if (!buttons_.call || isTarn(ws_.deviceKind))
        return;
    clearMemo();
    switch (option_) {
        case ConnectOption::Remote:
            addMemo(" ");
            addMemo(tr("Aby zatelefonować do centrali naciśnij klawisz \"Połącz\"."));
            break;
        case ConnectOption::Local:
            addMemo(" ");
            addMemo("1) " +
                    tr("Połącz modem ze złączem telefonicznym centrali zgodnie z opisem w instrukcji."));
            addMemo(" ");
            addMemo("2) " + tr("Uruchom tryb serwisowy."));
            addMemo(" ");
            addMemo("3) " + tr("Naciśnij klawisz \"Połącz\"."));
            break;
        case ConnectOption::MiraWithoutKeypad:
            addMemo("1) " + tr("Wyłącz zasilanie sieciowe centrali."));
            addMemo("2) " + tr("Odłącz akumulator."));
            addMemo("3) " + tr("Załóż zworkę na kołki RESET"));
            addMemo("4) " +
                    tr("Połącz modem ze złączem telefonicznym centrali zgodnie z opisem w instrukcji."));
            addMemo("5) " + tr("Naciśnij klawisz \"Połącz\"."));
            break;
    }
}

// --- I. The one-second tick.

void ModemSession::scheduleTick() {
    tickTimer_ = clock_.runAfter(Millis(1000), [this] {
        tickTimer_ = 0;
        tick();
        if (visible_ || trayIcon_)
            scheduleTick();
    });
}

void ModemSession::tick() {
    const Millis now = clock_.now();
    if (connectedSince_ && caption_.find(tr("Połączenie")) != std::string::npos) {
        caption_ = tr("Połączenie") + ": " + clockText(now - *connectedSince_);
        changed();
    }
    if (suspendedAt_) {
        const Millis left = *suspendedAt_ + kSuspensionLength - now;
        if (left.count() <= 0) {
            suspendedAt_.reset();
        } else if (option_ == ConnectOption::Remote && ws_.transferState() == TransferState::Modem &&
                   ws_.sessionMode == SessionMode::Ready && phase_ == ModemPhase::Idle) {
            const std::string suspended = tr("Zawieszono połączenie.");
            const std::string line = suspended + "  " + tr("Czas") + ": " + clockText(left);
            if (!memo_.empty() && memo_.back().find(suspended) != std::string::npos) {
                replaceLastMemo(line);
            } else {
                addMemo(line);
            }
        }
    }
    if (phase_ == ModemPhase::RedialPause) {
        if (pauseCounter_ >= 1) {
            replaceLastMemo(tr("Pauza: ") + std::to_string(pauseCounter_) + tr(" sek."));
            --pauseCounter_;
        } else {
            phase_ = ModemPhase::Redialling;
            pressCall();
        }
    }
}

}  // namespace panlink
