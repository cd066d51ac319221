// The SerialDevice contract against the fake device and the virtual wire (the Qt adapter runs it in
// tests/qt/link).

#include "tests/link/serial_device_contract.h"

#include <utility>

#include "core/virtual_clock.h"
#include "sim/device_model.h"
#include "sim/fake_serial_device.h"
#include "sim/virtual_wire.h"

namespace panlink::testing {
namespace {

// Runs the contract against sim::FakeSerialDevice with no clock; opening failures and unplugging
// are set directly on the fake.
class FakeHarness {
public:
    SerialDevice& device() { return fake_; }
    std::string name() { return "Com1"; }
    void failNextOpen() { fake_.failOpen = true; }
    void peerSends(std::span<const uint8_t> bytes) { fake_.feed(bytes); }
    // The count is ignored: the bytes the fake has recorded by the time of the call are returned.
    std::vector<uint8_t> peerReceived(std::size_t /*count*/) { return fake_.takeWritten(); }
    // The condition is checked once and no time passes, so it must already hold when the call is
    // made.
    bool runUntil(const std::function<bool()>& condition) { return condition(); }
    void unplug() { fake_.unplug(); }

private:
    sim::FakeSerialDevice fake_;
};

// The other end of the wire: keeps what arrives and sends what the test gives it, in any line format.
class PeerModel : public sim::DeviceModel {
public:
    std::string_view name() const override { return "peer"; }
    void receive(std::span<const uint8_t> bytes, Millis) override {
        received.insert(received.end(), bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> takeOutput() override { return std::exchange(output, {}); }
    LineSettings line() const override { return LineSettings{4800, 8, Parity::Even, StopBits::One}; }
    bool acceptsLine(const LineSettings&) const override { return true; }

    std::vector<uint8_t> received;
    std::vector<uint8_t> output;
};

// Runs the contract over sim::VirtualWire on a VirtualScheduler; every wait advances virtual time
// until its condition holds or 10 000 ms have passed.
class WireHarness {
public:
    SerialDevice& device() { return wire_.hostPort(); }
    std::string name() { return "Com1"; }
    void failNextOpen() { wire_.failOpen = true; }
    void peerSends(std::span<const uint8_t> bytes) {
        peer_.output.assign(bytes.begin(), bytes.end());
        wire_.flushDevice();
    }
    std::vector<uint8_t> peerReceived(std::size_t count) {
        // Waits until count bytes have reached the peer, then returns them and empties received,
        // so the next call sees only newer bytes.
        clock_.runUntil([&] { return peer_.received.size() >= count; }, Millis(10'000));
        return std::exchange(peer_.received, {});
    }
    bool runUntil(const std::function<bool()>& condition) { return clock_.runUntil(condition, Millis(10'000)); }
    void unplug() { wire_.unplug(); }

private:
    // clock_ and peer_ are declared before wire_, so both are constructed before wire_ is built
    // from them.
    VirtualScheduler clock_;
    PeerModel peer_;
    sim::VirtualWire wire_{clock_, peer_};
};

// Each instantiation runs every registered contract test with its harness; Fake and VirtualWire
// prefix the test names in the output.
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, SerialDeviceContract, FakeHarness);
INSTANTIATE_TYPED_TEST_SUITE_P(VirtualWire, SerialDeviceContract, WireHarness);

}  // namespace
}  // namespace panlink::testing
