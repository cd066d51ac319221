/*
 * Drives the Tarn panel model directly, with no wire, by feeding it whole or split byte bursts at
 * chosen virtual times and draining what it queues in answer. Small builders make the three frame
 * shapes the model parses: text commands between 0x01 and a carriage return, 257-byte data frames
 * with a trailing sum, and keypad frames between 0xFF and a checksum. The tests pin which blocks
 * each data version serves and how writes land in the image. They also pin how noise, quiet gaps
 * and damaged sums are handled, and how the catalogue builds models by name.
 */
#include "sim/tarn_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/checksum.h"
#include "sim/model_catalogue.h"

namespace panlink::sim {
namespace {

using Kind = TarnFrame::Kind;

std::vector<uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A command frame is the text between 0x01 and 0x0D, so "RD.PCF0" becomes 9 bytes.
std::vector<uint8_t> command(std::string_view text) {
    std::vector<uint8_t> frame(text.size() + 2);
    frame.front() = 0x01;
    std::copy(text.begin(), text.end(), frame.begin() + 1);
    frame.back() = 0x0D;
    return frame;
}

// The checksum covers the payload only, not the leading 0xFF.
std::vector<uint8_t> keypadFrame(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame(payload.size() + 2);
    frame.front() = 0xFF;
    std::copy(payload.begin(), payload.end(), frame.begin() + 1);
    frame.back() = keypadFrameChecksum(payload);
    return frame;
}

// 256 bytes counting up from fill and wrapping past 0xFF, then their XorSum: 257 bytes, the same
// shape a block reply carries after its 9-byte header.
std::vector<uint8_t> dataFrame(uint8_t fill) {
    std::vector<uint8_t> frame(256);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(fill + i);
    frame.push_back(XorSum(frame));
    return frame;
}

// Returns everything the model queued for this burst, which is empty when it stays silent.
std::vector<uint8_t> answerTo(TarnModel& panel, const std::vector<uint8_t>& frame, Millis at = Millis(0)) {
    panel.receive(frame, at);
    return panel.takeOutput();
}

// A refusal starts with 0x01 followed by "NG."; anything shorter than 4 bytes is not one.
bool isRefusal(const std::vector<uint8_t>& reply) {
    return reply.size() >= 4 && reply[0] == 0x01 &&
           std::string(reply.begin() + 1, reply.begin() + 4) == "NG.";
}

TEST(TarnModel, servesConfigurationAndEventBlocksOfItsVersion) {
    struct Case {
        int version;
        int block;
        bool served;
    };
    // Blocks 0 to 3 come from the configuration image and 4 to 7 from the event log; block 3 is
    // served only by version 6, and block 8 by none.
    for (const Case& c : {Case{1, 0, true}, Case{4, 2, true}, Case{4, 3, false}, Case{5, 3, false},
                          Case{6, 3, true}, Case{4, 4, true}, Case{2, 7, true}, Case{6, 8, false}}) {
        TarnModel panel(c.version);
        const auto reply = answerTo(panel, command("RD.PCF" + std::to_string(c.block)));
        ASSERT_EQ(panel.received().size(), 1u);
        EXPECT_EQ(panel.received()[0].kind, Kind::BlockRead);
        if (!c.served) {
            EXPECT_TRUE(isRefusal(reply)) << c.version << "/" << c.block;
            continue;
        }
        // 266 = 8 header bytes "\x01OK.PCFn", one byte not checked here, 256 data bytes and the
        // sum byte.
        ASSERT_EQ(reply.size(), 266u) << c.version << "/" << c.block;
        EXPECT_EQ(std::string(reply.begin(), reply.begin() + 8), "\x01OK.PCF" + std::to_string(c.block));
        EXPECT_EQ(XorSum(std::span(reply).subspan(9)), 0);
        // For example, block 2 maps to image offset 512 and block 7 to event offset 768.
        const auto expected = c.block < 4 ? panel.image().span(c.block * 256u, 256)
                                          : panel.events().span((c.block - 4) * 256u, 256);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), reply.begin() + 9));
    }
}

