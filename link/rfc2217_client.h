#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/line_settings.h"
#include "link/rfc2217.h"
#include "link/telnet_codec.h"

namespace panlink {

// The client end of a serial port on an access server (Telnet with the COM-PORT option, RFC 2217), without
// the connection. start() offers binary transmission both ways and the COM-PORT option; once the server
// agrees, the line settings go out, and every later change goes out at once. Until then changes are only
// remembered, and data waits, so that no byte reaches the line before its settings. Data is escaped both
// ways and Telnet commands never reach the data.
//
//   Rfc2217Client client(line);
//   client.start();                   write(client.takeOutgoing())
//   client.receive(bytes, data);      data for the protocols; write(client.takeOutgoing()) for the answers
//   client.send(frame);               write(client.takeOutgoing())
class Rfc2217Client : public telnet::TelnetEndpoint {
public:
    enum class State { Negotiating, Ready, Refused };

    explicit Rfc2217Client(const LineSettings& line) : line_(line) {}

    void start();
    State state() const { return state_; }

    // Data for the serial line. Held back until the option is agreed and while the server has asked the
    // client to pause; dropped once the server has refused the option.
    void send(std::span<const uint8_t> data);

    void setBaudRate(uint32_t baud);
    void setDataBits(uint8_t bits);
    void setParity(Parity parity);
    void setStopBits(StopBits stopBits);
    void setDtr(bool on);
    void setRts(bool on);
    // Asks the server to drop what the device sent that has not reached us yet.
    void purgeServerInput();

    const LineSettings& line() const { return line_; }
    // The line as the server confirmed it, field by field; what it has not confirmed (yet) is empty.
    struct Confirmed {
        std::optional<uint32_t> baudRate;
        std::optional<uint8_t> dataBits;
        std::optional<Parity> parity;
        std::optional<StopBits> stopBits;
    };
    const Confirmed& confirmed() const { return confirmed_; }
    // Whether the server has answered every line setting sent so far, so that confirmed() is the line it
    // runs now.
    bool lineConfirmed() const;
    // The server's last modem state notification, if any.
    std::optional<uint8_t> modemState() const { return modemState_; }
    bool cts() const { return modemState_ && (*modemState_ & rfc2217::kModemStateCts); }
    bool paused() const { return paused_; }
    // The server's own name, when it answered the signature request.
    const std::string& serverSignature() const { return signature_; }

protected:
    bool accepts(telnet::Side side, uint8_t option) const override;
    void optionChanged(telnet::Side side, uint8_t option, bool enabled) override;
    void subnegotiation(uint8_t option, std::span<const uint8_t> payload) override;

private:
    // Sends a command once the option is agreed; false before.
    bool sendCommand(rfc2217::Command command, std::span<const uint8_t> value);
    void sendLineSetting(rfc2217::Command command, std::span<const uint8_t> value);
    void sendBaudRate();
    void sendControl(uint8_t value);
    void releaseHeld();

    LineSettings line_;
    std::optional<bool> dtr_;
    std::optional<bool> rts_;
    State state_ = State::Negotiating;
    Confirmed confirmed_;
    // Line settings sent and not answered yet: speed, data size, parity, stop size.
    std::array<int, 4> awaiting_{};
    std::optional<uint8_t> modemState_;
    bool paused_ = false;
    std::vector<uint8_t> held_;
    std::string signature_;
};

}  // namespace panlink
