/*
 * Runs the Tarn model behind the virtual wire, which delays each character by its time on the
 * line, injects seeded faults and lets tests rewrite the panel's answers. The fixture opens the
 * host port at 4800 baud 8E1 and listens with Receiver, which logs the bytes and the virtual time
 * of the last burst. All timing comes from the shared VirtualScheduler, advanced only by the test.
 */
#include "sim/virtual_wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/checksum.h"
#include "core/virtual_clock.h"
#include "sim/tarn_model.h"

namespace panlink::sim {
namespace {

std::vector<uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The engine's side of the wire as a plain listener: what arrived, and when.
struct Receiver : SerialListener {
    explicit Receiver(const Scheduler& clock) : clock(clock) {}
    void bytesReceived(std::span<const uint8_t> in) override {
        received.insert(received.end(), in.begin(), in.end());
        lastAt = clock.now();
    }
    void deviceLost() override { lost = true; }
    const Scheduler& clock;
    std::vector<uint8_t> received;
    // Stays -1 until the first burst arrives.
    Millis lastAt{-1};
    bool lost = false;
};

class VirtualWireTest : public ::testing::Test {
protected:
    void SetUp() override {
        wire.hostPort().setListener(&host);
        ASSERT_TRUE(wire.hostPort().open("Com2", LineSettings{4800, 8, Parity::Even, StopBits::One}));
    }

    VirtualScheduler clock;
    TarnModel panel{4};
    VirtualWire wire{clock, panel, 7};
    Receiver host{clock};
};

TEST_F(VirtualWireTest, charactersTakeTheirTimeAtTheLineSpeed) {
    // 4800 baud 8E1: 11 bits, 2.292 ms a character. The 9-byte request is in after 21 ms, the answer starts
    // after the turnaround and its 266 characters take 609.6 ms more.
    wire.turnaround = Millis(2);
    wire.hostPort().write(bytes("\x01RD.PCF0\r"));
    // At 20 ms the ninth character is still on the line, since 9 × 2.292 = 20.6 ms.
    clock.advance(Millis(20));
    EXPECT_TRUE(panel.received().empty());
    clock.advance(Millis(1));
    ASSERT_EQ(panel.received().size(), 1u);
    EXPECT_EQ(panel.received()[0].at, Millis(21));

    // The answer is still queued or in flight, so the wire is not quiet until the clock runs it
    // out.
    EXPECT_FALSE(wire.quiet());
    clock.runUntilIdle();
    EXPECT_TRUE(wire.quiet());
    EXPECT_EQ(host.received.size(), 266u);
    EXPECT_EQ(host.lastAt, Millis(21 + 2 + 610));
}

TEST_F(VirtualWireTest, faultsRepeatWithTheSeed) {
    auto run = [](uint32_t seed) {
        VirtualScheduler clock;
        TarnModel panel(4);
        VirtualWire wire(clock, panel, seed);
        // Faults at 2 percent on each of the first three kinds, in the panel-to-host direction
        // only.
        wire.toHost = LineFaults{0.02, 0.02, 0.02, false};
        wire.hostPort().open("Com2", LineSettings{});
        wire.hostPort().write(bytes("\x01RD.PCF1\r"));
        clock.runUntilIdle();
        return wire.sentByDevice();
    };
    const auto first = run(11);
    // The same seed must give the same damaged bytes and another seed different ones; compared
    // with the model's clean answer, the faults must show.
    EXPECT_EQ(run(11), first);
    EXPECT_NE(run(12), first);

    TarnModel clean(4);
    clean.receive(bytes("\x01RD.PCF1\r"), Millis(0));
    EXPECT_NE(first, clean.takeOutput());
}

TEST_F(VirtualWireTest, droppedOrSilentLinesCarryNothing) {
    // With every byte dropped, the panel never sees a full frame.
    wire.toDevice.drop = 1.0;
    wire.hostPort().write(bytes("\x01RD.PCF0\r"));
    clock.runUntilIdle();
    EXPECT_TRUE(panel.received().empty());

    wire.toDevice.drop = 0;
    // Only the host direction is silenced: the panel still takes the request, but its answer is
    // lost.
    wire.toHost.silent = true;
    wire.hostPort().write(bytes("\x01RD.PCF0\r"));
    clock.runUntilIdle();
    EXPECT_EQ(panel.received().size(), 1u);
    EXPECT_TRUE(host.received.empty());
}

TEST_F(VirtualWireTest, scriptedEditsTouchOneAnswerEach) {
    // Edits queue one per reply, in order: the first answer gets a flipped bit, the second is
    // cleared, and the third passes untouched.
    wire.editNextReply([](std::vector<uint8_t>& reply) { reply[100] ^= 0x10; });
    wire.editNextReply([](std::vector<uint8_t>& reply) { reply.clear(); });
    for (int i = 0; i < 3; ++i)
        wire.hostPort().write(bytes("\x01RD.PCF0\r"));
    clock.runUntilIdle();
    // Only two answers arrive; the second one received is the third one sent, so its data and sum
    // still check out at offset 266 + 9.
    ASSERT_EQ(host.received.size(), 2 * 266u);
    EXPECT_NE(XorSum(std::span(host.received).subspan(9, 257)), 0);
    EXPECT_EQ(XorSum(std::span(host.received).subspan(266 + 9, 257)), 0);
}

TEST_F(VirtualWireTest, aDeviceAtAnotherSpeedHearsGarbage) {
    // The host now runs at 9600 while the panel stays at the wire's speed, so the panel decodes
    // other bytes and never sees a block read.
    wire.hostPort().setBaudRate(9600);
    wire.hostPort().write(bytes("\x01RD.PCF0\r"));
    clock.runUntilIdle();
    EXPECT_NE(wire.sentByHost(), bytes("\x01RD.PCF0\r"));
    for (const TarnFrame& frame : panel.received())
        EXPECT_NE(frame.kind, TarnFrame::Kind::BlockRead);
}

TEST_F(VirtualWireTest, unplugClosesTheHostPort) {
    wire.hostPort().write(bytes("\x01RD.PCF0\r"));
    // The wire is unplugged while the request is still on the line.
    wire.unplug();
    EXPECT_TRUE(host.lost);
    EXPECT_FALSE(wire.hostPort().isOpen());
    EXPECT_EQ(wire.hostPort().write(bytes("x")), -1);
    clock.runUntilIdle();
    EXPECT_TRUE(host.received.empty());  // the answer has no one to go to
}

}  // namespace
}  // namespace panlink::sim
