/*
 * Unit checks of the monitoring-code and pager formatting. KodToSG and IdToGrid turn memory
 * nibbles into shown text in swapped or straight order, and KodFromText and IdFromText read such
 * text back. PagerToPanel and PagerFromPanel pack keypad digits two to a byte, and
 * PagerTextToDigits and PagerDigitsToText map letters to keypad digit sequences and back.
 */
#include <gtest/gtest.h>

#include <array>

#include "editors/monitoring_codec.h"
#include "editors/pager_codec.h"

namespace panlink {
namespace {

TEST(MonitoringCodes, kodToSGRefusesAByteCountOfThree) {
    const std::array<uint8_t, 6> memory{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    // A byte count of 3 is refused with a caption and text, and no cells; a count of 0 is refused
    // as well.
    const CodeCells cells = KodToSG(memory, 0, NibbleOrder::Swapped, CodeDisplay::Plain, 3, 2);
    ASSERT_TRUE(cells.error.has_value());
    EXPECT_EQ(cells.error->caption, "Błąd");
    EXPECT_EQ(cells.error->text, "KodToSG - błąd, zła wartość btcnt");
    EXPECT_TRUE(cells.cells.empty());
    EXPECT_TRUE(KodToSG(memory, 0, NibbleOrder::Swapped, CodeDisplay::Plain, 0, 2).error.has_value());
}

TEST(MonitoringCodes, plainAndExtendedDisplay) {
    const std::array<uint8_t, 5> memory{0x12, 0x01, 0x00, 0xA0, 0x30};
    // Swapped shows the low nibble first: 0x12 gives "21", a zero nibble shows as a space (0x01
    // gives "1 ", 0xA0 gives " A"), and a zero byte gives an empty cell.
    EXPECT_EQ(KodToSG(memory, 0, NibbleOrder::Swapped, CodeDisplay::Plain, 1, 5).cells,
              (std::vector<std::string>{"21", "1 ", "", " A", " 3"}));
    EXPECT_EQ(KodToSG(memory, 0, NibbleOrder::Straight, CodeDisplay::Plain, 1, 2).cells,
              (std::vector<std::string>{"12", " 1"}));
    // Extended puts a dash between the digits and shows zero as 0 ("1-0"), but a zero byte is
    // still empty.
    EXPECT_EQ(KodToSG(memory, 0, NibbleOrder::Swapped, CodeDisplay::Extended, 1, 3).cells,
              (std::vector<std::string>{"2-1", "1-0", ""}));
    EXPECT_EQ(KodToSG(memory, 0, NibbleOrder::Swapped, CodeDisplay::Plain, 2, 2).cells,
              (std::vector<std::string>{"211 ", "   A"}));
    // Codes that would leave the memory are not shown.
    EXPECT_EQ(KodToSG(memory, 3, NibbleOrder::Swapped, CodeDisplay::Plain, 2, 2).cells.size(), 1u);
}

TEST(MonitoringCodes, kodFromTextRoundTripsTheShownForm) {
    EXPECT_EQ(KodFromText("12", NibbleOrder::Swapped), 0x0021);
    EXPECT_EQ(KodFromText("12", NibbleOrder::Straight), 0x0012);
    EXPECT_EQ(KodFromText("1-2", NibbleOrder::Swapped), 0x0021);
    // Each pair of digits becomes one byte, its first digit in the low nibble: "1234" gives bytes
    // 0x21 and 0x43, that is 0x2143.
    EXPECT_EQ(KodFromText("1234", NibbleOrder::Swapped), 0x2143);
    EXPECT_EQ(KodFromText("", NibbleOrder::Swapped), 0);
    EXPECT_EQ(KodFromText("ab", NibbleOrder::Straight), 0);  // lower case is not kept
    // Every byte shown in extended form reads back to the same byte.
    for (int byte = 0; byte < 256; ++byte) {
        const std::array<uint8_t, 1> memory{static_cast<uint8_t>(byte)};
        const auto shown = KodToSG(memory, 0, NibbleOrder::Swapped, CodeDisplay::Extended, 1, 1).cells.at(0);
        EXPECT_EQ(KodFromText(shown, NibbleOrder::Swapped) & 0xFF, byte) << shown;
    }
}

TEST(MonitoringCodes, identifiers) {
    std::array<uint8_t, 4> memory{0x21, 0x03, 0x00, 0x00};
    // Bytes 0x21, 0x03 swapped show as "1230"; WithoutZeros drops the zeros, so "1230" becomes
    // "123" and "0000" becomes empty.
    EXPECT_EQ(IdToGrid(memory, 0, NibbleOrder::Swapped, IdDigits::All, 2),
              (std::vector<std::string>{"1230", "0000"}));
    EXPECT_EQ(IdToGrid(memory, 0, NibbleOrder::Swapped, IdDigits::WithoutZeros, 2),
              (std::vector<std::string>{"123", ""}));
    EXPECT_EQ(IdToGrid(memory, 0, NibbleOrder::Straight, IdDigits::All, 1),
              (std::vector<std::string>{"2103"}));

    // Two digits are refused and the memory is left as it was.
    EXPECT_FALSE(IdFromText(memory, 2, NibbleOrder::Swapped, "12"));
    EXPECT_EQ(memory[2], 0x00);
    ASSERT_TRUE(IdFromText(memory, 2, NibbleOrder::Swapped, "123"));  // read as 0123
    // "0123" read swapped: digits 0,1 give 0x10 and digits 2,3 give 0x32.
    EXPECT_EQ(memory[2], 0x10);
    EXPECT_EQ(memory[3], 0x32);
    ASSERT_TRUE(IdFromText(memory, 2, NibbleOrder::Swapped, "ABCD"));
    EXPECT_EQ(IdToGrid(memory, 2, NibbleOrder::Swapped, IdDigits::All, 1),
              (std::vector<std::string>{"ABCD"}));
    // At offset 3 the two bytes would run past the 4-byte memory, so nothing is written.
    EXPECT_FALSE(IdFromText(memory, 3, NibbleOrder::Swapped, "1234"));
}

TEST(PagerCodec, digitMessagesFillTheLowNibbleFirst) {
    std::array<uint8_t, 41> memory{};
    // The message fills bytes from the offset with the low nibble first: "1","2" give 0x21,
    // "E","#" give 0xAE; the rest of the 40-byte area is set to 0xFF.
    ASSERT_TRUE(PagerToPanel(memory, 1, "12E#"));
    EXPECT_EQ(memory[0], 0x00);
    EXPECT_EQ(memory[1], 0x21);
    EXPECT_EQ(memory[2], 0xAE);
    for (std::size_t i = 3; i < 41; ++i)
        EXPECT_EQ(memory[i], 0xFF) << i;
    EXPECT_EQ(PagerFromPanel(memory, 1), "12E#");

    ASSERT_TRUE(PagerToPanel(memory, 1, "1x*"));  // other characters are skipped; an odd count leaves F high
    EXPECT_EQ(memory[1], 0x01 | 0xB0);
    EXPECT_EQ(memory[2], 0xFF);
    EXPECT_EQ(PagerFromPanel(memory, 1), "1*");
    memory[1] = 0xC1;  // C ends the message just as F does
    EXPECT_EQ(PagerFromPanel(memory, 1), "1");

    const std::string eighty(90, '9');
    ASSERT_TRUE(PagerToPanel(memory, 1, eighty));
    // 40 bytes hold at most 80 digits, so 90 digits are cut to 80.
    EXPECT_EQ(PagerFromPanel(memory, 1), std::string(80, '9'));
    // From offset 2, 40 bytes would end past the 41-byte memory, so it is refused.
    EXPECT_FALSE(PagerToPanel(memory, 2, "1"));
    EXPECT_EQ(PagerFromPanel(memory, 2), "");
}

TEST(PagerCodec, lettersBecomeKeypadDigits) {
    // A letter is written between "*" marks, and digits are closed with "#", as "12" giving "12#"
    // shows.
    EXPECT_EQ(PagerTextToDigits("AB 1"), "**2*200#1#");
    EXPECT_EQ(PagerDigitsToText("**2*200#1#"), "AB 1");
    EXPECT_EQ(PagerTextToDigits("   "), "");
    EXPECT_EQ(PagerTextToDigits("12"), "12#");
    EXPECT_EQ(PagerTextToDigits("1A  "), "1**2*0##");
    EXPECT_EQ(PagerTextToDigits("?"), "**00##");  // unknown characters take the blank's entry

    struct Case {
        const char* text;
    };
    for (const auto& c :
         {Case{"ALARM W BIURZE"}, Case{"QZ.-XY 7"}, Case{"12 KOD 34"}, Case{"0"}, Case{"A0B"}}) {
        // Each of these texts comes back unchanged after encoding and decoding.
        EXPECT_EQ(PagerDigitsToText(PagerTextToDigits(c.text)), c.text);
    }
    // Cut at 80 digits.
    EXPECT_EQ(PagerTextToDigits(std::string(60, 'A')).size(), 80u);
    // Decoding ignores what is not a digit, "*" or "#", and closes an open letter.
    EXPECT_EQ(PagerDigitsToText("**2"), "C");
    EXPECT_EQ(PagerDigitsToText("12E#"), "12");
}

TEST(PagerCodec, typingSets) {
    // The letter set takes lower case and '.', but not '#'; the digit set takes 'e', but not 'A'.
    EXPECT_TRUE(isPagerLetterCharacter('a'));
    EXPECT_TRUE(isPagerLetterCharacter('.'));
    EXPECT_FALSE(isPagerLetterCharacter('#'));
    EXPECT_TRUE(isPagerDigitCharacter('e'));
    EXPECT_FALSE(isPagerDigitCharacter('A'));
}

}  // namespace
}  // namespace panlink
