// The response timer policy shared by every protocol: a frame is answered within the interval or the state's
// request is repeated; the sixth counted timeout gives up.

#include <string>

#include "link/serial_port.h"

namespace panlink {

void TSerialPort::onResponseTimeout() {
    runTimeoutPolicy(true);
}

void TSerialPort::timeoutNow() {
    runTimeoutPolicy(false);
}

void TSerialPort::runTimeoutPolicy(bool clearSessionError) {
    // The radio base and the GSM module keep timers of their own, as does the learning of a remote control.
    if (isRadioBase(ws_.deviceKind) || isGsm(ws_.deviceKind) || claimant_ == Claimant::Gsm ||
        claimant_ == Claimant::RadioBase || claimant_ == Claimant::NewRemoteControl)
        return;

    if (clearSessionError && hooks.clearSessionError)
        hooks.clearSessionError();
    // A claimant with a timeout of its own takes the tick (the radio receiver knows whether an exchange is
    // under way).
    if (claimTimeout_) {
        // A copy: the handler may end the claim.
        const std::function<void()> onTimeout = claimTimeout_;
        onTimeout();
        return;
    }

    const TransferState state = ws_.transferState();
    if (state == TransferState::Idle || state == TransferState::ModemReady ||
        state == TransferState::AwaitPanelSession) {
        timer_.stop();
        timer_.clearCount();
        return;
    }

    if (isOpen())
        cts_ = device_.cts();
    ws_.trace("Rs Timeout, cnt=" + std::to_string(timer_.count()) + " " + std::string(traceName(state)));
    // Tarn 4 and later say when they are gone; for the others only CTS does, so without it the requests are
    // repeated for as long as the user lets them.
    const DeviceKind k = ws_.deviceKind;
    if ((k >= 0x04 && k <= 0x49) || cts_)
        timer_.setCount(timer_.count() + 1);

    if (timer_.count() < kTimeoutLimit) {
        runRetry(state);
        return;
    }
    timer_.clearCount();
    timer_.stop();
    ws_.setTransferState(isModemState(state) ? TransferState::Modem : TransferState::Idle);
    ws_.setPendingError(ws_.tr("Centrala alarmowa nie odpowiada."));
    if (hooks.gaveUp)
        hooks.gaveUp(state);
}

void TSerialPort::runRetry(TransferState state) {
    if (isModemState(state) && hooks.repeatPendingDisconnect && hooks.repeatPendingDisconnect())
        return;
    if (state == TransferState::Online || state == TransferState::ModemOnline)
        timer_.clearCount();
    if ((state == TransferState::ModemRead || state == TransferState::ModemWrite) && ring_.available() > 0) {
        ws_.trace(ring_.printableText());
    }
    RetryHandler retry = retries_[toByte(state) & 0x0F];
    if (retry)
        retry();
}

}  // namespace panlink
