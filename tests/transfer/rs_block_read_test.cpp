// The direct configuration and event read against the Tarn model, with faults on the wire.

#include "transfer/rs_block_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/checksum.h"
#include "core/protected_bytes.h"
#include "sim/fake_serial_device.h"
#include "tests/transfer/direct_fixture.h"
#include "transfer/direct_frames.h"

namespace panlink {
namespace {

using testing::DirectFixture;
using Kind = sim::TarnFrame::Kind;

// Offsets in the image: three panel password bytes at 216, then three computer password bytes from
// 219.
constexpr std::size_t kPanelPassword = 216;     // `has_cent`
constexpr std::size_t kComputerPassword = 219;  // `has_komp`

// Compares only the first `bytes` bytes, so a version 4 image can be checked over its 768 read
// bytes while later bytes differ.
bool imagesEqual(const Image& image, const Image& panel, std::size_t bytes) {
    return std::equal(image.data(), image.data() + bytes, panel.data());
}

// The six password bytes 216 to 221: the panel password, then the computer password.
std::vector<uint8_t> passwordsOf(const Image& image) {
    return {image.data() + kPanelPassword, image.data() + kComputerPassword + 3};
}

// Blocks are 256 bytes: three cover the 768 bytes a version 4 uses, and four cover the 1024 bytes
// of a version 6. When block n is requested the progress limit is n times 266, so it trails the
// request by one block; the maximum is 1064, four such steps, for both versions.
TEST(RsBlockRead, readsThreeBlocksOfAVersion4AndFourOfAVersion6WithTheProgressOneBlockBehind) {
    struct Case {
        int version;
        std::vector<int> blocks;
        std::vector<int> limitsAtRequests;
        std::size_t used;
    };
    for (const Case& c :
         {Case{4, {0, 1, 2}, {0, 266, 532}, 768}, Case{6, {0, 1, 2, 3}, {0, 266, 532, 798}, 1024}}) {
        SCOPED_TRACE(c.version);
        DirectFixture f(c.version, static_cast<DeviceKind>(c.version));
        std::vector<int> limits;
        // refuse is asked once for each request the model gets; returning false lets it answer, so
        // here it only records the limit at that moment.
        f.panel.refuse = [&](const sim::TarnFrame&) {
            limits.push_back(f.port.indicators().progress.limit);
            return false;
        };
        ASSERT_EQ(f.transfers.read(), DirectTransfers::Refusal::None);
        EXPECT_EQ(f.port.indicators().progress.maximum, 1064);
        ASSERT_TRUE(f.runToEnd());

        EXPECT_EQ(f.blocksOf(Kind::BlockRead), c.blocks);
        EXPECT_EQ(limits, c.limitsAtRequests);
        EXPECT_EQ(f.port.indicators().progress.position, 1064);
        // The panel image matches over its whole size, the working image only over the bytes the
        // version uses.
        EXPECT_TRUE(imagesEqual(f.t.ws.panelImage, f.panel.image(), kImageSize));
        EXPECT_TRUE(imagesEqual(f.t.ws.workImage, f.panel.image(), c.used));
        EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
        EXPECT_TRUE(f.t.ws.readFromPanel);
        EXPECT_TRUE(f.transfers.lastCompleted());
        EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano dane centrali.");
        EXPECT_EQ(f.t.ws.pendingError(), "");
    }
}

// After a first read the images already match the panel, so the second read reports only the two
// bytes that differ, each as its own range.
TEST(RsBlockRead, aReadRefreshesOnlyTheImageBytesThatChanged) {
    DirectFixture f(4, kind::TarnV4);
    f.transfers.read();
    ASSERT_TRUE(f.runToEnd());
    ASSERT_FALSE(f.t.ui.imageRefreshes.empty());
    for (const ImageRange& range : f.t.ui.imageRefreshes)
        EXPECT_LE(range.end(), 768u) << "a version 4 reads three blocks";

    // One byte of block 1 and one password byte, which the read keeps out of the working image but which
    // still moves in the panel's.
    f.t.ui.imageRefreshes.clear();
    // Byte 300 lies in block 1 (256 to 511) and byte 216 in block 0, so the ranges come in block
    // order, with the password byte first.
    f.panel.image().at(300) ^= 0x5A;
    f.panel.image().at(kPanelPassword) ^= 0x01;
    f.transfers.read();
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ui.imageRefreshes, (std::vector<ImageRange>{{kPanelPassword, 1}, {300, 1}}));
    EXPECT_EQ(std::count(f.t.ui.refreshes.begin(), f.t.ui.refreshes.end(), View::Editor), 0)
        << "nothing refreshes the whole editor during the read";
}

// finishing() turns true once the last block is in, with the progress already at 1064 and the
// state still ReadConfig; the read then ends exactly 500 ms later.
TEST(RsBlockRead, endsFiveHundredMillisecondsAfterTheLastBlock) {
    DirectFixture f(4, kind::TarnV4);
    f.transfers.read();
    ASSERT_TRUE(f.t.clock.runUntil([&] { return f.transfers.blockRead().finishing(); }));
    const Millis lastBlockAt = f.t.clock.now();
    EXPECT_EQ(f.t.ws.transferState(), TransferState::ReadConfig);
    EXPECT_EQ(f.port.indicators().progress.position, 1064);
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.clock.now() - lastBlockAt, Millis(500));
}

