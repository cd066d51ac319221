// The on-line service's life: the keypad opening and closing, keys, the troubles and clock requests, the
// idle pass and the ends of the direct-cable on-line mode. The three forms of the cycle are in
// online_direct.cpp, online_session.cpp and online_vela.cpp.

#include "online/online_service.h"

#include <algorithm>

#include "online/online_frames.h"
#include "online/vela_keys.h"

namespace panlink {

// Vela is tested before Mira; any other kind counts as a Tarn.
KeypadFamily keypadFamilyOf(DeviceKind kind) {
    if (isVela(kind))
        return KeypadFamily::Vela;
    if (isMira(kind))
        return KeypadFamily::Mira;
    return KeypadFamily::Tarn;
}

OnlineService::OnlineService(Workspace& workspace, TSerialPort& port, Scheduler& scheduler,
                             ModemSession& session, VelaBlockTransfer& vela)
    : ws_(workspace), port_(port), scheduler_(scheduler), session_(session), velaTransfer_(vela) {
    attach();
}

OnlineService::~OnlineService() {
    *alive_ = false;
    stopCycle();
    // `stopCycle` leaves `reopenStep_` alone, so it has to be cancelled here.
    if (reopenStep_ != 0)
        scheduler_.cancel(reopenStep_);
    detach();
}

void OnlineService::attach() {
    port_.setReceiver(Receiver::DirectOnline, [this](RingBuffer& ring) { onDirectReply(ring); });
    port_.setRetry(TransferState::Online, [this] { onRetry(); });
    port_.setRetry(TransferState::ModemOnline, [this] { onRetry(); });
    session_.handlers.onlineDisplay = [this](RingBuffer& ring) { onSessionStatus(ring); };
    session_.handlers.onlineReply = [this](RingBuffer& ring) { onSessionTroubles(ring); };
    session_.handlers.clockReply = [this](RingBuffer& ring) { onSessionClock(ring); };
    session_.handlers.velaOnline = [this](RingBuffer& ring) { onVelaReply(ring); };
    velaTransfer_.onStatusBlock = [this](uint8_t block, std::span<const uint8_t, 32> data) {
        onVelaBlock(block, data);
    };
    // The handler holds only a weak pointer: it calls `linkLost` only while the flag still exists
    // and is true.
    port_.addLinkLostHandler([this, alive = std::weak_ptr<bool>(alive_)] {
        if (const auto lock = alive.lock(); lock && *lock)
            linkLost();
    });
}

void OnlineService::detach() {
    port_.setReceiver(Receiver::DirectOnline, {});
    port_.setRetry(TransferState::Online, {});
    port_.setRetry(TransferState::ModemOnline, {});
    session_.handlers.onlineDisplay = {};
    session_.handlers.onlineReply = {};
    session_.handlers.clockReply = {};
    session_.handlers.velaOnline = {};
    velaTransfer_.onStatusBlock = {};
}

int OnlineService::addListener(Listener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    // Ids come from a counter that only grows, so a removed id is not handed to a later listener.
    return nextListener_++;
}

void OnlineService::removeListener(int id) {
    // An unknown id removes nothing.
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void OnlineService::notify(OnlineEvent event) {
    // A copy: a listener may remove itself or another one.
    const auto listeners = listeners_;
    for (const auto& entry : listeners)
        entry.second(event);
}

// --- The keypad window.

void OnlineService::open() {
    // The family is fixed here from the device kind, and `close` marks the window it chose.
    family_ = keypadFamilyOf(ws_.deviceKind);
    open_ = true;
    stopped_ = false;
    line_ = Line::None;
    // Keys left in the queues from an earlier window would otherwise go out in the new cycle.
    for (KeyQueue& queue : tarnQueues)
        queue.clear();
    miraQueue.clear();
    velaQueue.clear();
    status.ngCount = 0;
    status.followUps = 0;
    if (family_ == KeypadFamily::Tarn) {
        status.currentKeypad = 0;
    } else if (family_ == KeypadFamily::Mira) {
        status.miraToggle = 0;
    } else {
        // The Vela keypad starts from nothing it has not read itself.
        const bool memoryAvailable = vela.troublesMemoryAvailable;
        vela = VelaOnlineState{};
        vela.troublesMemoryAvailable = memoryAvailable;
    }
    ws_.markWindowOpen(family_ == KeypadFamily::Vela ? Window::KeypadVela : Window::KeypadTarnMira);
    // The cycle holds the port while the keypad shows; a claim already held (the local Tarn connection's
    // probes) is left to its owner, whose routing the on-line replies share.
    if (port_.claimant() == Claimant::None)
        port_.claim(Claimant::Online);
    startCycle();
    scheduleDetailsTick();
}

void OnlineService::close() {
    if (!open_)
        return;
    open_ = false;
    // Stopping the cycle first cancels the pauses and restarts that would otherwise poll after the
    // close.
    stopCycle();
    closeTroubles();
    // A modem call drops back to ModemReady and stays up; only the direct cable returns to Idle.
    const TransferState state = ws_.transferState();
    if (state == TransferState::Online)
        ws_.setTransferState(TransferState::Idle);
    else if (state == TransferState::ModemOnline)
        ws_.setTransferState(TransferState::ModemReady);
    port_.responseTimer().stop();
    port_.responseTimer().clearCount();
    port_.release(Claimant::Online);
    ws_.markWindowClosed(family_ == KeypadFamily::Vela ? Window::KeypadVela : Window::KeypadTarnMira);
    line_ = Line::None;
}

void OnlineService::stopCycle() {
    // `reopenStep_` is left out, so a pending StayOnline reopen survives a `close`.
    for (TimerId* id : {&detailsTimer_, &troublesPause_, &restartStep_}) {
        if (*id != 0)
            scheduler_.cancel(*id);
        *id = 0;
    }
}

// The first poll of a cycle, by the state the link is in.
void OnlineService::startCycle() {
    if (!open_ || stopped_)
        return;
    const TransferState state = ws_.transferState();
    // The direct form needs a Tarn, an Idle link and the port open in its direct role. The session
    // form needs ModemReady and an open session. In any other state nothing is sent, and a later
    // idle pass tries again.
    if (state == TransferState::Idle && family_ == KeypadFamily::Tarn && port_.isOpen() &&
        port_.openRole() == PortRole::Direct) {
        line_ = Line::Direct;
        rsOnlinePoll(status.currentKeypad);
    } else if (state == TransferState::ModemReady && session_.sessionOpen()) {
        line_ = Line::Session;
        if (family_ == KeypadFamily::Vela)
            velaOnlinePoll();
        else
            sessionOnlinePoll(sessionIndex());
    }
}

int OnlineService::sessionIndex() const {
    // A Mira alternates through `miraToggle`, while a Tarn polls the keypad on screen.
    return family_ == KeypadFamily::Mira ? status.miraToggle : status.currentKeypad;
}

uint8_t OnlineService::nextKey() {
    return session_.nextKey();
}

void OnlineService::scheduleDetailsTick() {
    if (detailsTimer_ != 0)
        scheduler_.cancel(detailsTimer_);
    detailsTimer_ = scheduler_.runAfter(kDetailsTick, [this] {
        detailsTimer_ = 0;
        detailsTick();
    });
}

void OnlineService::detailsTick() {
    if (!open_)
        return;
    // Each tick lowers the freshness count of the form in use by one, stopping at zero.
    int& fresh = family_ == KeypadFamily::Vela ? vela.freshCount : status.freshCount;
    if (fresh > 0)
        --fresh;
    if (troubles.windowShowing && family_ != KeypadFamily::Vela) {
        // `takeDirectTroubles` leaves the countdown at 5: five ticks bring it down to 0, and the
        // sixth asks for the troubles again. The Vela takes no part in this.
        if (troubles.refreshCountdown < 1)
            troubles.pending = true;
        else
            --troubles.refreshCountdown;
    }
    idlePass();
    if (open_)
        scheduleDetailsTick();
}

void OnlineService::checkSessionEnded() {
    // Only an open, running session cycle is checked, and a link still in ModemReady or
    // ModemOnline counts as alive.
    if (!open_ || stopped_ || line_ != Line::Session)
        return;
    const TransferState state = ws_.transferState();
    if (state == TransferState::ModemReady || state == TransferState::ModemOnline)
        return;
    // The panel ended the call, the keepalive gave up or the response timer did: nothing answers any more.
    stop();
}

void OnlineService::linkLost() {
    if (!open_)
        return;
    stop();
}

void OnlineService::stop() {
    stopped_ = true;
    stopCycle();
    // Nothing refreshes the shown state any more (the details tick stopped with the cycle): it is stale now,
    // not in five or fifteen seconds.
    status.freshCount = 0;
    vela.freshCount = 0;
    notify(OnlineEvent::Stopped);
}

void OnlineService::idlePass() {
    const TransferState state = ws_.transferState();
    // With the window closed, an on-line state left behind is returned to the matching idle state.
    if (!open_) {
        if (state == TransferState::Online)
            ws_.setTransferState(TransferState::Idle);
        else if (state == TransferState::ModemOnline)
            ws_.setTransferState(TransferState::ModemReady);
        return;
    }
    checkSessionEnded();
    if (stopped_)
        return;
    // While a reply is awaited, the response timer is restarted if it has stopped and no frame is
    // half received.
    if (state == TransferState::Online || state == TransferState::ModemOnline) {
        ResponseTimer& timer = port_.responseTimer();
        if (!timer.running() && !port_.framePending())
            timer.start();
        return;
    }
    // Idle after a session is not taken for a direct cable.
    if ((state == TransferState::Idle && line_ != Line::Session) || state == TransferState::ModemReady)
        startCycle();
}

void OnlineService::onRetry() {
    // The cycle never gives up by itself: every timeout repeats the poll of its form.
    port_.responseTimer().clearCount();
    if (!open_ || stopped_)
        return;
    // Online is the direct cable's state; any other state repeats the session poll of the family.
    if (ws_.transferState() == TransferState::Online)
        rsOnlinePoll(status.currentKeypad);
    else if (family_ == KeypadFamily::Vela)
        velaOnlinePoll();
    else
        sessionOnlinePoll(sessionIndex());
}

// --- Keys.

bool OnlineService::pressKey(uint8_t code, KeyInput input) {
    // Codes above `key::Star` are refused.
    if (code > key::Star)
        return false;
    switch (family_) {
        case KeypadFamily::Tarn:
            // A Tarn key is queued for the keypad shown when it is pressed, and `rsOnlinePoll`
            // sends it the next time that keypad is polled.
            return tarnQueues[status.currentKeypad & 3].push(code);
        case KeypadFamily::Mira:
            return miraQueue.push(code);
        case KeypadFamily::Vela: {
            // A push the queue refuses refuses the key.
            if (!velaQueue.push(code))
                return false;
            // Only mouse keys are read at once for a beep; the queue still holds the key for the
            // cycle.
            if (input == KeyInput::Mouse) {
                const uint32_t beep = interpretVelaKeys(velaQueue, vela, KeyClicks::Audible);
                if (beep != 0) {
                    vela.beepPattern = beep;
                    notify(OnlineEvent::Beep);
                }
            }
            return true;
        }
    }
    return false;
}

void OnlineService::selectKeypad(int keypad) {
    // Values outside 0 to 3 are ignored.
    if (keypad < 0 || keypad > 3)
        return;
    status.currentKeypad = static_cast<uint8_t>(keypad);
}

const KeyQueue& OnlineService::shownQueue() const {
    switch (family_) {
        case KeypadFamily::Mira:
            return miraQueue;
        case KeypadFamily::Vela:
            return velaQueue;
        case KeypadFamily::Tarn:
            break;
    }
    return tarnQueues[status.currentKeypad & 3];
}

// --- Troubles and clock.

void OnlineService::showTroubles() {
    troubles.windowShowing = true;
    // With the countdown at 0 and the request pending, the next poll asks for the troubles at once
    // instead of waiting for the details tick.
    troubles.pending = true;
    troubles.refreshCountdown = 0;
}

void OnlineService::closeTroubles() {
    troubles.windowShowing = false;
    // Clearing the request stops the cycle from asking for troubles that no window shows.
    troubles.pending = false;
}

void OnlineService::setClock(const ClockTime& time) {
    clock.prepare(time);
}

// --- The end of the direct-cable on-line mode.

void OnlineService::endOnline(OnlineEnding ending) {
    switch (ending) {
        case OnlineEnding::EndCommunication:
            // EX.DWNL is sent only on an open port; see `sendExitDownload`.
            sendExitDownload();
            return;
        case OnlineEnding::StayOnline: {
            // EX.ONLN is sent, and after `kStayOnlinePause` the keypad opens again, through
            // `showTarnKeypad` when it is set or else through `open`. A reopen still pending is
            // replaced, so only one runs.
            const auto text = online_frame::exitOnline();
            port_.send(std::span<const uint8_t>(text));
            if (reopenStep_ != 0)
                scheduler_.cancel(reopenStep_);
            reopenStep_ = scheduler_.runAfter(kStayOnlinePause, [this] {
                reopenStep_ = 0;
                if (showTarnKeypad)
                    showTarnKeypad();
                else
                    open();
            });
            return;
        }
        // Nothing is sent, and the cycle carries on as it is.
        case OnlineEnding::KeepCommunication:
            return;
    }
}

void OnlineService::sendExitDownload() {
    if (!port_.isOpen())
        return;
    const auto text = online_frame::exitDownload();
    port_.send(std::span<const uint8_t>(text));
}

}  // namespace panlink
