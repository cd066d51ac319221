/*
 * Serves the access server's end of RFC 2217 over the Telnet endpoint. accepts() agrees to binary
 * and suppress-go-ahead, and to COM-PORT on the client's side only when built with Accept. Once
 * COM-PORT is agreed, subnegotiation() applies each request to line_, the control-line flags or
 * the masks, and replies through answer(). Most invalid values keep the current setting but are
 * still answered with it, so the client learns what the line runs. The owner feeds the device's
 * modem lines through setModemState(), and reads purge requests once each through
 * takePurgeRequest().
 */
#include "link/rfc2217_server.h"

#include <array>

namespace panlink {

using telnet::Side;
namespace cmd = rfc2217;

bool Rfc2217Server::accepts(Side side, uint8_t option) const {
    switch (option) {
        case telnet::kOptionBinary:
        case telnet::kOptionSuppressGoAhead:
            return true;
        case telnet::kOptionComPort:
            // With Refuse the client's request for COM-PORT is declined, and every COM-PORT
            // subnegotiation is then ignored.
            return side == Side::Remote && comPort_ == ComPort::Accept;
        default:
            return false;
    }
}

void Rfc2217Server::answer(rfc2217::Command command, std::span<const uint8_t> value) {
    // The answer's code is the request's code plus kServerOffset, which the client subtracts
    // again.
    std::vector<uint8_t> payload{static_cast<uint8_t>(static_cast<uint8_t>(command) + cmd::kServerOffset)};
    payload.insert(payload.end(), value.begin(), value.end());
    sendSubnegotiation(telnet::kOptionComPort, payload);
}

void Rfc2217Server::setModemState(uint8_t state) {
    // Only the high nibble holds line states; the XOR shows which of them changed.
    const uint8_t changed = static_cast<uint8_t>((state ^ modemState_) & 0xF0);
    modemState_ = state & 0xF0;
    // The state is stored even before agreement, so a later change is measured against the latest
    // lines.
    if (changed == 0 || !comPortAgreed())
        return;
    // The low nibble marks what changed (CTS, DSR, the ring's trailing edge, carrier).
    const uint8_t deltas = static_cast<uint8_t>(changed >> 4);
    // From 0x00 to a state of 0x10, changed is 0x10, deltas 0x01, and with mask 0xFF the client is
    // notified 0x11.
    const uint8_t notified = static_cast<uint8_t>((modemState_ | deltas) & modemStateMask_);
    // A mask that hides every set bit sends nothing.
    if (notified != 0)
        answer(cmd::Command::NotifyModemState, std::array{notified});
}

void Rfc2217Server::subnegotiation(uint8_t option, std::span<const uint8_t> payload) {
    if (option != telnet::kOptionComPort || payload.empty() || !comPortAgreed())
        return;
    const std::span<const uint8_t> value = payload.subspan(1);
    // one() gives the single value byte, or -1 for any other length, which the cases below then
    // ignore.
    const auto one = [&]() -> int { return value.size() == 1 ? value[0] : -1; };
    switch (static_cast<cmd::Command>(payload[0])) {
        case cmd::Command::Signature:
            // An empty signature asks for ours; a text is the client's own, which needs no answer.
            if (value.empty()) {
                answer(cmd::Command::Signature,
                       std::span(reinterpret_cast<const uint8_t*>(signature_.data()), signature_.size()));
            }
            return;
        case cmd::Command::SetBaudRate: {
            if (value.size() != 4)
                return;
            const uint32_t baud = (uint32_t(value[0]) << 24) | (uint32_t(value[1]) << 16) |
                                  (uint32_t(value[2]) << 8) | uint32_t(value[3]);
            // A speed of 0 changes nothing, and the answer reports the current speed.
            if (baud != 0)
                line_.baudRate = baud;
            const uint32_t now = line_.baudRate;
            answer(cmd::Command::SetBaudRate,
                   std::array{static_cast<uint8_t>(now >> 24), static_cast<uint8_t>(now >> 16),
                              static_cast<uint8_t>(now >> 8), static_cast<uint8_t>(now)});
            return;
        }
        case cmd::Command::SetDataSize:
            // A size outside 5 to 8 is not applied, yet any one-byte request is answered with the
            // current size.
            if (one() >= 5 && one() <= 8)
                line_.dataBits = static_cast<uint8_t>(one());
            if (one() >= 0)
                answer(cmd::Command::SetDataSize, std::array{line_.dataBits});
            return;
        case cmd::Command::SetParity:
            if (one() < 0)
                return;
            // An unknown code keeps the current parity, which is then sent back.
            if (auto parity = cmd::parityFromCode(static_cast<uint8_t>(one())))
                line_.parity = *parity;
            answer(cmd::Command::SetParity, std::array{cmd::parityCode(line_.parity)});
            return;
        case cmd::Command::SetStopSize:
            if (one() < 0)
                return;
            if (auto stopBits = cmd::stopBitsFromCode(static_cast<uint8_t>(one())))
                line_.stopBits = *stopBits;
            answer(cmd::Command::SetStopSize, std::array{cmd::stopSizeCode(line_.stopBits)});
            return;
        case cmd::Command::SetControl:
            if (one() >= 0)
                control(static_cast<uint8_t>(one()));
            return;
        case cmd::Command::SetModemStateMask:
            if (one() < 0)
                return;
            // The stored mask filters every later notification from setModemState().
            modemStateMask_ = static_cast<uint8_t>(one());
            answer(cmd::Command::SetModemStateMask, std::array{modemStateMask_});
            return;
        case cmd::Command::SetLineStateMask:
            if (one() >= 0)
                answer(cmd::Command::SetLineStateMask, std::array{static_cast<uint8_t>(one())});
            return;
        case cmd::Command::PurgeData:
            // Only values 1 to 3 are answered; value 2 is answered without raising the purge flag.
            if (one() < 1 || one() > 3)
                return;
            if (one() != 2)
                purgeRequested_ = true;
            answer(cmd::Command::PurgeData, std::array{static_cast<uint8_t>(one())});
            return;
        default:
            return;
    }
}

// SET-CONTROL: the simulated line has no flow control; DTR, RTS and break are kept and confirmed, and a
// request is answered with the state.
void Rfc2217Server::control(uint8_t value) {
    // The state starts as the value, so a setting is confirmed by echoing it.
    uint8_t state = value;
    switch (value) {
        case cmd::control::kRequestFlowControl:
            // A flow-control query, and every flow-control setting below, is answered with no flow
            // control.
            state = cmd::control::kNoFlowControl;
            break;
        case cmd::control::kNoFlowControl:
        case 2:  // XON/XOFF
        case 3:  // hardware
            state = cmd::control::kNoFlowControl;
            break;
        case cmd::control::kRequestBreak:
            state = breakOn_ ? cmd::control::kBreakOn : cmd::control::kBreakOff;
            break;
        case cmd::control::kBreakOn:
        case cmd::control::kBreakOff:
            breakOn_ = value == cmd::control::kBreakOn;
            break;
        case cmd::control::kRequestDtr:
            state = dtr_ ? cmd::control::kDtrOn : cmd::control::kDtrOff;
            break;
        case cmd::control::kDtrOn:
        case cmd::control::kDtrOff:
            dtr_ = value == cmd::control::kDtrOn;
            break;
        case cmd::control::kRequestRts:
            state = rts_ ? cmd::control::kRtsOn : cmd::control::kRtsOff;
            break;
        case cmd::control::kRtsOn:
        case cmd::control::kRtsOff:
            rts_ = value == cmd::control::kRtsOn;
            break;
        default:
            // An unknown value gets no answer.
            return;
    }
    answer(cmd::Command::SetControl, std::array{state});
}

}  // namespace panlink