TEST(TarnModel, defaultImageCarriesTheVersionTagAndEventsAFewRecords) {
    for (int version = 1; version <= 6; ++version) {
        TarnModel panel(version);
        EXPECT_EQ(std::string(panel.image().data(), panel.image().data() + 6),
                  "VER.0" + std::to_string(version));
        // Only version 6 has a non-zero last byte, which matches block 3 being served only by
        // version 6.
        EXPECT_EQ(panel.image().at(1023) != 0, version == 6);
    }
    TarnModel panel(4);
    int records = 0;
    // Event records are 4 bytes; a record counts as present if any of its bytes is non-zero.
    for (std::size_t r = 0; r < kEventRecords; ++r) {
        const auto record = panel.events().span(r * 4, 4);
        records += std::any_of(record.begin(), record.end(), [](uint8_t b) { return b != 0; }) ? 1 : 0;
    }
    EXPECT_EQ(records, 5);
}

TEST(TarnModel, takesABlockWriteAndRefusesABadDataSum) {
    TarnModel panel(4);
    // A write takes two steps: the command is acknowledged, then the data frame is acknowledged
    // with the same text and copied to image offset block*256.
    EXPECT_EQ(answerTo(panel, command("WR.PCF1")), bytes("\x01OK.PCF1\r"));
    const auto data = dataFrame(0x40);
    EXPECT_EQ(answerTo(panel, data), bytes("\x01OK.PCF1\r"));
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 256, panel.image().data() + 256));

    EXPECT_EQ(answerTo(panel, command("WR.PCF2")), bytes("\x01OK.PCF2\r"));
    auto damaged = dataFrame(0x80);
    // Flipping one data bit breaks the sum, so the frame must be refused and the image left as it
    // was.
    damaged[17] ^= 0x04;
    const uint8_t before = panel.image().at(512 + 17);
    EXPECT_TRUE(isRefusal(answerTo(panel, damaged)));
    EXPECT_EQ(panel.image().at(512 + 17), before);
    // After a refusal the panel waits for a command again.
    EXPECT_EQ(answerTo(panel, command("WR.PCF2")), bytes("\x01OK.PCF2\r"));

    TarnModel v5(5);
    // Version 5 refuses a write of block 3 but answers the restart command with OK.PCF8 and counts
    // one restart.
    EXPECT_TRUE(isRefusal(answerTo(v5, command("WR.PCF3"))));
    EXPECT_EQ(answerTo(v5, command("WM.RSTX")), bytes("\x01OK.PCF8\r"));
    EXPECT_EQ(v5.restarts(), 1);

    const auto& seen = panel.received();
    // The five frames are: command 1, data 1, command 2, refused data 2, command 2 again.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[1].kind, Kind::BlockData);
    EXPECT_EQ(seen[3].kind, Kind::BlockData);
    EXPECT_TRUE(seen[3].refused);
}

TEST(TarnModel, forgetsAHalfReceivedDataFrameAfterAQuietGap) {
    TarnModel panel(4);
    answerTo(panel, command("WR.PCF0"), Millis(0));
    const auto data = dataFrame(1);
    // Only 100 of the 257 data bytes arrive, then nothing for about 2 s; the next burst must be
    // read as a new command, not as the rest of the data.
    panel.receive(std::span(data).first(100), Millis(60));
    EXPECT_TRUE(panel.takeOutput().empty());
    // The program gave up waiting and sends the command again.
    EXPECT_EQ(answerTo(panel, command("WR.PCF0"), Millis(2100)), bytes("\x01OK.PCF0\r"));
}

TEST(TarnModel, findsCommandsInNoiseAndPiecesAndRefusesUnknownOnes) {
    TarnModel panel(4);
    // The noise before 0x01 is dropped, and the command split across two bursts is answered only
    // once its carriage return arrives.
    panel.receive(bytes("\x13\x37garbage\x01RD."), Millis(0));
    EXPECT_TRUE(panel.takeOutput().empty());
    panel.receive(bytes("PCF0\r"), Millis(5));
    EXPECT_EQ(panel.takeOutput().size(), 266u);

    EXPECT_TRUE(isRefusal(answerTo(panel, command("RD.XYZW"))));
    // One extra letter in the block name makes the frame Unknown and refused.
    EXPECT_TRUE(isRefusal(answerTo(panel, command("RD.PXCF0"))));
    EXPECT_EQ(panel.received().back().kind, Kind::Unknown);
}