// A version 6 panel answers while a TarnV4 file is open: block 0 makes the kind TarnV6, four
// blocks follow instead of three, and the file name is cleared even though the passwords agree.
TEST(RsBlockRead, panelOfAnotherVersionChangesTheKindAfterBlock0AndTheFileNoLongerApplies) {
    DirectFixture f(6, kind::TarnV4);
    f.t.ws.currentFileName = "SKLEP.CT4";
    // The file's passwords are the panel's: only the kind tells them apart.
    std::copy_n(f.panel.image().data() + kPanelPassword, 6, f.t.ws.workImage.data() + kPanelPassword);
    f.transfers.read();
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ws.deviceKind, kind::TarnV6);
    EXPECT_EQ(f.t.ws.currentFileName, "");
    EXPECT_EQ(f.blocksOf(Kind::BlockRead), (std::vector<int>{0, 1, 2, 3}));
}

// For a version 3 panel with the installed data folder as program folder, its definitions are
// found and the read goes on over three blocks with revision byte 0; without that folder the read
// stops after block 0, the kind stays TarnV4 and the error names version 03.
TEST(RsBlockRead, olderPanelLoadsItsDefinitionFileOrEndsTheReadWithoutIt) {
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed);
        DirectFixture f(3, kind::TarnV4);
        if (installed)
            f.t.ws.programFolder = testing::installedDataFolder();
        f.transfers.read();
        ASSERT_TRUE(f.runToEnd());
        if (installed) {
            EXPECT_EQ(f.t.ws.deviceKind, kind::TarnV3);
            EXPECT_EQ(f.blocksOf(Kind::BlockRead), (std::vector<int>{0, 1, 2}));
            EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano dane centrali.");
            EXPECT_EQ(f.t.ws.revisionByte, 0);
        } else {
            EXPECT_EQ(f.t.ws.deviceKind, kind::TarnV4);
            EXPECT_EQ(f.blocksOf(Kind::BlockRead), std::vector<int>{0});
            EXPECT_EQ(f.t.ws.pendingError(), "Nie znaleziono pliku definicji centrali wersji 03");
            EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
            EXPECT_FALSE(f.transfers.lastCompleted());
        }
    }
}

// With the same kind and the file's passwords equal to the panel's, the open file is kept and no
// choice dialog is shown.
TEST(RsBlockRead, panelWhosePasswordsMatchTheOpenFileStaysWithIt) {
    DirectFixture f(4, kind::TarnV4);
    f.t.ws.currentFileName = "SKLEP.CT4";
    std::copy_n(f.panel.image().data() + kPanelPassword, 6, f.t.ws.workImage.data() + kPanelPassword);
    f.transfers.read();
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ws.currentFileName, "SKLEP.CT4");
    EXPECT_TRUE(f.t.ui.choiceCaptions.empty());
}

