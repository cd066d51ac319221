#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "core/host.h"
#include "link/serial_device.h"
#include "sim/device_model.h"
#include "sim/line_faults.h"

namespace panlink::sim {

// A serial cable between the engine and a device model on a virtual clock. Characters take the time the line
// format gives them (start bit, data bits, parity, stop bits at the baud rate), the device answers after a
// turnaround delay, and each direction can carry seeded faults. Characters sent in a framing or speed the
// device does not accept arrive garbled, as on a real line.
//
//   VirtualScheduler clock;  TarnModel panel(4);  VirtualWire wire(clock, panel);
//   TSerialPort port(ws, wire.hostPort(), clock);  // then open, send, clock.runUntil(...)
class VirtualWire {
public:
    VirtualWire(Scheduler& clock, DeviceModel& device, uint32_t seed = 1);
    ~VirtualWire();
    VirtualWire(const VirtualWire&) = delete;
    VirtualWire& operator=(const VirtualWire&) = delete;

    // The engine's end of the cable.
    SerialDevice& hostPort();

    // Seeded faults of each direction.
    LineFaults toDevice;
    LineFaults toHost;
    // From the device's last received character to its first answering one.
    Millis turnaround{2};

    // Edits the next burst the device sends before it goes on the wire (flip a byte, cut it short, clear it
    // to swallow the answer). Edits queue up, one per burst.
    void editNextReply(std::function<void(std::vector<uint8_t>&)> edit);
    // Takes whatever the device has ready without it having received anything (a device that speaks first).
    void flushDevice();

    // The host side's modem lines and opening.
    void setCts(bool on);
    bool failOpen = false;
    // Unplugs the cable: the host port closes and reports it.
    void unplug();

    // Everything that went on the wire in each direction, after the faults.
    const std::vector<uint8_t>& sentByHost() const { return sentByHost_; }
    const std::vector<uint8_t>& sentByDevice() const { return sentByDevice_; }
    // True when no character is on its way in either direction.
    bool quiet() const { return inFlight_ == 0; }

private:
    class HostPort;
    enum class Direction { ToDevice, ToHost };

    void transmit(Direction direction, std::vector<uint8_t> bytes, Millis earliest);
    void schedule(Direction direction, int64_t atMillis, std::vector<uint8_t> bytes);
    void deliver(Direction direction, std::vector<uint8_t> bytes);
    void answer();
    void reportSent();

    Scheduler& clock_;
    DeviceModel& device_;
    std::unique_ptr<HostPort> host_;
    FaultInjector faults_;
    std::deque<std::function<void(std::vector<uint8_t>&)>> edits_;
    // Microseconds at which each direction's transmitter is free again.
    uint64_t hostFreeAt_ = 0;
    uint64_t deviceFreeAt_ = 0;
    // Scheduled deliveries by key, so that a wire that goes first leaves no step pointing at it.
    std::map<uint64_t, TimerId> pending_;
    uint64_t nextKey_ = 1;
    int inFlight_ = 0;
    std::vector<uint8_t> sentByHost_;
    std::vector<uint8_t> sentByDevice_;
};

}  // namespace panlink::sim