TEST(TarnModel, scriptedRefusals) {
    TarnModel panel(4);
    int refusals = 0;
    // The hook refuses only the first two reads of block 1; && skips the counter for other blocks,
    // so they never use it up.
    panel.refuse = [&](const TarnFrame& frame) { return frame.block == 1 && refusals++ < 2; };
    EXPECT_TRUE(isRefusal(answerTo(panel, command("RD.PCF1"))));
    EXPECT_TRUE(isRefusal(answerTo(panel, command("RD.PCF1"))));
    EXPECT_EQ(answerTo(panel, command("RD.PCF1")).size(), 266u);
    // The refused flag stays on the frame the hook turned down.
    EXPECT_TRUE(panel.received()[0].refused);
}

TEST(TarnModel, keypadMemoryFrames) {
    // The end frame's payload "@" has checksum 0xFF, which the transfer tests also rely on.
    EXPECT_EQ(keypadFrameChecksum(bytes("@")), 0xFF);

    TarnModel panel(4);
    // Keypads are numbered from 1 here, so keypad 2 is keypads().keypad(1).
    panel.activeKeypad = 2;
    // Read of offset 0: the keypad's version bytes.
    auto reply = answerTo(panel, keypadFrame({'"', 0x00, 0x00}));
    ASSERT_EQ(reply.size(), 7u);
    EXPECT_EQ(reply[0], 0xFF);
    // The literal is split so that \0 is not read together with the following digits as one octal
    // escape, and the length 5 keeps the embedded NUL. The reply is '$' followed by the four bytes
    // at the address.
    EXPECT_EQ(std::string(reply.begin() + 1, reply.begin() + 6), std::string("$\0"
                                                                             "105",
                                                                             5));
    EXPECT_EQ(reply[6], keypadFrameChecksum(std::span(reply).subspan(1, 5)));

    // A four-byte write is acknowledged with the one-byte frame '0' and lands in the active keypad
    // only.
    EXPECT_EQ(answerTo(panel, keypadFrame({'6', 0x0C, 0x06, 'a', 'b', 'c', 'd'})), keypadFrame({'0'}));
    EXPECT_EQ(panel.keypads().keypad(1)[0x060C], 'a');
    EXPECT_EQ(panel.keypads().keypad(1)[0x060F], 'd');
    EXPECT_NE(panel.keypads().keypad(0)[0x060C], 'a');
    EXPECT_EQ(answerTo(panel, keypadFrame({'@'})), keypadFrame({'@'}));

    // A damaged checksum or an address past the memory gets no answer.
    auto damaged = keypadFrame({'"', 0x10, 0x00});
    damaged.back() ^= 1;
    EXPECT_TRUE(answerTo(panel, damaged).empty());
    EXPECT_TRUE(answerTo(panel, keypadFrame({'"', 0xFE, 0x07})).empty());
    // Such frames are still recorded, and the out-of-range one is marked refused.
    EXPECT_TRUE(panel.received().back().refused);
    // Noise before the 0xFF is skipped.
    auto noisy = bytes("\x22\x05");
    const auto read = keypadFrame({'"', 0x04, 0x00});
    noisy.insert(noisy.end(), read.begin(), read.end());
    EXPECT_EQ(answerTo(panel, noisy).size(), 7u);
}

TEST(ModelCatalogue, makesTarnModelsWithAnOptionalImage) {
    // There are six kinds; a number outside them gives no model, and an unknown family fills in
    // the error text.
    EXPECT_EQ(modelKinds().size(), 6u);
    EXPECT_EQ(makeDeviceModel("tarn6").model->name(), "tarn6");
    EXPECT_FALSE(makeDeviceModel("tarn7").model);
    EXPECT_FALSE(makeDeviceModel("vela").error.empty());

    // A supplied image must be exactly 1024 bytes: it replaces the default image, and with 1000
    // bytes the factory gives no model.
    std::vector<uint8_t> image(1024, 0x5A);
    auto made = makeDeviceModel("tarn3", ModelOptions{image});
    ASSERT_TRUE(made.model);
    EXPECT_EQ(static_cast<TarnModel&>(*made.model).image().at(100), 0x5A);
    image.resize(1000);
    EXPECT_FALSE(makeDeviceModel("tarn3", ModelOptions{image}).model);
}

}  // namespace
}  // namespace panlink::sim
