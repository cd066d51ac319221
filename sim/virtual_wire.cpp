/*
 * Simulates a serial cable in both directions on a scheduler clock. A host write passes through
 * the to-device faults into transmit. Transmit places each character one character time after the
 * transmitter is free, groups the characters that arrive in the same millisecond, and schedules
 * one delivery per group. A delivery to the device feeds the device model, then takes its output,
 * applies any queued edit and the to-host faults, and transmits it back after the turnaround.
 * Every scheduled step is kept in pending_ by key, so the destructor can cancel whatever has not
 * run yet.
 */
#include "sim/virtual_wire.h"

#include <algorithm>
#include <utility>

namespace panlink::sim {

// The engine's end of the cable. Opening fails while the wire's failOpen is set. Setters change
// line_ even while the port is closed, and line_ times characters in both directions.
class VirtualWire::HostPort : public SerialDevice {
public:
    explicit HostPort(VirtualWire& wire) : wire_(wire) {}

    void setListener(SerialListener* listener) override { listener_ = listener; }
    bool open(const std::string& /*name*/, const LineSettings& line) override {
        if (wire_.failOpen)
            return false;
        line_ = line;
        open_ = true;
        return true;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    // Returns -1 when closed; otherwise it returns the count of the bytes given, even if the
    // faults dropped or changed some on the wire.
    int write(std::span<const uint8_t> bytes) override {
        if (!open_)
            return -1;
        wire_.transmit(Direction::ToDevice, wire_.faults_.apply(wire_.toDevice, bytes), wire_.clock_.now());
        // Must come after transmit, because reportSent reads hostFreeAt_, which transmit has just
        // moved to the end of the last character.
        wire_.reportSent();
        return static_cast<int>(bytes.size());
    }
    void setBaudRate(uint32_t baud) override { line_.baudRate = baud; }
    void setParity(Parity parity) override { line_.parity = parity; }
    void setStopBits(StopBits stopBits) override { line_.stopBits = stopBits; }
    void setDataBits(uint8_t dataBits) override { line_.dataBits = dataBits; }
    void setDtr(bool on) override { dtr_ = on; }
    void setRts(bool on) override { rts_ = on; }
    bool cts() override { return cts_; }
    void purgeInput() override {}

    const LineSettings& line() const { return line_; }
    SerialListener* listener() const { return listener_; }
    void setCts(bool on) {
        cts_ = on;
        if (open_ && listener_)
            listener_->ctsChanged(on);
    }
    // A port that is already closed is left alone and reports no deviceLost.
    void unplug() {
        if (!open_)
            return;
        open_ = false;
        if (listener_)
            listener_->deviceLost();
    }

private:
    VirtualWire& wire_;
    SerialListener* listener_ = nullptr;
    LineSettings line_;
    bool open_ = false;
    bool dtr_ = false;
    bool rts_ = false;
    // Starts as clear to send, so the host may write until setCts(false) is called.
    bool cts_ = true;
};

VirtualWire::VirtualWire(Scheduler& clock, DeviceModel& device, uint32_t seed)
    : clock_(clock), device_(device), host_(std::make_unique<HostPort>(*this)), faults_(seed) {}

// The scheduled lambdas capture this, so any that have not run are cancelled here.
VirtualWire::~VirtualWire() {
    for (const auto& [key, id] : pending_)
        clock_.cancel(id);
}

SerialDevice& VirtualWire::hostPort() {
    return *host_;
}

void VirtualWire::editNextReply(std::function<void(std::vector<uint8_t>&)> edit) {
    edits_.push_back(std::move(edit));
}

void VirtualWire::flushDevice() {
    answer();
}

void VirtualWire::setCts(bool on) {
    host_->setCts(on);
}

void VirtualWire::unplug() {
    host_->unplug();
}

// The host's write is done when its last character has left the wire.
void VirtualWire::reportSent() {
    // Rounds microseconds up to whole milliseconds: hostFreeAt_ 10,417 gives 11 ms. If that time
    // has already passed, the delay is 0.
    const auto doneAt = static_cast<int64_t>((hostFreeAt_ + 999) / 1000);
    const Millis delay(std::max<int64_t>(0, doneAt - clock_.now().count()));
    const uint64_t key = nextKey_++;
    const TimerId id = clock_.runAfter(delay, [this, key] {
        // Drops its own key first, so the destructor never cancels a timer that has already fired.
        pending_.erase(key);
        if (host_->isOpen() && host_->listener())
            host_->listener()->writeCompleted();
    });
    pending_.emplace(key, id);
}

void VirtualWire::transmit(Direction direction, std::vector<uint8_t> bytes, Millis earliest) {
    if (bytes.empty())
        return;
    // Both ends run at the host's settings; when the device cannot follow them the characters are garbage.
    const LineSettings& line = host_->line();
    const bool garbled = !device_.acceptsLine(line);
    // Kept at least 1 µs, so that each character still moves time forward.
    const uint64_t characterMicros = std::max<uint64_t>(1, line.characterMicros());
    uint64_t& freeAt = direction == Direction::ToDevice ? hostFreeAt_ : deviceFreeAt_;
    // Starts at the later of earliest (ms turned into µs) and the moment this transmitter is free,
    // so a second burst queues behind the first. Example: earliest 5 ms and freeAt 7,300 µs gives
    // t = 7,300.
    uint64_t t = std::max<uint64_t>(static_cast<uint64_t>(earliest.count()) * 1000, freeAt);
    std::vector<uint8_t>& transcript = direction == Direction::ToDevice ? sentByHost_ : sentByDevice_;

    std::vector<uint8_t> group;
    int64_t groupMillis = -1;
    for (uint8_t b : bytes) {
        // t is the end of this character, and arrival rounds it up to a whole millisecond. With
        // characterMicros 1042 from t = 0, the first two characters end at 1,042 and 2,084 µs and
        // arrive at 2 and 3 ms.
        t += characterMicros;
        const auto arrival = static_cast<int64_t>((t + 999) / 1000);
        if (garbled)
            b = faults_.randomByte();
        transcript.push_back(b);
        // A group goes out when the arrival millisecond changes. The first byte never flushes,
        // because the group is still empty.
        if (arrival != groupMillis && !group.empty()) {
            schedule(direction, groupMillis, std::move(group));
            group.clear();
        }
        groupMillis = arrival;
        group.push_back(b);
    }
    schedule(direction, groupMillis, std::move(group));
    // The next burst in this direction starts no earlier than the end of this one.
    freeAt = t;
}

void VirtualWire::schedule(Direction direction, int64_t atMillis, std::vector<uint8_t> bytes) {
    const Millis delay(std::max<int64_t>(0, atMillis - clock_.now().count()));
    const uint64_t key = nextKey_++;
    // Counts groups scheduled but not yet delivered; quiet() is true only at zero.
    ++inFlight_;
    const TimerId id = clock_.runAfter(delay, [this, direction, key, bytes = std::move(bytes)]() mutable {
        // The key is erased before deliver, which may schedule further steps through answer.
        pending_.erase(key);
        --inFlight_;
        deliver(direction, std::move(bytes));
    });
    pending_.emplace(key, id);
}

void VirtualWire::deliver(Direction direction, std::vector<uint8_t> bytes) {
    if (direction == Direction::ToDevice) {
        // The device answers right after each delivered group, so the turnaround counts from that
        // group's arrival.
        device_.receive(bytes, clock_.now());
        answer();
        return;
    }
    if (host_->isOpen() && host_->listener())
        host_->listener()->bytesReceived(bytes);
}

void VirtualWire::answer() {
    std::vector<uint8_t> reply = device_.takeOutput();
    if (reply.empty())
        return;
    // Only a non-empty burst uses up an edit. The edit runs before the to-host faults. If the edit
    // clears the reply, transmit returns early and nothing is sent.
    if (!edits_.empty()) {
        auto edit = std::move(edits_.front());
        edits_.pop_front();
        edit(reply);
    }
    transmit(Direction::ToHost, faults_.apply(toHost, reply), clock_.now() + turnaround);
}

}  // namespace panlink::sim
