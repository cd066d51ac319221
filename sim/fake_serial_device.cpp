/*
 * A test double for SerialDevice that records each write with the clock's time and reports its
 * completion to the listener, either at once or later through completeWrites(). feed(),
 * setCtsLine() and unplug() raise listener events only while the device is open. close() only
 * marks it shut and tells the listener nothing.
 */
#include "sim/fake_serial_device.h"

namespace panlink::sim {

bool FakeSerialDevice::open(const std::string& name, const LineSettings& settings) {
    if (failOpen)
        return false;
    openedName = name;
    line = settings;
    open_ = true;
    ++opens;
    return true;
}

int FakeSerialDevice::write(std::span<const uint8_t> bytes) {
    // While closed or stalled, a write returns -1 and is not recorded.
    if (!open_ || stalled)
        return -1;
    writes.push_back({clock_ ? clock_->now() : Millis(0), std::vector<uint8_t>(bytes.begin(), bytes.end())});
    // Each held write counts once, and completeWrites() later reports each one separately.
    if (holdCompletion)
        ++heldWrites_;
    else if (listener_)
        listener_->writeCompleted();
    return static_cast<int>(bytes.size());
}

void FakeSerialDevice::completeWrites() {
    for (; heldWrites_ > 0; --heldWrites_) {
        if (listener_)
            listener_->writeCompleted();
    }
}

void FakeSerialDevice::setDtr(bool on) {
    // A refused call leaves dtr and dtrChanges as they were.
    if (refuseModemLines)
        return;
    dtr = on;
    dtrChanges.push_back(on);
}

void FakeSerialDevice::setRts(bool on) {
    if (refuseModemLines)
        return;
    rts = on;
}

void FakeSerialDevice::feed(std::span<const uint8_t> bytes) {
    if (open_ && listener_)
        listener_->bytesReceived(bytes);
}

void FakeSerialDevice::feed(std::string_view bytes) {
    feed(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void FakeSerialDevice::setCtsLine(bool on) {
    ctsLine = on;
    // The new level is kept even while closed, but only an open device reports it.
    if (open_ && listener_)
        listener_->ctsChanged(on);
}

void FakeSerialDevice::unplug() {
    // Unplugging a closed device does nothing, so deviceLost comes at most once per open.
    if (!open_)
        return;
    open_ = false;
    if (listener_)
        listener_->deviceLost();
}

// Joins the payloads in the order written; the time stamps are dropped with them.
std::vector<uint8_t> FakeSerialDevice::takeWritten() {
    std::vector<uint8_t> all;
    for (const Write& w : writes)
        all.insert(all.end(), w.bytes.begin(), w.bytes.end());
    writes.clear();
    return all;
}

}  // namespace panlink::sim