// The file's own password bytes differ from the panel's, so they show whether the working image
// was overwritten.
TEST(RsBlockRead, passwordsOfTheWorkingImageTakeThePanelsOnlyWhenTheReadCompletes) {
    const std::vector<uint8_t> filePasswords{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    auto prepare = [&](DirectFixture& f) {
        std::copy(filePasswords.begin(), filePasswords.end(), f.t.ws.workImage.data() + kPanelPassword);
    };

    DirectFixture stopped(4, kind::TarnV4);
    prepare(stopped);
    // Block 1 is always refused, so the read stops after block 0, which already holds bytes 216 to
    // 221: the panel image gets them, while the working image keeps the file's.
    stopped.panel.refuse = [](const sim::TarnFrame& frame) { return frame.block == 1; };
    stopped.transfers.read();
    ASSERT_TRUE(stopped.runToEnd());
    EXPECT_EQ(stopped.t.ws.pendingError(), "Błędy transmisji (TX) - odczyt przerwano.");
    EXPECT_EQ(passwordsOf(stopped.t.ws.workImage), filePasswords);
    EXPECT_EQ(passwordsOf(stopped.t.ws.panelImage), passwordsOf(stopped.panel.image()));
    EXPECT_FALSE(stopped.t.ws.readFromPanel);

    DirectFixture completed(4, kind::TarnV4);
    prepare(completed);
    completed.transfers.read();
    ASSERT_TRUE(completed.runToEnd());
    EXPECT_EQ(passwordsOf(completed.t.ws.workImage), passwordsOf(completed.panel.image()));
}

// Writing these three bytes over the panel password makes the read ask once for the new password
// dialog; the panel's own value makes it ask none.
TEST(RsBlockRead, factoryDefaultPasswordOfThePanelRequestsTheNewPasswordDialog) {
    for (const bool factoryDefault : {false, true}) {
        SCOPED_TRACE(factoryDefault);
        DirectFixture f(5, kind::TarnV5);
        if (factoryDefault) {
            const uint8_t panelDefault[] = {0x4E, 0x2D, 0x19};
            std::copy(std::begin(panelDefault), std::end(panelDefault),
                      f.panel.image().data() + kPanelPassword);
        }
        f.transfers.read();
        ASSERT_TRUE(f.runToEnd());
        EXPECT_EQ(f.t.ui.newPasswordRequests, factoryDefault ? 1 : 0);
    }
}

TEST(RsBlockRead, revisionByteIsTheByteAfterTheRevisionDateStart) {
    DirectFixture f(5, kind::TarnV5);
    // Byte 767 is the last byte of block 2; the read copies it into revisionByte.
    f.panel.image().at(767) = 0x5C;
    f.transfers.read();
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ws.revisionByte, 0x5C);
}

// --- Faults on the line ---

TEST(RsBlockRead, noiseAndFalseStartsBeforeAReplyAreSkipped) {
    // The noise holds start bytes and cut-off headers ahead of block 0's reply; the read still
    // takes all three blocks without asking for block 0 again.
    DirectFixture f(4, kind::TarnV4);
    f.wire.editNextReply([](std::vector<uint8_t>& reply) {
        const std::vector<uint8_t> noise{0x37, 0x01, 0x01, 'O', 'K', 0x0D, 0xFF, 0x01, 'N', 'G'};
        reply.insert(reply.begin(), noise.begin(), noise.end());
    });
    f.transfers.read();
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.blocksOf(Kind::BlockRead), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(imagesEqual(f.t.ws.panelImage, f.panel.image(), 768));
    EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano dane centrali.");
}

// Each bad reply of block 0 makes the read ask again. One bad reply gives 2 requests, and 10 give
// 11 while the read still completes. 11 reach the cap of 11 requests and end the read with the RX
// error. The trace counter shows how many bad replies were seen.
TEST(RsBlockRead, flippedBitIsRepeatedAndTheEleventhBadReplyInARowEndsTheRead) {
    struct Case {
        int badReplies;
        std::string error;
    };
    for (const Case& c : {Case{1, ""}, Case{10, ""}, Case{11, "Błędy transmisji (RX) - odczyt przerwano."}}) {
        SCOPED_TRACE(c.badReplies);
        DirectFixture f(4, kind::TarnV4);
        f.editReplies(c.badReplies, testing::flipDataBit);
        f.transfers.read();
        ASSERT_TRUE(f.runToEnd());
        EXPECT_EQ(f.t.ws.pendingError(), c.error);
        EXPECT_TRUE(f.t.trace.contains("Rx bad CRC, cnt=" + std::to_string(c.badReplies)));
        const auto reads = f.blocksOf(Kind::BlockRead);
        EXPECT_EQ(std::count(reads.begin(), reads.end(), 0), std::min(c.badReplies + 1, 11));
        EXPECT_EQ(f.transfers.lastCompleted(), c.error.empty());
        if (c.error.empty()) {
            EXPECT_TRUE(imagesEqual(f.t.ws.panelImage, f.panel.image(), 768));
        }
    }
}

