#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"
#include "link/serial_device.h"

namespace panlink::sim {

// A serial device for tests of the link and of its hosts: feed received bytes, capture writes with their
// time, stall writes, fail to open, refuse the modem lines as a pseudo-terminal does, and unplug.
class FakeSerialDevice : public SerialDevice {
public:
    struct Write {
        Millis at{0};
        std::vector<uint8_t> bytes;
    };

    // The clock stamps the captured writes; without one they carry 0.
    explicit FakeSerialDevice(const Scheduler* clock = nullptr) : clock_(clock) {}

    void setListener(SerialListener* listener) override { listener_ = listener; }
    bool open(const std::string& name, const LineSettings& line) override;
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    int write(std::span<const uint8_t> bytes) override;
    void setBaudRate(uint32_t baud) override { line.baudRate = baud; }
    void setParity(Parity parity) override { line.parity = parity; }
    void setStopBits(StopBits stopBits) override { line.stopBits = stopBits; }
    void setDataBits(uint8_t dataBits) override { line.dataBits = dataBits; }
    void setDtr(bool on) override;
    void setRts(bool on) override;
    bool cts() override { return refuseModemLines ? false : ctsLine; }
    void purgeInput() override { ++purges; }

    // Reports the writes held back by holdCompletion as done.
    void completeWrites();
    // Hands bytes to the listener as if they had arrived; ignored while closed.
    void feed(std::span<const uint8_t> bytes);
    void feed(std::string_view bytes);
    // Changes CTS and reports the change.
    void setCtsLine(bool on);
    // The device disappears: it closes and the listener hears of it.
    void unplug();
    // The bytes of every write so far, joined, and forgets them.
    std::vector<uint8_t> takeWritten();

    // Controls.
    bool failOpen = false;          // open() fails
    bool stalled = false;           // writes do not complete (return -1)
    bool holdCompletion = false;    // writes are taken but not reported done until completeWrites()
    bool refuseModemLines = false;  // DTR/RTS calls fail and CTS reads off, as on a pseudo-terminal
    bool ctsLine = true;

    // What the device saw.
    std::string openedName;
    LineSettings line;
    bool dtr = false;
    bool rts = false;
    std::vector<bool> dtrChanges;
    int opens = 0;
    int purges = 0;
    std::vector<Write> writes;

private:
    const Scheduler* clock_;
    SerialListener* listener_ = nullptr;
    bool open_ = false;
    int heldWrites_ = 0;
};

}  // namespace panlink::sim
