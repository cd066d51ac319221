/*
 * Speaks the client end of RFC 2217 on top of the Telnet endpoint. start() asks for binary and
 * suppress-go-ahead both ways and for COM-PORT on the local side. optionChanged() then moves the
 * state to Ready or Refused; on Ready it sends the whole setup and then the held data. Setters
 * store the value in line_ and send it at once through sendCommand(), which sends nothing before
 * Ready. subnegotiation() reads the server's answers into confirmed_, the modem state and the
 * pause flag, counting down awaiting_ so lineConfirmed() knows when every sent setting is
 * answered.
 */
#include "link/rfc2217_client.h"

#include <array>
#include <utility>

namespace panlink {

using telnet::Side;
namespace cmd = rfc2217;

void Rfc2217Client::start() {
    request(Side::Local, telnet::kOptionBinary);
    request(Side::Remote, telnet::kOptionBinary);
    request(Side::Local, telnet::kOptionSuppressGoAhead);
    request(Side::Remote, telnet::kOptionSuppressGoAhead);
    request(Side::Local, telnet::kOptionComPort);
}

bool Rfc2217Client::accepts(Side side, uint8_t option) const {
    switch (option) {
        case telnet::kOptionBinary:
        case telnet::kOptionSuppressGoAhead:
            return true;
        case telnet::kOptionComPort:
            // COM-PORT is agreed only for our own side; a request to enable it on the remote side
            // is refused.
            return side == Side::Local;
        default:
            // An echoing server would send the protocols' own frames back to them.
            return false;
    }
}

void Rfc2217Client::optionChanged(Side side, uint8_t option, bool enabled) {
    if (side != Side::Local || option != telnet::kOptionComPort)
        return;
    // A refusal empties held_, and send() drops new data while the state stays Refused.
    if (!enabled) {
        state_ = State::Refused;
        held_.clear();
        return;
    }
    // A repeated agreement must not send the whole setup a second time.
    if (state_ == State::Ready)
        return;
    // The state is set first because sendCommand() sends nothing until it is Ready, and the setup
    // below would be lost.
    state_ = State::Ready;
    // An empty value asks the server for its name, as the server's handler reads an empty
    // signature.
    sendCommand(cmd::Command::Signature, {});
    sendBaudRate();
    sendLineSetting(cmd::Command::SetDataSize, std::array{line_.dataBits});
    sendLineSetting(cmd::Command::SetParity, std::array{cmd::parityCode(line_.parity)});
    sendLineSetting(cmd::Command::SetStopSize, std::array{cmd::stopSizeCode(line_.stopBits)});
    // Flow control always goes out as off; DTR and RTS go out only if setDtr() or setRts() was
    // called, otherwise the server's lines are left as they are.
    sendControl(cmd::control::kNoFlowControl);
    if (dtr_)
        sendControl(*dtr_ ? cmd::control::kDtrOn : cmd::control::kDtrOff);
    if (rts_)
        sendControl(*rts_ ? cmd::control::kRtsOn : cmd::control::kRtsOff);
    // The mask 0xFF lets every modem-state bit through to notifications.
    sendCommand(cmd::Command::SetModemStateMask, std::array<uint8_t, 1>{0xFF});
    // Held data goes last, so no byte reaches the line before the settings above.
    releaseHeld();
}

void Rfc2217Client::send(std::span<const uint8_t> data) {
    if (state_ == State::Refused)
        return;
    // Data is appended in arrival order and goes out later in one block from releaseHeld().
    if (paused_ || state_ != State::Ready) {
        held_.insert(held_.end(), data.begin(), data.end());
        return;
    }
    sendData(data);
}

void Rfc2217Client::releaseHeld() {
    if (held_.empty() || paused_ || state_ != State::Ready)
        return;
    // held_ is left empty before sendData() runs.
    const std::vector<uint8_t> held = std::exchange(held_, {});
    sendData(held);
}

bool Rfc2217Client::sendCommand(rfc2217::Command command, std::span<const uint8_t> value) {
    if (state_ != State::Ready)
        return false;
    // The payload is the command byte followed by the value bytes.
    std::vector<uint8_t> payload{static_cast<uint8_t>(command)};
    payload.insert(payload.end(), value.begin(), value.end());
    sendSubnegotiation(telnet::kOptionComPort, payload);
    return true;
}

// SET-BAUDRATE to SET-STOPSIZE: the server answers each in order, so the last answer of a setting is the
// answer to its last request.
void Rfc2217Client::sendLineSetting(rfc2217::Command command, std::span<const uint8_t> value) {
    // Only a command that actually went out is counted; before Ready the value waits in line_ for
    // the setup.
    if (sendCommand(command, value))
        ++awaiting_[static_cast<std::size_t>(command) - 1];
}

bool Rfc2217Client::lineConfirmed() const {
    // Every counter must be zero and every field answered: after two setBaudRate() calls the speed
    // counter is 2, and this stays false until both answers arrive.
    const bool answered = awaiting_ == std::array<int, 4>{};
    return answered && confirmed_.baudRate && confirmed_.dataBits && confirmed_.parity && confirmed_.stopBits;
}

void Rfc2217Client::sendBaudRate() {
    const uint32_t baud = line_.baudRate;
    // The speed goes out big-endian: 115200 (0x0001C200) becomes 00 01 C2 00.
    sendLineSetting(cmd::Command::SetBaudRate,
                std::array{static_cast<uint8_t>(baud >> 24), static_cast<uint8_t>(baud >> 16),
                           static_cast<uint8_t>(baud >> 8), static_cast<uint8_t>(baud)});
}

void Rfc2217Client::sendControl(uint8_t value) {
    sendCommand(cmd::Command::SetControl, std::array{value});
}

void Rfc2217Client::setBaudRate(uint32_t baud) {
    // line_ changes even before Ready, so the setup sends the latest value.
    line_.baudRate = baud;
    sendBaudRate();
}

void Rfc2217Client::setDataBits(uint8_t bits) {
    line_.dataBits = bits;
    sendLineSetting(cmd::Command::SetDataSize, std::array{bits});
}

void Rfc2217Client::setParity(Parity parity) {
    line_.parity = parity;
    sendLineSetting(cmd::Command::SetParity, std::array{cmd::parityCode(parity)});
}

void Rfc2217Client::setStopBits(StopBits stopBits) {
    line_.stopBits = stopBits;
    sendLineSetting(cmd::Command::SetStopSize, std::array{cmd::stopSizeCode(stopBits)});
}

void Rfc2217Client::setDtr(bool on) {
    // Setting dtr_ makes the setup send it again once the option is agreed.
    dtr_ = on;
    sendControl(on ? cmd::control::kDtrOn : cmd::control::kDtrOff);
}

void Rfc2217Client::setRts(bool on) {
    rts_ = on;
    sendControl(on ? cmd::control::kRtsOn : cmd::control::kRtsOff);
}

void Rfc2217Client::purgeServerInput() {
    sendCommand(cmd::Command::PurgeData, std::array{cmd::kPurgeServerReceive});
}

void Rfc2217Client::subnegotiation(uint8_t option, std::span<const uint8_t> payload) {
    // Answers are ignored before agreement and after a refusal.
    if (option != telnet::kOptionComPort || payload.empty() || state_ != State::Ready)
        return;
    const uint8_t code = payload[0];
    const std::span<const uint8_t> value = payload.subspan(1);
    // An answer carries the request's code plus kServerOffset, so subtracting it gives the
    // command.
    if (code < cmd::kServerOffset)
        return;  // requests meant for a server
    const auto command = static_cast<cmd::Command>(code - cmd::kServerOffset);
    if (command >= cmd::Command::SetBaudRate && command <= cmd::Command::SetStopSize) {
        int& awaiting = awaiting_[static_cast<std::size_t>(command) - 1];
        // The counter stops at zero, so an answer nobody asked for cannot drive it negative.
        awaiting = awaiting > 0 ? awaiting - 1 : 0;
    }
    switch (command) {
        case cmd::Command::Signature:
            signature_.assign(value.begin(), value.end());
            return;
        case cmd::Command::SetBaudRate:
            // A malformed value still counted as an answer above, but leaves confirmed_ as it was.
            if (value.size() == 4) {
                confirmed_.baudRate = (uint32_t(value[0]) << 24) | (uint32_t(value[1]) << 16) |
                                      (uint32_t(value[2]) << 8) | uint32_t(value[3]);
            }
            return;
        case cmd::Command::SetDataSize:
            if (value.size() == 1 && value[0] >= 5 && value[0] <= 8)
                confirmed_.dataBits = value[0];
            return;
        case cmd::Command::SetParity:
            if (value.size() == 1)
                confirmed_.parity = cmd::parityFromCode(value[0]);
            return;
        case cmd::Command::SetStopSize:
            if (value.size() == 1)
                confirmed_.stopBits = cmd::stopBitsFromCode(value[0]);
            return;
        case cmd::Command::NotifyModemState:
            if (value.size() == 1)
                modemState_ = value[0];
            return;
        case cmd::Command::FlowControlSuspend:
            // A pause holds back only send(); commands still go out.
            paused_ = true;
            return;
        case cmd::Command::FlowControlResume:
            paused_ = false;
            // Resuming sends what send() held back during the pause.
            releaseHeld();
            return;
        default:
            return;
    }
}

}  // namespace panlink