// Block 2 is refused every time: it is requested eleven times, the first request and ten repeats,
// before the TX error. Blocks 0 and 1, 512 bytes, stay in the panel image.
TEST(RsBlockRead, refusalsAreRepeatedTenTimesThenTheReadEndsWithTheTxMessage) {
    DirectFixture f(4, kind::TarnV4);
    f.panel.refuse = [](const sim::TarnFrame& frame) { return frame.block == 2; };
    f.transfers.read();
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_EQ(f.t.ws.pendingError(), "Błędy transmisji (TX) - odczyt przerwano.");
    EXPECT_TRUE(f.t.trace.contains("NG, cnt=11"));
    EXPECT_EQ(f.conversation(), "R0 R1 R2! R2! R2! R2! R2! R2! R2! R2! R2! R2! R2!");
    // Blocks already received stay.
    EXPECT_TRUE(imagesEqual(f.t.ws.panelImage, f.panel.image(), 512));
}

// With no reply at all, block 0 is requested six times before the no-answer error.
TEST(RsBlockRead, silentPanelEndsWithNoAnswerAfterSixRequests) {
    DirectFixture f(4, kind::TarnV4);
    f.wire.toHost.silent = true;
    f.transfers.read();
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ws.pendingError(), "Centrala alarmowa nie odpowiada.");
    EXPECT_EQ(f.blocksOf(Kind::BlockRead), std::vector<int>(6, 0));
    EXPECT_FALSE(f.transfers.lastCompleted());
}

TEST(RsBlockRead, lostAnswersCountPerBlock) {
    // Four lost answers for each block: more than six in all, never six for one block.
    DirectFixture f(4, kind::TarnV4);
    int answers = 0;
    // Of every five requests, the first four have their reply cleared and the fifth is answered:
    // answers 0 to 3 are lost and 4 carries block 0, 5 to 8 are lost and 9 carries block 1, and so
    // on. That gives five requests per block and 15 in all.
    f.panel.refuse = [&](const sim::TarnFrame&) {
        if (answers++ % 5 != 4)
            f.wire.editNextReply([](std::vector<uint8_t>& reply) { reply.clear(); });
        return false;
    };
    f.transfers.read();
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ws.pendingError(), "");
    EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano dane centrali.");
    EXPECT_EQ(f.blocksOf(Kind::BlockRead).size(), 15u);
}

// Block 5 is not a configuration block, so starting it while the state is ReadConfig ends the
// transfer at once.
TEST(RsBlockRead, blockNumberOutsideTheStateEndsTheRead) {
    DirectFixture f(4, kind::TarnV4);
    f.t.ws.setTransferState(TransferState::ReadConfig);
    f.transfers.blockRead().start(5);
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_EQ(f.t.ws.pendingError(), "Błędny numer bloku do odczytu.");
}

