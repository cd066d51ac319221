// The LCD keypad memory transfer against the Tarn model's keypads.

#include "transfer/lcd_keypad_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/transfer/direct_fixture.h"
#include "transfer/direct_frames.h"

namespace panlink {
namespace {

using testing::DirectFixture;
using Kind = sim::TarnFrame::Kind;

// 1552 bytes make 388 four-byte steps, the last at offset 1548; neither read nor write touches
// offsets beyond that.
constexpr std::size_t kTransferred = 1552;

// Returns the addresses of the panel's received frames of one kind, in arrival order.
std::vector<uint16_t> addressesOf(const DirectFixture& f, Kind kind) {
    std::vector<uint16_t> addresses;
    for (const auto& frame : f.panel.received())
        if (frame.kind == kind)
            addresses.push_back(frame.address);
    return addresses;
}

TEST(KeypadFrame, checksumOfTheEndFrameIsFF) {
    const uint8_t end[] = {'@'};
    EXPECT_EQ(keypad_frame::checksum(end), 0xFF);
    // The end-of-write frame is 0xFF, '@' and that 0xFF checksum.
    EXPECT_EQ(keypad_frame::endOfWrite(), (std::vector<uint8_t>{0xFF, '@', 0xFF}));
}

TEST(LcdKeypadTransfer, readFillsOffsets0To1551OfTheChosenKeypadOnly) {
    DirectFixture f(4, kind::TarnV4);
    f.panel.activeKeypad = 2;
    // Marks a byte past the transferred range, to show that the read leaves it alone.
    f.t.ws.keypadMemories.keypad(1)[1600] = 0x77;
    // Keypad 2 is keypad(1) in memory; the line drops parity for the transfer and must return to
    // even parity when it ends.
    ASSERT_EQ(f.transfers.readKeypad(2), DirectTransfers::Refusal::None);
    EXPECT_EQ(f.t.ws.transferState(), TransferState::LcdRead);
    EXPECT_EQ(f.port.currentLine().parity, Parity::None);
    ASSERT_TRUE(f.runToEnd());

    const auto read = f.t.ws.keypadMemories.keypad(1);
    const auto panel = f.panel.keypads().keypad(1);
    EXPECT_TRUE(std::equal(read.begin(), read.begin() + kTransferred, panel.begin()));
    EXPECT_EQ(read[1600], 0x77);
    EXPECT_TRUE(std::all_of(f.t.ws.keypadMemories.keypad(0).begin(), f.t.ws.keypadMemories.keypad(0).end(),
                            [](uint8_t b) { return b == 0; }));
    const auto addresses = addressesOf(f, Kind::KeypadRead);
    // One read per four bytes gives 388 reads, none repeated on a clean line.
    ASSERT_EQ(addresses.size(), kTransferred / 4);
    EXPECT_EQ(addresses.back(), 1548);
    // The info text names the keypad and ends with the version taken from its bytes 1 to 3.
    EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano dane manipulatora LCD strefy 2.\rLCD v.1.05");
    EXPECT_EQ(f.port.currentLine().parity, Parity::Even);
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_NE(std::find(f.t.ui.refreshes.begin(), f.t.ui.refreshes.end(), View::EditorKeypadPage),
              f.t.ui.refreshes.end());
    // The image is independent of the keypads.
    EXPECT_EQ(f.t.ws.workImage.at(0), 0);
}

TEST(LcdKeypadTransfer, writeKeepsTheKeypadsVersionBytesAndEndsWithTheEndFrame) {
    DirectFixture f(4, kind::TarnV4);
    f.panel.activeKeypad = 3;
    auto memory = f.t.ws.keypadMemories.keypad(2);
    // Every file byte differs from the panel's, so any copied byte shows.
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<uint8_t>(i * 3 + 1);
    const uint8_t fileByte0 = memory[0];
    const uint8_t panelBeyond = f.panel.keypads().keypad(2)[1552];

    ASSERT_EQ(f.transfers.writeKeypad(3), DirectTransfers::Refusal::None);
    ASSERT_TRUE(f.runToEnd());

    const auto panel = f.panel.keypads().keypad(2);
    // The write first reads offset 0 once, copies the keypad's version bytes 1 to 3 into the file,
    // keeps file byte 0, and writes from offset 4 on.
    EXPECT_EQ(panel[0], 0);  // only offsets from 4 are written
    EXPECT_EQ(std::string(panel.begin() + 1, panel.begin() + 4), "105");
    EXPECT_EQ(std::string(memory.begin() + 1, memory.begin() + 4), "105");
    EXPECT_EQ(memory[0], fileByte0);
    EXPECT_TRUE(std::equal(memory.begin() + 4, memory.begin() + kTransferred, panel.begin() + 4));
    EXPECT_EQ(panel[1552], panelBeyond);
    EXPECT_EQ(addressesOf(f, Kind::KeypadRead), std::vector<uint16_t>{0});
    const auto writes = addressesOf(f, Kind::KeypadWrite);
    // That makes 387 writes, at offsets 4 to 1548, followed by the end frame.
    ASSERT_EQ(writes.size(), kTransferred / 4 - 1);
    EXPECT_EQ(writes.front(), 4);
    EXPECT_EQ(writes.back(), 1548);
    EXPECT_EQ(f.panel.received().back().kind, Kind::KeypadEnd);
    EXPECT_EQ(f.t.ws.pendingInfo(), "Zapisano dane manipulatora LCD strefy 3.");
    EXPECT_EQ(f.port.currentLine().parity, Parity::Even);
}

TEST(LcdKeypadTransfer, noiseBeforeTheFrameStartAndBadChecksumsAreDropped) {
    DirectFixture f(4, kind::TarnV4);
    // The first answer comes after noise (a false frame start among it); the second with a bad checksum,
    // which leaves it unanswered until the timer repeats the request.
    f.wire.editNextReply([](std::vector<uint8_t>& reply) {
        // The noise holds two 0xFF bytes that begin no valid frame, so the reader must find the
        // real frame start after them.
        const std::vector<uint8_t> noise{0x13, 0xFF, 0x99, 0x01, 0xFF, '$', 1, 2};
        reply.insert(reply.begin(), noise.begin(), noise.end());
    });
    f.wire.editNextReply([](std::vector<uint8_t>& reply) { reply.back() ^= 0x01; });
    f.transfers.readKeypad(1);
    ASSERT_TRUE(f.runToEnd());
    const auto read = f.t.ws.keypadMemories.keypad(0);
    EXPECT_TRUE(std::equal(read.begin(), read.begin() + kTransferred, f.panel.keypads().keypad(0).begin()));
    const auto addresses = addressesOf(f, Kind::KeypadRead);
    // The answer to the read at 4 had a bad checksum, so that request went out twice.
    EXPECT_EQ(std::count(addresses.begin(), addresses.end(), 4), 2);
    EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano dane manipulatora LCD strefy 1.\rLCD v.1.05");
}

TEST(LcdKeypadTransfer, unexpectedAnswerDuringTheWriteGoesBackTo1546) {
    DirectFixture f(4, kind::TarnV4);
    // The acknowledgement of the step at 400 comes back as an end-of-write answer.
    f.panel.refuse = [&f](const sim::TarnFrame& frame) {
        // The hook refuses nothing: it only queues an end-of-write answer for the acknowledgement
        // of the write at 400, and the frame count limits this to the first pass.
        if (frame.kind == Kind::KeypadWrite && frame.address == 400 && f.panel.received().size() < 150)
            f.wire.editNextReply([](std::vector<uint8_t>& reply) { reply = {0xFF, '@', 0xFF}; });
        return false;
    };
    f.transfers.writeKeypad(1);
    ASSERT_TRUE(f.runToEnd());
    const auto writes = addressesOf(f, Kind::KeypadWrite);
    const auto at400 = std::find(writes.begin(), writes.end(), 400);
    ASSERT_NE(at400, writes.end());
    // After that answer, the next write is at 1546 and the transfer still finishes.
    EXPECT_EQ(*(at400 + 1), 1546);
    EXPECT_EQ(f.t.ws.pendingInfo(), "Zapisano dane manipulatora LCD strefy 1.");
}

TEST(LcdKeypadTransfer, silentKeypadEndsWithNoAnswerAndOnlyFromIdle) {
    DirectFixture f(4, kind::TarnV4);
    f.wire.toHost.silent = true;
    // Keypad 5 is refused at once, and a second transfer started during the first is refused as
    // busy.
    EXPECT_EQ(f.transfers.readKeypad(5), DirectTransfers::Refusal::NoSuchKeypad);
    ASSERT_EQ(f.transfers.readKeypad(1), DirectTransfers::Refusal::None);
    EXPECT_EQ(f.transfers.writeKeypad(1), DirectTransfers::Refusal::Busy);
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ws.pendingError(), "Centrala alarmowa nie odpowiada.");
    // Six reads go out at offset 0, the first and its repeats, before the no-answer error.
    EXPECT_EQ(addressesOf(f, Kind::KeypadRead), std::vector<uint16_t>(6, 0));

