#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "link/line_settings.h"
#include "link/rfc2217.h"
#include "link/telnet_codec.h"

namespace panlink {

// The access server's end of a serial port over Telnet (RFC 2217), without the connection: it agrees to
// binary transmission and the COM-PORT option, applies the line settings and control lines the client sends
// and confirms each, and notifies the client of modem state changes. The simulator serves its devices with
// it, so that a client at the wrong speed hears garbage as on a real converter.
class Rfc2217Server : public telnet::TelnetEndpoint {
public:
    enum class ComPort { Accept, Refuse };

    Rfc2217Server(const LineSettings& line, std::string signature, ComPort comPort = ComPort::Accept)
        : line_(line), signature_(std::move(signature)), comPort_(comPort) {}

    // The serial line as the client has set it.
    const LineSettings& line() const { return line_; }
    bool dtr() const { return dtr_; }
    bool rts() const { return rts_; }
    bool comPortAgreed() const { return enabled(telnet::Side::Remote, telnet::kOptionComPort); }

    // The device's modem lines: a change the client's mask lets through is notified.
    void setModemState(uint8_t state);
    // Whether the client asked, since the last call, to drop what the device sent and it has not heard yet.
    bool takePurgeRequest() { return std::exchange(purgeRequested_, false); }

protected:
    bool accepts(telnet::Side side, uint8_t option) const override;
    void subnegotiation(uint8_t option, std::span<const uint8_t> payload) override;

private:
    void answer(rfc2217::Command command, std::span<const uint8_t> value);
    void control(uint8_t value);

    LineSettings line_;
    std::string signature_;
    ComPort comPort_;
    bool dtr_ = false;
    bool rts_ = false;
    bool breakOn_ = false;
    uint8_t modemState_ = 0;
    uint8_t modemStateMask_ = 0xFF;
    bool purgeRequested_ = false;
};

}  // namespace panlink