// A reply that reaches the link in pieces is taken once the last piece is there; noise ahead of it is
// dropped by the receive side and the search for the header.
TEST(RsBlockRead, replyInPiecesIsTakenWhenComplete) {
    // A bare engine on a fake device, so the test feeds the bytes itself and sees each request the
    // link writes.
    testing::TestHost host;
    sim::FakeSerialDevice device{&host.clock};
    testing::TestEngine t{host, device};
    t.engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings, {});
    t.ws.deviceKind = kind::TarnV4;
    ASSERT_TRUE(t.engine.openDirectPort());
    t.engine.direct().read();
    // After 60 ms the first request, for block 0, is on the device.
    t.clock.advance(Millis(60));
    ASSERT_EQ(device.takeWritten(), std::vector<uint8_t>({0x01, 'R', 'D', '.', 'P', 'C', 'F', '0', 0x0D}));

    // The reply to block 0 is a 9-byte header, 256 data bytes and one check byte, 266 bytes in
    // all.
    std::vector<uint8_t> reply{0x01, 'O', 'K', '.', 'P', 'C', 'F', '0', 0x0D};
    // Each data byte equals its index apart from the first six, so panelImage[100] reads 100 once
    // the block is taken.
    for (int i = 0; i < 256; ++i)
        reply.push_back(static_cast<uint8_t>(i < 6 ? "VER.04"[i] : i));
    // The check byte is XorSum over the 256 data bytes only; at this point subspan(9) holds
    // exactly those bytes.
    reply.push_back(XorSum(std::span(reply).subspan(9)));
    const std::vector<uint8_t> noise{0x55, 0x01, 0x20, 0x0D};
    device.feed(noise);
    // After the noise and 205 of the 266 bytes, no request for block 1 goes out and byte 100 stays
    // 0.
    device.feed(std::span(reply).first(5));
    device.feed(std::span(reply).subspan(5, 200));
    t.clock.advance(Millis(60));
    EXPECT_TRUE(device.takeWritten().empty());
    EXPECT_EQ(t.ws.panelImage.at(100), 0);

    // The last 61 bytes complete the reply: block 0 lands in the panel image and block 1 is
    // requested.
    device.feed(std::span(reply).subspan(205));
    t.clock.advance(Millis(60));
    EXPECT_EQ(t.ws.panelImage.at(100), 100);
    EXPECT_EQ(device.takeWritten(), std::vector<uint8_t>({0x01, 'R', 'D', '.', 'P', 'C', 'F', '1', 0x0D}));
}

