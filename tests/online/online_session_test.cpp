// The on-line cycle inside a modem session: Tarn and Mira with their command frames, Vela with its on-line
// blocks and "OL" commands, against the simulated panels behind the simulated modem, in virtual time.

#include <gtest/gtest.h>

#include <algorithm>

#include "online/keypad_display.h"
#include "online/online_frames.h"
#include "tests/online/online_fixtures.h"

namespace panlink {
namespace {

using testing::OnlineSessionLine;

TEST(OnlineSession, aTarnKeyIsFollowedByTwoPollsOfItsKeypad) {
    OnlineSessionLine line("tarn4");
    line.online().open();
    ASSERT_TRUE(line.runUntil([&] { return line.polledIndexes().size() >= 5; }));
    line.online().selectKeypad(2);
    line.online().pressKey(7, KeyInput::Mouse);
    const std::size_t before = line.polledIndexes().size();
    ASSERT_TRUE(line.runUntil([&] { return line.polledIndexes().size() >= before + 5; }));
    const auto indexes = line.polledIndexes();
    // Without keys the keypads are asked in turn; then the key and two follow-ups go to keypad C.
    EXPECT_EQ(std::vector<int>(indexes.begin(), indexes.begin() + 4), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(std::vector<int>(indexes.begin() + static_cast<long>(before),
                               indexes.begin() + static_cast<long>(before) + 5),
              (std::vector<int>{2, 2, 2, 3, 0}));
    EXPECT_EQ(line.live().keysTaken[2], "7");
    EXPECT_EQ(line.ws().transferState(), TransferState::ModemOnline);
}

TEST(OnlineSession, miraIndexesStartWithOneTwiceThenAlternate) {
    OnlineSessionLine line("mira4");
    line.online().open();
    ASSERT_TRUE(line.runUntil([&] { return line.polledIndexes().size() >= 6; }));
    const auto indexes = line.polledIndexes();
    EXPECT_EQ(std::vector<int>(indexes.begin(), indexes.begin() + 6), (std::vector<int>{1, 1, 0, 1, 0, 1}));
}

TEST(OnlineSession, theUserCodeArmsAPartitionAndTheClockIsSetAndReadBack) {
    for (const char* kind : {"tarn6", "mira6"}) {
        SCOPED_TRACE(kind);
        OnlineSessionLine line(kind);
        line.online().open();
        for (const char k : std::string("1234#"))
            line.online().pressKey(keyCodeOf(k), KeyInput::Keyboard);
        ASSERT_TRUE(line.runUntil([&] { return (line.online().status.partitions[0] & 0x40) != 0; }));
        EXPECT_EQ(line.live().keysTaken[0], "1234#");
        EXPECT_EQ(line.online().status.freshCount, kFreshSession);
        line.run(Millis(3000));
        // The LED of partition A: the Tarn's own, the Mira's LED 9 under "-DOZOR-".
        const OnlineStatus& status = line.online().status;
        if (isMira(line.ws().deviceKind))
            EXPECT_EQ(miraKeypadLeds(status).inputs[8], led::On);
        else
            EXPECT_EQ(tarnKeypadLeds(status, 0).partitions[0], led::On);

        line.online().setClock({22, 15, 1, 2, 2027});
        ASSERT_TRUE(line.runUntil([&] { return !line.online().clock.pending; }));
        EXPECT_EQ(line.count(OnlineEvent::Clock), 1);
        line.run(Millis(2000));
        EXPECT_EQ(line.online().status.clockHour, 0x22);
        EXPECT_EQ(line.online().status.clockMinute, 0x15);
        EXPECT_EQ(line.live().clock().year, 2027);
    }
}

TEST(OnlineSession, troublesAndRefusalsInTheSession) {
    OnlineSessionLine line("tarn5");
    line.live().options.troubleBits = {13};
    line.live().options.ngEvery = 3;
    line.online().open();
    line.online().showTroubles();
    ASSERT_TRUE(line.runUntil([&] { return line.count(OnlineEvent::Troubles) > 0; }));
    EXPECT_EQ(line.online().status.troubles, 0x2000);
    // Every third request refused: the refusal's immediate timeout sends the next poll.
    line.run(Millis(20'000));
    EXPECT_EQ(line.ws().transferState(), TransferState::ModemOnline);
    EXPECT_GT(line.count(OnlineEvent::Status), 10);
}

TEST(OnlineSession, closingReturnsToTheIdleSessionAndTheSessionEndStopsTheCycle) {
    OnlineSessionLine line("tarn4");
    line.online().open();
    line.run(Millis(3000));
    line.online().close();
    EXPECT_EQ(line.ws().transferState(), TransferState::ModemReady);
    const int statuses = line.count(OnlineEvent::Status);
    line.run(Millis(3000));
    EXPECT_EQ(line.count(OnlineEvent::Status), statuses);

    line.online().open();
    line.run(Millis(3000));
    line.t->engine.port().deviceLost();
    line.run(Millis(3000));
    EXPECT_TRUE(line.online().stopped());
    EXPECT_EQ(line.count(OnlineEvent::Stopped), 1);
    EXPECT_TRUE(line.ws().pendingError().starts_with("Port:"));
}

std::vector<int> onlineBlocks(const std::vector<int>& blocks) {
    std::vector<int> out;
    for (const int b : blocks)
        if (b >= 0x41)
            out.push_back(b);
    return out;
}

TEST(OnlineVela, theBlocksOfOneCycleAndTheTroublesMemoryOnlyFromVersionEight) {
    struct Case {
        std::size_t keyRow;
        std::vector<int> cycle;
    };
    const std::vector<Case> cases = {
        // G, A, C|E, A, E, C|A, E, A, C|E, A, E, C|A, E, A, C|E, A
        {8,
         {0x47, 0x41, 0x43, 0x41, 0x45, 0x43, 0x45, 0x41, 0x43, 0x41, 0x45, 0x43, 0x45, 0x41, 0x43, 0x41,
          0x47}},
        {7,
         {0x47, 0x41, 0x45, 0x41, 0x45, 0x41, 0x45, 0x41, 0x45, 0x41, 0x45, 0x41, 0x45, 0x41, 0x45, 0x41,
          0x47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyRow);
        OnlineSessionLine line("vela", c.keyRow);
        line.online().open();
        sim::VelaMemoryModel& memory = *line.panel->velaMemory();
        // The opening reads the clock block twice (counter 0, then 1); the first cycle learns whether the
        // troubles memory is kept, the second shows the whole order.
        ASSERT_TRUE(
            line.runUntil([&] { return onlineBlocks(memory.blocksRead).size() >= 34; }, Millis(600'000)));
        const auto blocks = onlineBlocks(memory.blocksRead);
        EXPECT_EQ(std::vector<int>(blocks.begin() + 17, blocks.begin() + 34), c.cycle);
    }
}

TEST(OnlineVela, keysArmThePanelAndTheProgrammingModeLightsProgram) {
    OnlineSessionLine line("vela");
    line.online().open();
    line.run(Millis(3000));
    for (const char k : std::string("1234#"))
        line.online().pressKey(keyCodeOf(k), KeyInput::Mouse);
    ASSERT_TRUE(line.runUntil([&] { return (line.online().vela.systemFlags & 0x08) != 0; }, Millis(120'000)));
    EXPECT_TRUE(line.live().armed[0]);
    EXPECT_EQ(line.live().velaCommands.front(), 0xF7);

    // The code and "*": the panel answers with status 10, key forwarding, PROGRAM blinking.
    for (const char k : std::string("1234*"))
        line.online().pressKey(keyCodeOf(k), KeyInput::Mouse);
    ASSERT_TRUE(line.runUntil([&] { return line.online().vela.mode == 1; }, Millis(60'000)));
    EXPECT_EQ(line.online().vela.programLed, 170);
    // In key forwarding "1" asks for the bit mask (status 16); "*" leaves the mode.
    line.online().pressKey(1, KeyInput::Mouse);
    ASSERT_TRUE(line.runUntil([&] { return line.online().vela.mode == 2; }, Millis(60'000)));
    EXPECT_EQ(line.online().vela.beepPattern, 0xCCC000u);
    line.online().pressKey(3, KeyInput::Mouse);
    line.online().pressKey(key::Hash, KeyInput::Mouse);
    ASSERT_TRUE(line.runUntil([&] { return line.live().bitMask == 0x04; }, Millis(60'000)));
}

TEST(OnlineVela, theClockIsSetByStatus255AndReadBackFromItsBlock) {
    OnlineSessionLine line("vela");
    line.online().open();
    line.run(Millis(3000));
    line.online().setClock({6, 30, 24, 12, 2026});
    ASSERT_TRUE(line.runUntil([&] { return !line.online().clock.pending; }, Millis(60'000)));
    ASSERT_TRUE(line.runUntil([&] { return line.online().vela.hour == 0x06; }, Millis(60'000)));
    EXPECT_EQ(line.online().vela.minute, 0x30);
    EXPECT_EQ(line.online().vela.day, 0x24);
    EXPECT_EQ(line.online().vela.month, 0x12);
    EXPECT_EQ(line.live().clock().year, 2026);
}

TEST(OnlineVela, aReplyWithABadCheckByteChangesNothing) {
    OnlineSessionLine line("vela");
    line.online().open();
    line.run(Millis(2000));
    const VelaOnlineState before = line.online().vela;
    const int statuses = line.count(OnlineEvent::Status);
    // Status 16 would switch to the bit-mask entry; its check byte is wrong.
    std::vector<uint8_t> reply{0x01, 'o', 'l', 0x11, 16, 0x05, 0, 0, 0, 0, 0, 0, 0, 0x00};
    TSerialPort& port = line.t->engine.port();
    port.bytesReceived(reply);
    EXPECT_EQ(line.online().vela.mode, before.mode);
    EXPECT_EQ(line.online().vela.bitMask, before.bitMask);
    // The reply stopped the response timer; the cycle goes on all the same.
    line.run(Millis(12'000));
    EXPECT_GT(line.count(OnlineEvent::Status), statuses);
}

}  // namespace
}  // namespace panlink