    // The keypad's line stays without parity until the next block transfer asks for even parity again.
    EXPECT_EQ(f.port.currentLine().parity, Parity::None);
    f.wire.toHost.silent = false;
    // A block read sets even parity again as it starts.
    ASSERT_EQ(f.transfers.read(), DirectTransfers::Refusal::None);
    EXPECT_EQ(f.port.currentLine().parity, Parity::Even);
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano dane centrali.");
}

TEST(LcdKeypadTransfer, cancelRestoresEvenParity) {
    DirectFixture f(4, kind::TarnV4);
    f.transfers.writeKeypad(1);
    // The write is cancelled part way through, at offset 100 or later.
    ASSERT_TRUE(f.t.clock.runUntil([&] { return f.transfers.keypadTransfer().address() >= 100; }));
    f.transfers.cancel();
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_EQ(f.port.currentLine().parity, Parity::Even);
    // Running the clock on shows that no late result is reported after the cancel.
    f.t.clock.runUntilIdle(Millis(10'000));
    EXPECT_EQ(f.t.ws.pendingInfo(), "");
    // The line is fit for a block read at once.
    ASSERT_EQ(f.transfers.read(), DirectTransfers::Refusal::None);
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano dane centrali.");
}

}  // namespace
}  // namespace panlink