// A panel that goes away in the middle of any direct transfer, at any step (between a block command's
// acknowledgement and its data frame, between keypad steps, while a request waits to go out), ends the
// transfer with the message of a port that is not there, and nothing stays scheduled.
TEST(DirectTransfersLostDevice, everyTransferEndsWhenThePortGoesAway) {
    using Start = DirectTransfers::Refusal (*)(DirectTransfers&);
    struct Case {
        const char* name;
        Start start;
    };
    const Case cases[] = {
        {"read", [](DirectTransfers& d) { return d.read(); }},
        {"write", [](DirectTransfers& d) { return d.write(); }},
        {"events", [](DirectTransfers& d) { return d.readEvents(); }},
        {"lcd-read", [](DirectTransfers& d) { return d.readKeypad(1); }},
        {"lcd-write", [](DirectTransfers& d) { return d.writeKeypad(2); }},
    };
    for (const Case& c : cases) {
        // The loss times reach from the first request being handed over to well into each
        // transfer, so every start is cut at several different steps; a transfer already over by
        // then is skipped.
        for (const int at : {20, 60, 300, 700, 1200, 1700}) {
            SCOPED_TRACE(std::string(c.name) + " lost at " + std::to_string(at) + " ms");
            DirectFixture f(4, kind::TarnV4);
            ASSERT_EQ(c.start(f.transfers), DirectTransfers::Refusal::None);
            f.t.clock.advance(Millis(at));
            if (!f.transfers.busy())
                continue;  // already done
            f.wire.unplug();
            // The clock has to fall idle within 10 s, and the response timer must not be left
            // running.
            EXPECT_TRUE(f.t.clock.runUntilIdle(Millis(10'000)));
            EXPECT_FALSE(f.transfers.busy());
            EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
            EXPECT_FALSE(f.transfers.lastCompleted());
            EXPECT_EQ(f.t.ws.pendingError(), "Port:Com2 niedostępny lub już w użyciu!");
            EXPECT_FALSE(f.port.responseTimer().running());
        }
    }
}

// --- Events ---

TEST(RsBlockRead, eventReadFillsTheDirectBufferAndNormalisesNewestFirst) {
    DirectFixture f(4, kind::TarnV4);
    std::vector<int> limits;
    f.panel.refuse = [&](const sim::TarnFrame&) {
        limits.push_back(f.port.indicators().progress.limit);
        return false;
    };
    // Events are blocks 4 to 7, and the limit steps by 266 per request as in a four-block
    // configuration read.
    ASSERT_EQ(f.transfers.readEvents(), DirectTransfers::Refusal::None);
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.blocksOf(Kind::BlockRead), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(limits, (std::vector<int>{0, 266, 532, 798}));
    EXPECT_TRUE(std::equal(f.t.ws.rawEventsDirect.data.begin(), f.t.ws.rawEventsDirect.data.end(),
                           f.panel.events().data()));
    // The direct buffer keeps read order: entry 1000 comes from position 1000.
    EXPECT_EQ(f.t.ws.rawEventsDirect.origin[1000], 1000);
    // The model holds five records: the fifth (positions 16 to 19) is the newest.
    EXPECT_EQ(f.t.ws.eventList.origin[0], 16);
    EXPECT_EQ(f.t.ws.eventList.data[0], f.panel.events().at(16));
    // Entry 16 of the event list is the first byte of its fifth record, and it came from position
    // 0, the oldest record.
    EXPECT_EQ(f.t.ws.eventList.origin[4 * 4], 0);
    EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano listę zdarzeń centrali.");
    EXPECT_NE(std::find(f.t.ui.refreshes.begin(), f.t.ui.refreshes.end(), View::EventList),
              f.t.ui.refreshes.end());
    // The configuration images are not touched.
    EXPECT_EQ(f.t.ws.panelImage.at(0), 0);
}

// --- Cancel ---

TEST(RsBlockRead, cancelLeavesWhatArrivedAndALaterReadStartsClean) {
    DirectFixture f(4, kind::TarnV4);
    f.transfers.read();
    ASSERT_TRUE(f.t.clock.runUntil([&] { return f.transfers.blockRead().currentBlock() == 1; }));
    // Part of block 1's answer is on its way.
    f.t.clock.advance(Millis(300));
    // The read is cut with block 1 requested and part of its reply already sent. Only blocks 0 and
    // 1 were asked for, and block 0 (256 bytes) is kept. Byte 300 of block 1 is not taken, and no
    // error is shown.
    f.transfers.cancel();
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_FALSE(f.transfers.busy());
    f.t.clock.runUntilIdle(Millis(10'000));
    EXPECT_EQ(f.blocksOf(Kind::BlockRead), (std::vector<int>{0, 1}));
    EXPECT_TRUE(imagesEqual(f.t.ws.panelImage, f.panel.image(), 256));
    EXPECT_EQ(f.t.ws.panelImage.at(300), 0);
    EXPECT_EQ(f.t.ws.pendingError(), "");
    EXPECT_FALSE(f.t.ws.readFromPanel);

    // After the model's record of requests is cleared, a new read asks for each block once, so no
    // byte of the cut reply is mistaken for a later one.
    f.panel.clearReceived();
    ASSERT_EQ(f.transfers.read(), DirectTransfers::Refusal::None);
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.conversation(), "R0 R1 R2");
    EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano dane centrali.");
}

// Cancelling in the 500 ms after the last block drops everything the end would do: there is no
// info and no readFromPanel, and the working image keeps its password bytes.
TEST(RsBlockRead, cancelDuringTheLastWaitDropsTheEndOfTheRead) {
    DirectFixture f(4, kind::TarnV4);
    const auto before = passwordsOf(f.t.ws.workImage);
    f.transfers.read();
    ASSERT_TRUE(f.t.clock.runUntil([&] { return f.transfers.blockRead().finishing(); }));
    f.transfers.cancel();
    f.t.clock.runUntilIdle(Millis(10'000));
    EXPECT_EQ(f.t.ws.pendingInfo(), "");
    EXPECT_FALSE(f.t.ws.readFromPanel);
    EXPECT_FALSE(f.transfers.lastCompleted());
    EXPECT_EQ(passwordsOf(f.t.ws.workImage), before);
}

// Each refusal stops a command before it starts: Busy while a read runs, NotTarn for a Mira kind
// and PortClosed after the port closes; the state ends Idle.
TEST(RsBlockRead, commandsRefuseWhileBusyAndForOtherFamiliesAndAClosedPort) {
    DirectFixture f(4, kind::TarnV4);
    ASSERT_EQ(f.transfers.read(), DirectTransfers::Refusal::None);
    EXPECT_EQ(f.transfers.write(), DirectTransfers::Refusal::Busy);
    f.transfers.cancel();
    f.t.ws.deviceKind = kind::MiraPlus;
    EXPECT_EQ(f.transfers.read(), DirectTransfers::Refusal::NotTarn);
    f.t.ws.deviceKind = kind::TarnV4;
    f.port.close();
    EXPECT_EQ(f.transfers.read(), DirectTransfers::Refusal::PortClosed);
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
}

}  // namespace
}  // namespace panlink
