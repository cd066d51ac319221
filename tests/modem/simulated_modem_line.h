/*
 * Adapts a simulated Hayes modem to the engine's SerialDevice interface on a virtual-time
 * Scheduler. Each write is copied and reaches the modem 5 ms later, but writeCompleted fires at
 * once. A 10 ms poll, started by the constructor and rescheduling itself, ticks the modem and
 * passes its output on while the line is open. Line settings and control lines are ignored, and
 * CTS always reads true.
 */
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/host.h"
#include "link/serial_device.h"
#include "sim/hayes_modem_model.h"

namespace panlink::testing {

// The engine's serial device wired to a simulated modem: what the engine writes reaches the modem a little
// later, and the modem's output is collected every few milliseconds of virtual time.
class SimulatedModemLine : public SerialDevice {
public:
    SimulatedModemLine(Scheduler& clock, sim::HayesModem& modem) : clock_(clock), modem_(modem) { poll(); }
    ~SimulatedModemLine() override {
        // pollStep_ always holds the latest poll timer, so cancelling it ends the chain before its
        // lambda can touch a destroyed object.
        if (pollStep_ != 0)
            clock_.cancel(pollStep_);
    }

    void setListener(SerialListener* listener) override { listener_ = listener; }
    bool open(const std::string&, const LineSettings&) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    int write(std::span<const uint8_t> bytes) override {
        // The span only views the caller's buffer, so the bytes are copied into the delayed task.
        std::vector<uint8_t> copy(bytes.begin(), bytes.end());
        clock_.runAfter(Millis(5), [this, copy] { modem_.receive(copy, clock_.now()); });
        if (listener_)
            listener_->writeCompleted();
        return static_cast<int>(bytes.size());
    }
    void setBaudRate(uint32_t) override {}
    void setParity(Parity) override {}
    void setStopBits(StopBits) override {}
    void setDataBits(uint8_t) override {}
    void setDtr(bool) override {}
    void setRts(bool) override {}
    bool cts() override { return true; }
    void purgeInput() override {}

private:
    void poll() {
        pollStep_ = clock_.runAfter(Millis(10), [this] {
            modem_.tick(clock_.now());
            const auto out = modem_.takeOutput();
            // The modem is ticked even before open. Output taken while the line is closed or has
            // no listener is not passed on.
            if (!out.empty() && open_ && listener_)
                listener_->bytesReceived(out);
            poll();
        });
    }

    Scheduler& clock_;
    sim::HayesModem& modem_;
    SerialListener* listener_ = nullptr;
    bool open_ = false;
    TimerId pollStep_ = 0;
};

}  // namespace panlink::testing
