#pragma once

// What the link expects of every SerialDevice, run against each implementation: the fake device of the link
// tests, the virtual wire of the protocol tests, and QSerialPort over a pseudo-terminal. A test program
// instantiates the suite with its harnesses:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(Fake, SerialDeviceContract, FakeHarness);
//
// A harness is default-constructible and offers:
//   SerialDevice& device();
//   std::string name();                          a name that opens
//   void failNextOpen();                         the next open fails (no such device, or it is busy)
//   void peerSends(std::span<const uint8_t>);    the other end of the line sends
//   std::vector<uint8_t> peerReceived(std::size_t count);  what reached the other end, once `count` bytes
//                                                have or the harness gave up waiting
//   bool runUntil(std::function<bool()>);        lets time pass (the clock, or the event loop)
//   void unplug();                               the device goes away while open
//
// The listener hears writeCompleted() once per write that took bytes, after they have left.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/serial_device.h"

namespace panlink::testing {

class ContractListener : public SerialListener {
public:
    void bytesReceived(std::span<const uint8_t> bytes) override {
        received.insert(received.end(), bytes.begin(), bytes.end());
    }
    void deviceLost() override { ++lost; }
    void writeCompleted() override { ++completed; }

    std::vector<uint8_t> received;
    int lost = 0;
    int completed = 0;
};

inline std::vector<uint8_t> everyByteValue(std::size_t count) {
    std::vector<uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

template <typename Harness>
class SerialDeviceContract : public ::testing::Test {
protected:
    SerialDeviceContract() { harness.device().setListener(&listener); }
    ~SerialDeviceContract() override {
        harness.device().close();
        harness.device().setListener(nullptr);
    }

    bool open() {
        return harness.device().open(harness.name(), LineSettings{4800, 8, Parity::Even, StopBits::One});
    }
    int write(const std::vector<uint8_t>& bytes) { return harness.device().write(bytes); }
    bool received(std::size_t count) {
        return harness.runUntil([&] { return listener.received.size() >= count; });
    }

    Harness harness;
    ContractListener listener;
};

TYPED_TEST_SUITE_P(SerialDeviceContract);

// Every byte value passes unchanged and in order both ways, a closed device neither writes nor hands over
// bytes, and it opens again.
TYPED_TEST_P(SerialDeviceContract, carriesEveryByteBothWaysOnlyWhileOpen) {
    SerialDevice& device = this->harness.device();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(this->write({1, 2, 3}), -1) << "a closed device writes nothing";

    ASSERT_TRUE(this->open());
    EXPECT_TRUE(device.isOpen());
    const std::vector<uint8_t> frame = everyByteValue(300);
    EXPECT_EQ(this->write(frame), 300);
    EXPECT_EQ(this->harness.peerReceived(frame.size()), frame);

    const std::vector<uint8_t> reply = everyByteValue(512);
    this->harness.peerSends(reply);
    ASSERT_TRUE(this->received(reply.size()));
    EXPECT_EQ(this->listener.received, reply);

    device.close();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(this->write({1, 2, 3}), -1);
    this->listener.received.clear();

    ASSERT_TRUE(this->open()) << "a closed device opens again";
    EXPECT_EQ(this->write({0x01, 0x0D}), 2);
    EXPECT_EQ(this->harness.peerReceived(2), (std::vector<uint8_t>{0x01, 0x0D}));
    this->harness.peerSends(std::vector<uint8_t>{0x06});
    ASSERT_TRUE(this->received(1));
    EXPECT_EQ(this->listener.received, (std::vector<uint8_t>{0x06}));
}

// The link changes the line and works the modem lines while open; a device that cannot carry a call out
// (a pseudo-terminal has no DTR) ignores it and stays open.
TYPED_TEST_P(SerialDeviceContract, lineSettingsAndModemLinesLeaveThePortOpenAndCarrying) {
    SerialDevice& device = this->harness.device();
    ASSERT_TRUE(this->open());
    device.setBaudRate(9600);
    device.setParity(Parity::None);
    device.setStopBits(StopBits::Two);
    device.setDataBits(8);
    device.setDtr(true);
    device.setRts(false);
    (void)device.cts();
    device.purgeInput();
    device.setDtr(false);
    EXPECT_TRUE(device.isOpen());

    EXPECT_EQ(this->write({'A', 'T', '\r'}), 3);
    EXPECT_EQ(this->harness.peerReceived(3), (std::vector<uint8_t>{'A', 'T', '\r'}));
    this->harness.peerSends(std::vector<uint8_t>{'O', 'K'});
    ASSERT_TRUE(this->received(2));
}

TYPED_TEST_P(SerialDeviceContract, aFailedOpenLeavesTheDeviceClosed) {
    this->harness.failNextOpen();
    EXPECT_FALSE(this->open());
    EXPECT_FALSE(this->harness.device().isOpen());
    EXPECT_EQ(this->write({1}), -1);
}

// An unplugged device closes and says so once; the link then reports the lost port.
TYPED_TEST_P(SerialDeviceContract, aLostDeviceClosesAndIsReported) {
    ASSERT_TRUE(this->open());
    this->harness.unplug();
    ASSERT_TRUE(this->harness.runUntil([&] { return this->listener.lost > 0; }));
    EXPECT_EQ(this->listener.lost, 1);
    EXPECT_FALSE(this->harness.device().isOpen());
    EXPECT_EQ(this->write({1}), -1);
}

// The link starts its answer window when a frame has left: every write that took bytes is heard as completed,
// once, also when the next write was handed over before the first had left; a refused write is not.
TYPED_TEST_P(SerialDeviceContract, everyWriteThatTookBytesIsCompletedOnce) {
    EXPECT_EQ(this->write({1}), -1);
    ASSERT_TRUE(this->open());
    EXPECT_EQ(this->write(everyByteValue(200)), 200);
    EXPECT_EQ(this->write({1, 2, 3}), 3);
    EXPECT_EQ(this->harness.peerReceived(203).size(), 203u);
    ASSERT_TRUE(this->harness.runUntil([&] { return this->listener.completed >= 2; }));

    EXPECT_EQ(this->write({0x06}), 1);
    EXPECT_EQ(this->harness.peerReceived(1).size(), 1u);
    ASSERT_TRUE(this->harness.runUntil([&] { return this->listener.completed >= 3; }));
    EXPECT_EQ(this->listener.completed, 3);
}

REGISTER_TYPED_TEST_SUITE_P(SerialDeviceContract, carriesEveryByteBothWaysOnlyWhileOpen,
                            lineSettingsAndModemLinesLeaveThePortOpenAndCarrying,
                            aFailedOpenLeavesTheDeviceClosed, aLostDeviceClosesAndIsReported,
                            everyWriteThatTookBytesIsCompletedOnce);

}  // namespace panlink::testing
