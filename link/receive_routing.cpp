/*
 * Chooses which receiver gets available data and names receivers and claimants for traces.
 * routeFor checks in order: the two claimants that override everything, then states with a fixed
 * receiver, then the modem states by session mode, then session states by device kind. The other
 * claimants fall through to the state's own rule.
 */
#include "link/receive_routing.h"

namespace panlink {

std::string_view receiverName(Receiver receiver) {
    switch (receiver) {
        case Receiver::None:
            return "none";
        case Receiver::DirectOnline:
            return "direct on-line";
        case Receiver::RadioReceiver:
            return "radio receiver";
        case Receiver::RsBlockRead:
            return "RsBlockRead";
        case Receiver::RsBlockWrite:
            return "RsBlockWrite";
        case Receiver::LcdKeypad:
            return "LCD keypad";
        case Receiver::ModemInit:
            return "modem initialisation";
        case Receiver::ModemWaiting:
            return "modem waiting";
        case Receiver::SessionVela:
            return "session Vela";
        case Receiver::SessionTarnMira:
            return "session Tarn/Mira";
        case Receiver::PanelHeader:
            return "panel header";
        case Receiver::Gsm:
            return "GSM";
        case Receiver::RadioBase:
            return "radio base";
        case Receiver::RadioBaseLevels:
            return "radio base levels";
    }
    // Reached only for values outside the enumeration.
    return "?";
}

std::string_view claimantName(Claimant claimant) {
    switch (claimant) {
        case Claimant::None:
            return "none";
        case Claimant::LocalTarnConnection:
            return "local Tarn connection";
        case Claimant::LocalSpeedSearch:
            return "local speed search";
        case Claimant::Gsm:
            return "GSM";
        case Claimant::RadioBase:
            return "radio base";
        case Claimant::RadioReceiver:
            return "radio receiver";
        case Claimant::NewRemoteControl:
            return "new remote control";
        case Claimant::Online:
            return "on-line";
    }
    return "?";
}

Receiver routeFor(const RouteInputs& in) {
    // The claimant comes before the state.
    if (in.claimant == Claimant::LocalTarnConnection)
        return Receiver::DirectOnline;
    // Gsm, RadioBase, NewRemoteControl, Online and LocalSpeedSearch are routed by the state like
    // unclaimed data.
    if (in.claimant == Claimant::RadioReceiver)
        return Receiver::RadioReceiver;
    // Modem and ModemReady share each session-mode rule below.
    const bool modemOrReady = in.state == TransferState::Modem || in.state == TransferState::ModemReady;
    switch (in.state) {
        case TransferState::ReadConfig:
        case TransferState::ReadEvents:
            return Receiver::RsBlockRead;
        case TransferState::WriteConfig:
            return Receiver::RsBlockWrite;
        case TransferState::Online:
            return Receiver::DirectOnline;
        case TransferState::LcdRead:
        case TransferState::LcdWrite:
            return Receiver::LcdKeypad;
        case TransferState::AwaitPanelSession:
            return Receiver::PanelHeader;
        default:
            break;
    }
    if (modemOrReady && in.sessionMode == SessionMode::Initialising)
        return Receiver::ModemInit;
    if (modemOrReady && in.sessionMode == SessionMode::Ready)
        return Receiver::ModemWaiting;
    // ModemRead with a Vela gives SessionVela and any other kind gives SessionTarnMira; Modem with
    // SessionMode None reaches none of these rules.
    if ((modemOrReady && in.sessionMode == SessionMode::Open) || in.state == TransferState::ModemRead ||
        in.state == TransferState::ModemWrite || in.state == TransferState::ModemOnline) {
        return in.kind == kind::Vela ? Receiver::SessionVela : Receiver::SessionTarnMira;
    }
    // None makes the serial port drop one byte so the ring keeps moving.
    return Receiver::None;
}

}  // namespace panlink
