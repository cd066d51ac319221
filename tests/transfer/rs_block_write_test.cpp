// The direct write against the Tarn model: the preliminary read, block order, acknowledgements and refusals.

#include "transfer/rs_block_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/transfer/direct_fixture.h"

namespace panlink {
namespace {

using testing::DirectFixture;

// Offset of the keypad address in block 0; it spans this byte and the next, and the preliminary
// read copies both from the panel into the working image.
constexpr std::size_t kKeypadAddress = 242;  // `adr_man`

// A working image of the program's kind, different from the panel's everywhere but in the version tag.
void fillWorkImage(DirectFixture& f, DeviceKind kind) {
    // Byte i becomes (i * 7 + 3) truncated to 8 bits. For example, byte 100 is 703 mod 256 = 191.
    for (std::size_t i = 0; i < kImageSize; ++i)
        f.t.ws.workImage.at(i) = static_cast<uint8_t>(i * 7 + 3);
    // The tag is written after the fill so that the pattern cannot overwrite it; the write
    // compares this tag with the panel's version.
    writeVersionTag(f.t.ws.workImage.all(), kind);
}

// Compares the half-open range [from, to) of two images; `to` must not pass the image size.
bool sameBytes(const Image& a, const Image& b, std::size_t from, std::size_t to) {
    return std::equal(a.data() + from, a.data() + to, b.data() + from);
}

TEST(RsBlockWrite, writesTheBlocksOfTheKindThenTheClosingCommand) {
    struct Case {
        int version;
        std::string conversation;
        std::size_t used;
    };
    // Version 4 uses three 256-byte blocks (768 bytes) and version 6 uses four (1024). The
    // conversation is R0 for the preliminary read, then a command and data for each block, then X.
    for (const Case& c :
         {Case{4, "R0 C0 D0 C1 D1 C2 D2 X", 768}, Case{6, "R0 C0 D0 C1 D1 C2 D2 C3 D3 X", 1024}}) {
        SCOPED_TRACE(c.version);
        const auto kind = static_cast<DeviceKind>(c.version);
        DirectFixture f(c.version, kind);
        fillWorkImage(f, kind);
        // Marks the image as read from the panel so version 6 keeps bytes 826 and 827 as filled;
        // otherwise the marker would break the byte comparison below.
        f.t.ws.readFromPanel = true;
        ASSERT_EQ(f.transfers.write(), DirectTransfers::Refusal::None);
        ASSERT_TRUE(f.runToEnd());

        EXPECT_EQ(f.conversation(), c.conversation);
        EXPECT_EQ(f.panel.restarts(), 1);
        EXPECT_EQ(f.t.ws.pendingInfo(), "Zapisano dane.");
        EXPECT_TRUE(f.transfers.lastCompleted());
        EXPECT_TRUE(sameBytes(f.panel.image(), f.t.ws.workImage, 0, c.used));
        EXPECT_TRUE(sameBytes(f.t.ws.panelImage, f.t.ws.workImage, 0, c.used));
        // Both versions report the same progress scale, 60, and finish exactly at its end.
        EXPECT_EQ(f.port.indicators().progress.maximum, 60);
        EXPECT_EQ(f.port.indicators().progress.position, 60);
    }
}

TEST(RsBlockWrite, preliminaryReadRefreshesTheKeypadAddressFromThePanel) {
    DirectFixture f(4, kind::TarnV4);
    fillWorkImage(f, kind::TarnV4);
    // The panel's keypad bytes now differ from the working image, which holds the fill pattern
    // there.
    f.panel.image().at(kKeypadAddress) = 0xA1;
    f.panel.image().at(kKeypadAddress + 1) = 0xA2;
    const uint8_t fileByte = f.t.ws.workImage.at(100);
    f.transfers.write();
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ws.workImage.at(kKeypadAddress), 0xA1);
    EXPECT_EQ(f.t.ws.workImage.at(kKeypadAddress + 1), 0xA2);
    EXPECT_EQ(f.panel.image().at(kKeypadAddress), 0xA1);
    // Nothing else of the panel's block 0 is taken.
    EXPECT_EQ(f.panel.image().at(100), fileByte);
}

TEST(RsBlockWrite, panelAcceptsDataOfItsOwnVersionAndTarn1To3OneAnothers) {
    struct Case {
        int panelVersion;
        DeviceKind dataKind;
        bool accepted;
    };
    // Tarn 2 and 3 accept each other's data, while 4 and 5 refuse each other in either direction.
    // A refusal stops after the preliminary read and is an info message, not an error.
    for (const Case& c :
         {Case{3, kind::TarnV2, true}, Case{2, kind::TarnV3, true}, Case{5, kind::TarnV4, false},
          Case{4, kind::TarnV5, false}, Case{6, kind::TarnV6, true}}) {
        // The trace key joins panel version and data kind. For example, panel 3 with TarnV2 gives
        // 32.
        SCOPED_TRACE(c.panelVersion * 10 + c.dataKind);
        DirectFixture f(c.panelVersion, c.dataKind);
        fillWorkImage(f, c.dataKind);
        f.transfers.write();
        ASSERT_TRUE(f.runToEnd());
        if (c.accepted) {
            EXPECT_EQ(f.t.ws.pendingInfo(), "Zapisano dane.");
        } else {
            EXPECT_EQ(f.conversation(), "R0");
            EXPECT_EQ(f.t.ws.pendingError(), "");
            EXPECT_EQ(f.t.ws.pendingInfo(), "Wersja danych różni się od aktualnej wersji centrali.\r(TarnV" +
                                                std::to_string(c.dataKind) + " - TarnV" +
                                                std::to_string(c.panelVersion) + ")\rZapis niemożliwy.");
            EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
            EXPECT_FALSE(f.transfers.lastCompleted());
        }
    }
}

TEST(RsBlockWrite, version6ImageNotReadFromThePanelCarriesTheMarker) {
    for (const bool readFromPanel : {false, true}) {
        SCOPED_TRACE(readFromPanel);
        DirectFixture f(6, kind::TarnV6);
        fillWorkImage(f, kind::TarnV6);
        f.t.ws.readFromPanel = readFromPanel;
        // The fill value at 826 is kept so the read-from-panel case can check the byte is
        // untouched.
        const uint8_t before = f.t.ws.workImage.at(826);
        f.transfers.write();
        ASSERT_TRUE(f.runToEnd());
        // Without a panel read, the marker 0x33 replaces the fill value in both the panel and the
        // working image.
        const uint8_t expected = readFromPanel ? before : 0x33;
        EXPECT_EQ(f.panel.image().at(826), expected);
        EXPECT_EQ(f.panel.image().at(827), readFromPanel ? f.t.ws.workImage.at(827) : 0x33);
        EXPECT_EQ(f.t.ws.workImage.at(826), expected);
    }
}

TEST(RsBlockWrite, acknowledgementForAnotherBlockRepeatsTheCommand) {
    DirectFixture f(4, kind::TarnV4);
    fillWorkImage(f, kind::TarnV4);
    // Replies: block 0 of the read, then two acknowledgements per block; the command of block 2 is answered
    // as if it named block 1.
    for (int i = 0; i < 5; ++i)
        f.wire.editNextReply([](std::vector<uint8_t>&) {});
    // The first five replies are the read's one plus two for each of blocks 0 and 1. The sixth,
    // answering block 2's command, has its block digit at byte 7 changed to '1'.
    f.wire.editNextReply([](std::vector<uint8_t>& reply) { reply[7] = '1'; });
    f.transfers.write();
    ASSERT_TRUE(f.runToEnd());
    EXPECT_TRUE(f.t.trace.contains("Rx bad NrPcf, nr=1"));
    // The panel, waiting for block 2's data, takes the quick repeat as the start of the data and answers
    // nothing; the response timer's repeat, after a quiet line, is taken as a command again.
    EXPECT_TRUE(f.t.trace.contains("Rs Timeout, cnt=0 zapis_"));
    // C2 appears twice: once for the quick repeat the panel ignored, and once for the timer's
    // repeat.
    EXPECT_EQ(f.conversation(), "R0 C0 D0 C1 D1 C2 C2 D2 X");
    EXPECT_EQ(f.t.ws.pendingInfo(), "Zapisano dane.");
}

TEST(RsBlockWrite, repeatedWrongAcknowledgementsAndRefusalsEndWithTheTransmissionError) {
    struct Case {
        std::string name;
        std::function<void(DirectFixture&)> fault;
        std::string trace;
    };
    // The first fault alters only the replies, since its callback returns false. The second makes
    // the panel refuse block 1's data. Both exhaust the retries and end in the transmission error.
    const std::vector<Case> cases{
        {"wrong block",
         [](DirectFixture& f) {
             // Every acknowledgement of block 1's data names block 0.
             f.panel.refuse = [&f](const sim::TarnFrame& frame) {
                 // The reply that is edited is the one the panel sends next, which is the answer
                 // to this data frame.
                 if (frame.kind == sim::TarnFrame::Kind::BlockData && frame.block == 1)
                     f.wire.editNextReply([](std::vector<uint8_t>& reply) { reply[7] = '0'; });
                 return false;
             };
         },
         "Rx bad NrPcf, nr=0"},
        {"refused data",
         [](DirectFixture& f) {
             f.panel.refuse = [](const sim::TarnFrame& frame) {
                 return frame.kind == sim::TarnFrame::Kind::BlockData && frame.block == 1;
             };
         },
         "NG, cnt=11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectFixture f(4, kind::TarnV4);
        fillWorkImage(f, kind::TarnV4);
        c.fault(f);
        f.transfers.write();
        ASSERT_TRUE(f.runToEnd());
        EXPECT_EQ(f.t.ws.pendingError(), "Błędy transmisji");
        EXPECT_TRUE(f.t.trace.contains(c.trace));
        EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
        // The closing command never went out, so the panel did not restart.
        EXPECT_EQ(f.panel.restarts(), 0);
        // Block 0 was acknowledged and counts as the panel's; block 1 still shows as changed.
        EXPECT_TRUE(sameBytes(f.t.ws.panelImage, f.t.ws.workImage, 0, 256));
        EXPECT_FALSE(sameBytes(f.t.ws.panelImage, f.t.ws.workImage, 256, 512));
    }
}

TEST(RsBlockWrite, silentPanelAfterTheCommandEndsWithNoAnswer) {
    DirectFixture f(4, kind::TarnV4);
    fillWorkImage(f, kind::TarnV4);
    // The first block command turns the line to the host silent, and it stays silent for every
    // later reply.
    f.panel.refuse = [&](const sim::TarnFrame& frame) {
        if (frame.kind == sim::TarnFrame::Kind::BlockCommand)
            f.wire.toHost.silent = true;
        return false;
    };
    f.transfers.write();
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ws.pendingError(), "Centrala alarmowa nie odpowiada.");
    // C0 is sent six times in all before the write gives up with "no answer".
    EXPECT_EQ(f.conversation(), "R0 C0 C0 C0 C0 C0 C0");
}

TEST(RsBlockWrite, blockNumberNotAllowedEndsTheWrite) {
    DirectFixture f(4, kind::TarnV4);
    // The state is set as if a write were running, so the test can see the refusal return it to
    // Idle.
    f.t.ws.setTransferState(TransferState::WriteConfig);
    // Block 5 is outside the blocks a version-4 image has.
    f.transfers.blockWrite().start(5);
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_EQ(f.t.ws.pendingError(), "Błędny numer bloku do zapisu.");
}

TEST(RsBlockWrite, cancelKeepsTheAcknowledgedBlocksAndTheNextWriteSucceeds) {
    DirectFixture f(4, kind::TarnV4);
    fillWorkImage(f, kind::TarnV4);
    f.transfers.write();
    // Block 1 becoming current means block 0 has already been acknowledged.
    ASSERT_TRUE(f.t.clock.runUntil([&] { return f.transfers.blockWrite().currentBlock() == 1; }));
    f.transfers.cancel();
    // Lets any pending timers run out after the cancel, so a late reply or repeat would show in
    // the checks below.
    f.t.clock.runUntilIdle(Millis(10'000));
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_EQ(f.t.ws.pendingInfo(), "");
    EXPECT_TRUE(sameBytes(f.t.ws.panelImage, f.t.ws.workImage, 0, 256));
    EXPECT_FALSE(sameBytes(f.t.ws.panelImage, f.t.ws.workImage, 256, 512));

    // Clears what the panel has received, so the conversation below covers the second write only;
    // it sends every block again.
    f.panel.clearReceived();
    f.transfers.write();
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.conversation(), "R0 C0 D0 C1 D1 C2 D2 X");
    EXPECT_EQ(f.t.ws.pendingInfo(), "Zapisano dane.");
}

}  // namespace
}  // namespace panlink
