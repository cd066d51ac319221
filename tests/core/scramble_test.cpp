#include "core/scramble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/key_tables.h"
#include "tests/support/recording_host.h"

namespace panlink {
namespace {

TEST(KeyTables, rowsCarryTheirFirmwareVersion) {
    const char* expected[] = {"1.00", "1.01", "1.02", "1.03", "1.04", "1.05",
                              "1.06", "1.07", "1.08", "1.09", "2.10", "1.10"};
    for (std::size_t row = 0; row < kVelaKeyRows; ++row)
        EXPECT_EQ(velaVersionTextOfRow(row), expected[row]) << row;
    EXPECT_EQ(velaVersionTextOfRow(12), "");
}

// Both ends of a session and every stored capture depend on these bytes: they must never change.
TEST(KeyTables, contentIsFixed) {
    uint32_t vela = 0;
    for (const auto& row : VelaKeyTable()) {
        for (const uint8_t byte : row)
            vela = vela * 31 + byte;
    }
    uint32_t reply = 0;
    for (const uint8_t byte : ReplyKeyTable())
        reply = reply * 31 + byte;
    EXPECT_EQ(vela, 1565489778u);
    EXPECT_EQ(reply, 109357425u);
}

TEST(ScrambleVelaFrame, isItsOwnInverseAndLeavesTheKeyByte) {
    std::vector<uint8_t> frame(43);
    std::iota(frame.begin(), frame.end(), 1);
    frame[4] = 0xFE;  // key byte: the columns wrap from 255 to 0 after one step
    const auto original = frame;
    for (std::size_t row = 0; row < kVelaKeyRows; ++row) {
        ScrambleVelaFrame(frame, 42, 4, row);
        EXPECT_NE(frame, original);
        EXPECT_EQ(frame[4], 0xFE);
        EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 5, original.begin()));
        EXPECT_EQ(frame[5], original[5] ^ VelaKeyTable()[row][0xFE]);
        EXPECT_EQ(frame[6], original[6] ^ VelaKeyTable()[row][0xFF]);
        EXPECT_EQ(frame[7], original[7] ^ VelaKeyTable()[row][0x00]);
        ScrambleVelaFrame(frame, 42, 4, row);
        EXPECT_EQ(frame, original);
    }
}

TEST(DescrambleReply, errorStatusReportsItsCodeAndStillDescrambles) {
    std::vector<uint8_t> frame = {0x01, 0x84, 0x10, 0x20, 0x30};
    testing::RecordingTrace trace;
    const auto result = DescrambleReply(frame, 4, 1, &trace);
    EXPECT_EQ(result.errorCode, 4);
    EXPECT_EQ(result.last, 4u);
    const auto& key = ReplyKeyTable();
    EXPECT_EQ(frame[2], 0x10 ^ key[5]) << "the first byte uses column (status AND 0x7F) + 1";
    EXPECT_EQ(frame[3], 0x20 ^ key[6]);
    EXPECT_EQ(frame[4], 0x30 ^ key[7]);
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0], "Hasło komputera niepoprawne!!!");
}

TEST(DescrambleReply, requestsUseTheSameRoutineWithoutError) {
    std::vector<uint8_t> frame(20, 0x55);
    frame[1] = 0x7F;  // key byte with bit 7 clear: the column wraps from 127 to 0 at once
    const auto original = frame;
    testing::RecordingTrace trace;
    EXPECT_EQ(DescrambleReply(frame, 19, 1, &trace).errorCode, 0);
    EXPECT_EQ(frame[2], 0x55 ^ ReplyKeyTable()[0]);
    EXPECT_TRUE(trace.lines.empty());
    DescrambleReply(frame, 19, 1);
    EXPECT_EQ(frame, original);
}

TEST(DescrambleReply, errorTexts) {
    EXPECT_EQ(sessionErrorText(4), "Hasło komputera niepoprawne!!!");
    EXPECT_EQ(sessionErrorText(9), "Błąd danych zegara (9).");
    EXPECT_EQ(sessionErrorText(14), "Błąd danych zegara (14).");
    EXPECT_EQ(sessionErrorText(15), "Błąd komunikacji (15).");
    EXPECT_EQ(sessionErrorText(1), "Błąd komunikacji (1).");
}

// A range that runs past the frame is cut at its last byte: the bytes inside are scrambled exactly as with
// the right range, and a key position or key row that does not exist leaves the frame alone.
TEST(Scrambling, rangesPastTheFrameAreCut) {
    std::vector<uint8_t> original(8);
    std::iota(original.begin(), original.end(), 0x40);
    original[2] = 0x10;  // the key byte

    auto frame = original;
    ScrambleVelaFrame(frame, 100, 2, 8);
    EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 3, original.begin()));
    for (std::size_t i = 3; i < frame.size(); ++i)
        EXPECT_EQ(frame[i], original[i] ^ VelaKeyTable()[8][0x10 + i - 3]) << i;

    frame = original;
    DescrambleReply(frame, 100, 2);
    auto expected = original;
    DescrambleReply(expected, 7, 2);
    EXPECT_EQ(frame, expected);
    EXPECT_EQ(frame[3], original[3] ^ ReplyKeyTable()[0x11]);

    frame = original;
    ScrambleVelaFrame(frame, 100, 9, 8);
    DescrambleReply(frame, 100, 8);
    ScrambleVelaFrame(frame, 100, 2, kVelaKeyRows);
    EXPECT_EQ(frame, original);
}

}  // namespace
}  // namespace panlink
