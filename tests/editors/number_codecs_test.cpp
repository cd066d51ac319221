/*
 * Tests the small encode and decode helpers behind the field editors, each against a table of
 * inputs: hex text and values, BCD and swapped nibbles, bit grids and bit lists, number lists, and
 * change highlighting. Each test builds its own short byte array, so no state is shared between
 * tests. The bit and highlight helpers take a memory span plus an offset, and the out-of-range
 * cases show that a field running past the span gives an empty or false result instead of reading
 * beyond it.
 */
#include <gtest/gtest.h>

#include <array>

#include "editors/bit_codecs.h"
#include "editors/change_highlight.h"
#include "editors/hex_codecs.h"

namespace panlink {
namespace {

// Non-hex characters are skipped, so "1x2" and "-1-2-" both give 0x12, while eight or more hex
// digits give 0, as "12345678" shows; an empty string also gives 0.
TEST(HexCodecs, hexValueKeepsOnlyHexDigitsAndGivesUpAfterSeven) {
    struct Case {
        const char* text;
        uint32_t value;
    };
    for (const auto& c : {Case{"", 0}, Case{"1x2", 0x12}, Case{"45", 0x45}, Case{"1234567", 0x1234567},
                          Case{"12345678", 0}, Case{"ab", 0xAB}, Case{"zz", 0}, Case{"-1-2-", 0x12}}) {
        EXPECT_EQ(HexValue(c.text), c.value) << c.text;
    }
}

// A leading zero is added whenever the digit count is odd, so 0x123 becomes "0123", not "123".
TEST(HexCodecs, hexTextHasAnEvenNumberOfDigits) {
    EXPECT_EQ(HexText(0), "00");
    EXPECT_EQ(HexText(5), "05");
    EXPECT_EQ(HexText(0x1A), "1A");
    EXPECT_EQ(HexText(0x123), "0123");
    EXPECT_EQ(HexText(0x8D), "8D");
    EXPECT_EQ(HexValue(HexText(0xABCDEF)), 0xABCDEFu);
}

TEST(HexCodecs, bcdAndNibbles) {
    EXPECT_EQ(BinToBcd(45), 0x45);
    EXPECT_EQ(BinToBcd(0), 0x00);
    EXPECT_EQ(BinToBcd(99), 0x99);
    // Inputs above 99 saturate to 0x99 rather than wrapping.
    EXPECT_EQ(BinToBcd(250), 0x99);  // no packed form above 99
    EXPECT_EQ(BcdToBin(0x45), 45);
    // 0x1A is read as high nibble times ten plus low nibble: 1 * 10 + 10 = 20.
    EXPECT_EQ(BcdToBin(0x1A), 20);  // not BCD: the formula still gives a number
    for (unsigned v = 0; v <= 99; ++v)
        EXPECT_EQ(BcdToBin(BinToBcd(v)), v);
    EXPECT_EQ(SwapNibbles(0x12), 0x21);
    EXPECT_EQ(SwapNibbles(0xF0), 0x0F);
    EXPECT_EQ(SwappedHex(uint8_t{0x12}), "21");
    EXPECT_EQ(SwappedHex(uint8_t{0x05}), "50");
    // The array form writes each byte nibble-swapped and joins them: 0x21, 0x43 and 0xB5 give
    // "12", "34" and "5B".
    const std::array<uint8_t, 3> password{0x21, 0x43, 0xB5};
    EXPECT_EQ(SwappedHex(password), "12345B");
}

TEST(BitCodecs, gridCellsFollowTheBitOrder) {
    std::array<uint8_t, 2> memory{0b0000'0101, 0b1000'0000};
    // memory[0] is 0b101, so bits 0 and 2 are set; in normal order cell i is bit i, and a set bit
    // shows as " X" while a clear one shows as an empty string.
    EXPECT_EQ(BitsToGrid(memory, 0, BitOrder::Normal, 3), (std::vector<std::string>{" X", "", " X"}));
    EXPECT_EQ(BitsToGrid(memory, 0, BitOrder::Reversed, 8)[5], " X");  // bit 2 is cell 5 when reversed
    // Cells past 8 continue into the next byte: cell 15 is bit 7 of memory[1], which is set.
    EXPECT_EQ(BitsToGrid(memory, 0, BitOrder::Normal, 16)[15], " X");
    // Sixteen cells from offset 1 would need bytes 1 and 2, but the memory holds only two bytes.
    EXPECT_TRUE(BitsToGrid(memory, 1, BitOrder::Normal, 16).empty());  // the field would leave the memory

    // Only " X" sets a bit, and bits beyond the cells shown keep their value.
    const std::vector<std::string> cells{"", "X", " X"};
    // Cells 0 and 1 clear bits 0 and 1, because "X" without its leading space does not count; cell
    // 2 sets bit 2, and bits 3 to 7 keep their earlier 0.
    ASSERT_TRUE(GridToBits(memory, 0, BitOrder::Normal, cells));
    EXPECT_EQ(memory[0], 0b0000'0100);
    memory[0] = 0xFF;
    // Reversed order maps cells 0, 1 and 2 to bits 7, 6 and 5: bits 7 and 6 are cleared and bit 5
    // is set, so 0xFF becomes 0b0011'1111.
    ASSERT_TRUE(GridToBits(memory, 0, BitOrder::Reversed, cells));
    EXPECT_EQ(memory[0], 0b0011'1111);
    // Offset 2 is already past the two-byte memory, so the store is refused.
    EXPECT_FALSE(GridToBits(memory, 2, BitOrder::Normal, cells));
}

// Runs of two or more set bits are written as ranges, and numbering starts at `first`: 0x17 has
// bits 0, 1, 2 and 4 set, giving "1-3,5 ". A non-empty list ends with a space, and an empty one is
// "-".
TEST(BitCodecs, bitListTextWritesRuns) {
    struct Case {
        std::array<uint8_t, 2> bytes;
        int first;
        const char* text;
    };
    for (const auto& c :
         {Case{{0x00, 0x00}, 1, "-"}, Case{{0x17, 0x00}, 1, "1-3,5 "}, Case{{0x06, 0x00}, 1, "2-3 "},
          Case{{0x01, 0x80}, 1, "1,16 "}, Case{{0xFF, 0xFF}, 1, "1-16 "}, Case{{0x05, 0x00}, 9, "9,11 "}}) {
        EXPECT_EQ(BitListText(c.bytes, 2, c.first), c.text);
    }
}

// Parsing accepts the exact form BitListText writes, including the trailing space and "-", and
// returns the numbers sorted. A value outside the bounds, a reversed range, an empty item or a
// non-digit gives a false result.
TEST(BitCodecs, numberListsParseTheShownForm) {
    EXPECT_EQ(parseNumberList("1-3,5 ", 1, 16), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(parseNumberList("-", 1, 16), std::vector<int>{});
    EXPECT_EQ(parseNumberList("", 1, 16), std::vector<int>{});
    EXPECT_EQ(parseNumberList("16,2", 1, 16), (std::vector<int>{2, 16}));
    EXPECT_FALSE(parseNumberList("0-3", 1, 16));
    EXPECT_FALSE(parseNumberList("3-1", 1, 16));
    EXPECT_FALSE(parseNumberList("1,,2", 1, 16));
    EXPECT_FALSE(parseNumberList("17", 1, 16));
    EXPECT_FALSE(parseNumberList("x", 1, 16));
}

// The optional mask limits the comparison to those bits: 0x10 against 0x00 differs only in the
// high nibble.
TEST(ChangeHighlight, comparesOnlyTheFieldsBits) {
    std::array<uint8_t, 4> work{0x10, 0x00, 0x00, 0x00};
    std::array<uint8_t, 4> panel{0x00, 0x00, 0x00, 0x00};
    EXPECT_TRUE(fieldChanged(work, panel, 0, 1));
    EXPECT_FALSE(fieldChanged(work, panel, 0, 1, 0x0F));  // the low nibble did not change
    EXPECT_TRUE(fieldChanged(work, panel, 0, 1, 0xF0));
    EXPECT_TRUE(bitChanged(work, panel, 0, 4));
    EXPECT_FALSE(bitChanged(work, panel, 0, 3));
    EXPECT_FALSE(fieldChanged(work, panel, 1, 3));
    work[3] = 1;
    // The last argument is a step between the bytes compared, so width 2 from offset 1 with step 2
    // reads bytes 1 and 3.
    EXPECT_TRUE(fieldChanged(work, panel, 1, 2, 0xFF, 2));  // bytes 1 and 3
    EXPECT_FALSE(fieldChanged(work, panel, 3, 2));          // runs past the memory: never shown
}

}  // namespace
}  // namespace panlink
