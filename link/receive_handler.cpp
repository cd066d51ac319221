// The receive side of the serial port: bytes go into the ring, noise before a frame start is dropped, and
// what remains is routed to the protocol of the current state.

#include "link/serial_port.h"

namespace panlink {

void TSerialPort::bytesReceived(std::span<const uint8_t> bytes) {
    if (bytes.empty())
        return;
    ring_.append(bytes);
    handleReceived();
    watchCarrier(bytes);
    refreshIndicators(bytes.size());
}

void TSerialPort::claim(Claimant claimant, std::function<void()> onTimeout) {
    claimant_ = claimant;
    claimTimeout_ = std::move(onTimeout);
}

void TSerialPort::release(Claimant claimant) {
    // A protocol releases only its own claim: one that started since keeps the port.
    if (claimant_ != claimant)
        return;
    claimant_ = Claimant::None;
    claimTimeout_ = {};
}

void TSerialPort::handleReceived() {
    if (isRadioBase(ws_.deviceKind) && receivers_[static_cast<std::size_t>(Receiver::RadioBaseLevels)]) {
        callReceiver(Receiver::RadioBaseLevels);
        ring_.discard();
        return;
    }

    if (claimant_ == Claimant::Gsm) {
        const int dollar = ring_.findOffset("$");
        if (dollar < 0) {
            ring_.discard();
        } else {
            ring_.skip(static_cast<std::size_t>(dollar));
        }
        if (ring_.available() > 3)
            callReceiver(Receiver::Gsm);
        return;
    }

    if (claimant_ == Claimant::RadioBase) {
        while (ring_.available() >= 3 && !(ring_.at(0) == 0xFF && ring_.at(1) == 0xFF))
            ring_.skip(1);
        ws_.trace("Rx: " + ring_.hexText());
        if (ring_.available() > 4)
            callReceiver(Receiver::RadioBase);
        return;
    }

    if (claimant_ == Claimant::LocalSpeedSearch) {
        if (ring_.available() <= 4)
            return;
        if (!searchLocalSpeed())
            return;
    }

    const TransferState state = ws_.transferState();
    // The modem's own answers are text; everything else starts at a frame-start byte.
    if (state != TransferState::Modem) {
        while (ring_.available() > 0 && !isFrameStart(ring_.at(0)))
            ring_.skip(1);
    }
    if (isFramedReceiveState(state)) {
        while (ring_.available() > 0 && ring_.at(0) != 0x01)
            ring_.skip(1);
        while (ring_.available() >= 2 && ring_.at(0) == 0x01 && ring_.at(1) == 0x01)
            ring_.skip(1);
    }
    if (ring_.available() >= 3)
        route();
}

// While a Mira or Vela start waits for the panel, a burst without any 0x01 means the panel speaks the other local
// speed: flip between 2400 and 4800 baud and start over. Returns whether the bytes go on to the routing.
bool TSerialPort::searchLocalSpeed() {
    bool frameStart = false;
    for (std::size_t i = 0; i < ring_.available() && !frameStart; ++i)
        frameStart = ring_.at(i) == 0x01;
    if (frameStart) {
        send("!");
        return true;
    }
    ws_.localSpeedIndex = ws_.localSpeedIndex == kBaud2400 ? kBaud4800 : kBaud2400;
    directSettings.port.baud = ws_.localSpeedIndex;
    setBaud(ws_.localSpeedIndex);
    ring_.discard();
    return false;
}

void TSerialPort::route() {
    RouteInputs in;
    in.state = ws_.transferState();
    in.sessionMode = ws_.sessionMode;
    in.kind = ws_.deviceKind;
    in.claimant = claimant_;
    // Nobody to take the data: drop one byte so that the ring keeps moving.
    if (!callReceiver(routeFor(in)))
        ring_.skip(1);
}

bool TSerialPort::callReceiver(Receiver receiver) {
    if (receiver == Receiver::None)
        return false;
    // A copy, so that a handler may replace its own registration while it runs.
    ReceiveHandler handler = receivers_[static_cast<std::size_t>(receiver)];
    if (!handler)
        return false;
    handler(ring_);
    return true;
}

}  // namespace panlink
