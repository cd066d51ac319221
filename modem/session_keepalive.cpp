// How a session is kept and how it ends without a disconnect: the start frame sent again until the panel
// answers, the keepalive that gives up when the panel stays silent, and the session dropped with the line
// under it (the carrier lost, the response timer giving up on a transfer).

#include "modem/modem_session.h"
#include "modem/session_handshake.h"

namespace panlink {

namespace {

constexpr Millis kKeepaliveBusy{3000};
constexpr int kKeepaliveLimit = 16;
constexpr uint16_t kStartRetries = 2;

}  // namespace

// --- Timeouts and keepalive.

void SessionHandshake::startTimeout() {
    if (helloRetries_ <= kStartRetries) {
        port_.responseTimer().setInterval(sessionInterval());
        sendStartFrame();
        ++helloRetries_;
        return;
    }
    port_.ring().discard();
    if (ws_.modemOverRs) {
        ws_.setTransferState(TransferState::Idle);
        ws_.modemOverRs = false;
        const DeviceKind k = ws_.deviceKind;
        if (!(k >= 0x64 && k <= 0x6F)) {
            ws_.ui().showMessage(MessageKind::Error, tr("Sprawdź hasło komputera i spróbuj jeszcze raz!"));
        } else if (lastErrorCode_ == 4) {
            ws_.ui().showMessage(MessageKind::Error, tr("Błędne hasło komputera."));
        } else if (lastErrorCode_ != 0) {
            ws_.ui().showMessage(MessageKind::Error,
                                 tr("Błąd komunikacji  (") + std::to_string(lastErrorCode_) + ").");
        }
        return;
    }
    view_.addLine(tr("BRAK ODPOWIEDZI CENTRALI"));
    modem_.hangUpLine();
    view_.addLine(tr("Rozłączono."));
    modem_.backToIdle();
}

void SessionHandshake::armKeepalive() {
    if (keepaliveTimer_ != 0)
        clock_.cancel(keepaliveTimer_);
    keepaliveTimer_ = clock_.runAfter(keepaliveInterval_, [this] { keepaliveTick(); });
}

void SessionHandshake::stopKeepalive() {
    if (keepaliveTimer_ != 0)
        clock_.cancel(keepaliveTimer_);
    keepaliveTimer_ = 0;
}

void SessionHandshake::keepaliveTick() {
    keepaliveTimer_ = 0;
    if (ws_.transferState() == TransferState::ModemReady || isSessionState(ws_.transferState())) {
        // Until the panel answers (a Vela "st" sets the resting interval again) the next one is due sooner.
        keepaliveInterval_ = kKeepaliveBusy;
        armKeepalive();
    }
    if (ws_.transferState() != TransferState::ModemReady)
        return;
    ++keepaliveCount_;
    if (keepaliveCount_ < kKeepaliveLimit) {
        ws_.trace("Podtrzymanie łączności " + std::to_string(keepaliveCount_));
        sendKeepalive();
        return;
    }
    if (keepaliveTimer_ != 0)
        clock_.cancel(keepaliveTimer_);
    keepaliveTimer_ = 0;
    ws_.setTransferState(TransferState::Modem);
    modem_.pressClose();
    view_.addLine(tr("Centrala nie odpowiada!"));
    ws_.setPendingError(tr("Centrala nie odpowiada!"));
}

// --- The line lost under the call.

// The modem says the carrier is gone. Before CONNECT that ends a dial or an answer that found no modem at the
// far end; after it the session or its start is over, whatever state the transfers had reached.
void SessionHandshake::carrierLost(TSerialPort::CarrierLoss how) {
    if (ws_.modemOverRs || ws_.sessionMode == SessionMode::None ||
        ws_.sessionMode == SessionMode::Initialising)
        return;
    const bool carrierUp = ws_.sessionMode == SessionMode::Open || modem_.phase_ == ModemPhase::AwaitHeader ||
                           modem_.phase_ == ModemPhase::AwaitStart || modem_.phase_ == ModemPhase::SendingStart ||
                           modem_.phase_ == ModemPhase::Connected;
    const bool calling = modem_.phase_ == ModemPhase::Dialling || modem_.phase_ == ModemPhase::CallSetup;
    // The carrier-detect line is down all along while a call is set up; only its drop after CONNECT counts.
    if (!carrierUp && !(calling && how == TSerialPort::CarrierLoss::NoCarrierResult))
        return;
    ws_.trace("NO CARRIER");
    dropCall(carrierUp ? tr("Utracono połączenie z centralą.") : tr("BRAK SYGNAŁÓW CENTRALI"),
             ws_.transferState());
    if (carrierUp)
        ws_.setPendingError(tr("Utracono połączenie z centralą."));
}

// The response timer gave up on a transfer or the on-line service: the panel is gone, and so is the call.
void SessionHandshake::transferGaveUp(TransferState state) {
    if (!isSessionState(state) || ws_.sessionMode != SessionMode::Open)
        return;
    dropCall(tr("Centrala alarmowa nie odpowiada."), state);
}

void SessionHandshake::dropCall(const std::string& reason, TransferState wasState) {
    for (const auto& handler : lostHandlers_)
        handler(wasState);
    stopKeepalive();
    modem_.connectedSince_.reset();
    port_.ring().discard();
    view_.addLine(reason);
    modem_.forceHangUp();
}

}  // namespace panlink
