/*
 * Exercises the codecs that turn editor text into panel memory bytes and back. These are the
 * code-page helpers (UTF-8, Windows-1250 and Mazovia), the name codec, the packed-nibble phone
 * codec, and the BCD time and duration codecs. Each test writes into a small std::array, then
 * checks both the raw bytes and the text read back, so a change in either direction shows up.
 * Offsets are byte positions in that array. Writes that would run past its end return false and
 * store nothing there.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/code_pages.h"
#include "editors/name_codec.h"
#include "editors/phone_codec.h"
#include "editors/time_codec.h"

namespace panlink {
namespace {

TEST(CodePages, everyPolishLetterTravelsThroughMazovia) {
    const std::string letters = "ąćĄĘęłĆŚŁśŹŻóÓńŃźż";
    // The expected bytes line up by index with the letters above, so the string and this table
    // must change together.
    const std::array<uint8_t, 18> mazovia{0x86, 0x8D, 0x8F, 0x90, 0x91, 0x92, 0x95, 0x98, 0x9C,
                                          0x9E, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
    const std::u32string codePoints = decodeUtf8(letters);
    // decodeUtf8 must give exactly one code point per letter for the index pairing below to hold.
    ASSERT_EQ(codePoints.size(), mazovia.size());
    for (std::size_t i = 0; i < mazovia.size(); ++i) {
        // Each letter travels Unicode to Windows-1250 to Mazovia. The next check goes the other
        // way, so the exchange must work in both directions for all 18 letters.
        const uint8_t windows = unicodeToWindows1250(codePoints[i]);
        EXPECT_EQ(windows1250ToMazovia(windows), mazovia[i]) << i;
        EXPECT_EQ(windows1250ToUnicode(mazoviaToWindows1250(mazovia[i])), codePoints[i]) << i;
    }
    // Bytes outside the table pass unchanged, both ways.
    EXPECT_EQ(mazoviaToWindows1250('A'), 'A');
    EXPECT_EQ(windows1250ToMazovia(0xE9), 0xE9);
}

TEST(CodePages, utf8DecodingSurvivesMalformedInput) {
    EXPECT_EQ(decodeUtf8("a\xC5\x82"), U"ał");
    // A lead byte with no continuation becomes one replacement character instead of being dropped.
    EXPECT_EQ(decodeUtf8("\xC5"), U"\uFFFD");
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");  // overlong
    // Only the count is checked: the three bytes of an encoded surrogate give three code points,
    // not one decoded value.
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80").size(), 3u);    // a surrogate is not a character
    // € and ł have Windows-1250 bytes, while the snowman does not and becomes '?'.
    EXPECT_EQ(utf8ToWindows1250("€ł☃"), "\x80\xB3?");
    // 0x81 comes back as the two UTF-8 bytes C2 81, that is U+0081, rather than as a replacement.
    EXPECT_EQ(windows1250ToUtf8("\xB3\x81"), "ł\xC2\x81");
    // Polish letters are upper-cased as well, and the trailing space stays.
    EXPECT_EQ(upperCasePolish("Sabotaż "), "SABOTAŻ ");
}

TEST(NameCodec, polishLettersRoundTripAsMazovia) {
    std::array<uint8_t, 48> memory{};
    ASSERT_TRUE(NameToPanel(memory, 16, 1, "Łódź Żółw", NameConversion::edition("PL")));
    EXPECT_EQ(memory[16], 0x9C);  // Ł
    EXPECT_EQ(memory[17], 0xA2);  // ó
    // The four letters of the first word take one byte each from 16 to 19, so the space falls at
    // 20.
    EXPECT_EQ(memory[20], ' ');
    EXPECT_EQ(memory[31], ' ');  // padded to 16
    // Reading pads to the field width: 9 characters plus 7 spaces.
    EXPECT_EQ(NameFromPanel(memory, 16, 1, NameConversion::edition("PL")), "Łódź Żółw       ");

    // The raw form keeps Windows-1250 bytes as they are.
    ASSERT_TRUE(writeName(memory, 0, "ł", NameConversion::raw()));
    EXPECT_EQ(memory[0], 0xB3);
    // ł is two bytes in UTF-8, so substr(0, 2) covers exactly that letter.
    EXPECT_EQ(readName(memory, 0, NameConversion::raw()).substr(0, 2), "ł");
}

// Only the 18 Polish letters are exchanged; another Windows-1250 letter passes
// unchanged in the PL edition, and only a character outside the code page is refused.
TEST(NameCodec, otherAccentedLettersPassUnchangedInThePolishEdition) {
    std::array<uint8_t, 16> memory{};
    EXPECT_FALSE(unstorableNameCharacter("Müller é", NameConversion::edition("PL")));
    ASSERT_TRUE(writeName(memory, 0, "Müller é", NameConversion::edition("PL")));
    // ü lands at index 1 and é at index 7, one byte per character, as their Windows-1250 values.
    EXPECT_EQ(memory[1], 0xFC);
    EXPECT_EQ(memory[7], 0xE9);
    // The 8 characters take 10 bytes in UTF-8, because ü and é need two each.
    EXPECT_EQ(readName(memory, 0, NameConversion::edition("PL")).substr(0, 10), "Müller é");
    // The check returns the first character that has no Windows-1250 byte, and tests false when
    // there is none.
    EXPECT_EQ(unstorableNameCharacter("Øre", NameConversion::edition("PL")), U'Ø');
}

TEST(NameCodec, longNamesAreCutAndControlBytesAreSkipped) {
    std::array<uint8_t, 32> memory{};
    memory.fill(0x01);
    // The 20 letters are cut to the 16-byte field, so the byte right after it keeps its 0x01 fill.
    ASSERT_TRUE(writeName(memory, 0, "ABCDEFGHIJKLMNOPQRST", NameConversion::edition("PL")));
    EXPECT_EQ(readName(memory, 0, NameConversion::edition("PL")), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(memory[16], 0x01);

    // A character below 32 leaves its byte; a byte below 32 is left out when read.
    ASSERT_TRUE(writeName(memory, 16, "a\tb", NameConversion::edition("PL")));
    EXPECT_EQ(memory[17], 0x01);
    // The 0x01 left at the tab's place is skipped on read. The 16 bytes therefore read as 15
    // characters: "ab" plus 13 spaces.
    EXPECT_EQ(readName(memory, 16, NameConversion::edition("PL")), "ab" + std::string(13, ' '));

    // From offset 17 only 15 bytes of the 32-byte array remain, which is too few for a 16-byte
    // name. The write is refused, and reading there gives an empty string.
    EXPECT_FALSE(writeName(memory, 17, "x", NameConversion::edition("PL")));
    EXPECT_EQ(readName(memory, 17, NameConversion::edition("PL")), "");
    EXPECT_EQ(NameFromPanel(memory, 0, 0, NameConversion::edition("PL")), "");
}

TEST(NameCodec, otherEditionsOnlyExchange0xA0And0xFF) {
    std::array<uint8_t, 16> memory{};
    ASSERT_TRUE(writeName(memory, 0, "\xCB\x99", NameConversion::edition("GE")));  // ˙ is Windows-1250 0xFF
    EXPECT_EQ(memory[0], 0xA0);
    EXPECT_EQ(readName(memory, 0, NameConversion::edition("GE")).substr(0, 2), "\xCB\x99");
    memory[0] = 0x86;
    // 0x86 is not exchanged outside PL, so it reads as its Windows-1250 character †, which is
    // three UTF-8 bytes.
    EXPECT_EQ(readName(memory, 0, NameConversion::edition("GE")).substr(0, 3), "†");
}

TEST(PhoneCodec, starAndHashAreEscapesReadBothWays) {
    std::array<uint8_t, 8> memory{};
    ASSERT_TRUE(PhoneToPanel(memory, 0, NibbleOrder::Swapped, "12*3#"));
    // The 16-nibble form escapes a star as A then 0 and a hash as A then 1, and fills the rest
    // with A.
    EXPECT_EQ(phoneDigits("12*3#"), "12A03A1AAAAAAAAA");
    // Swapped order puts the first digit in the low nibble, so 1 then 2 gives 0x21; the straight
    // order below gives 0x12.
    EXPECT_EQ(memory[0], 0x21);
    EXPECT_EQ(memory[1], 0x0A);
    EXPECT_EQ(memory[2], 0xA3);
    EXPECT_EQ(memory[3], 0xA1);
    EXPECT_EQ(memory[7], 0xAA);
    EXPECT_EQ(PhoneFromPanel(memory, 0, NibbleOrder::Swapped, PhoneReader::Escapes), "12*3#");
    // The plain reader stops at the first escape nibble and keeps only 12.
    EXPECT_EQ(PhoneFromPanel(memory, 0, NibbleOrder::Swapped, PhoneReader::Plain), "12");

    ASSERT_TRUE(PhoneToPanel(memory, 0, NibbleOrder::Straight, "12*3#"));
    EXPECT_EQ(memory[0], 0x12);
    EXPECT_EQ(PhoneFromPanel(memory, 0, NibbleOrder::Straight, PhoneReader::Escapes), "12*3#");
}

TEST(PhoneCodec, longNumbersKeepSixteenDigits) {
    std::array<uint8_t, 8> memory{};
    ASSERT_TRUE(PhoneToPanel(memory, 0, NibbleOrder::Swapped, "12345678901234567890"));
    // Eight bytes hold 16 nibbles, so the 20 digits are cut to the first 16.
    EXPECT_EQ(PhoneFromPanel(memory, 0, NibbleOrder::Swapped, PhoneReader::Escapes), "1234567890123456");
    // A star takes two nibbles; the one that no longer fits is lost with its escape.
    ASSERT_TRUE(PhoneToPanel(memory, 0, NibbleOrder::Swapped, "123456789012345*"));
    EXPECT_EQ(phoneDigits("123456789012345*"), "123456789012345A");
    EXPECT_EQ(PhoneFromPanel(memory, 0, NibbleOrder::Swapped, PhoneReader::Escapes), "123456789012345");
    // Letters a-d, B-F and dropped characters.
    EXPECT_EQ(phoneDigits("a-d E(x)"), "A2A5EAAAAAAAAAAA");
    ASSERT_TRUE(PhoneToPanel(memory, 0, NibbleOrder::Swapped, "aBd"));
    EXPECT_EQ(PhoneFromPanel(memory, 0, NibbleOrder::Swapped, PhoneReader::Escapes), "aBd");
    // An escape followed by a digit above 5 ends the number; so does an escape in the last nibble.
    memory.fill(0x11);
    memory[1] = 0x7A;  // nibbles A then 7 in the swapped order
    EXPECT_EQ(PhoneFromPanel(memory, 0, NibbleOrder::Swapped, PhoneReader::Escapes), "11");
    memory[1] = 0x11;
    memory[7] = 0xA1;
    EXPECT_EQ(PhoneFromPanel(memory, 0, NibbleOrder::Swapped, PhoneReader::Escapes), "111111111111111");
    // A 7-byte span cannot hold the 8-byte number field, so even a one-digit write is refused.
    EXPECT_FALSE(PhoneToPanel(std::span<uint8_t>(memory).first(7), 0, NibbleOrder::Swapped, "1"));
}

TEST(TimeCodec, timesNeedFiveCharactersAndAValidHour) {
    std::array<uint8_t, 2> memory{};
    struct Case {
        const char* text;
        uint8_t hour;
        uint8_t minute;
    };
    // Each case starts from 0x11 bytes. A refused time still returns true but stores 0x99 0x99,
    // which the reader shows as a single space. Valid times are BCD, so 23:59 is stored as 0x23
    // 0x59.
    for (const auto& c : {Case{"12:34", 0x12, 0x34}, Case{"23:59", 0x23, 0x59}, Case{"00:00", 0x00, 0x00},
                          Case{"1234", 0x99, 0x99}, Case{"24:00", 0x99, 0x99}, Case{"12:60", 0x99, 0x99},
                          Case{"", 0x99, 0x99}, Case{"12:345", 0x99, 0x99}, Case{" 1:05", 0x01, 0x05},
                          // A single hour digit is compared as text, and "7" sorts above "23".
                          Case{" 7:05", 0x99, 0x99}}) {
        memory = {0x11, 0x11};
        ASSERT_TRUE(TimeToPanel(memory, 0, c.text));
        EXPECT_EQ(memory[0], c.hour) << c.text;
        EXPECT_EQ(memory[1], c.minute) << c.text;
    }
    memory = {0x12, 0x05};
    EXPECT_EQ(TimeFromPanel(memory, 0), "12:05");
    memory = {0x99, 0x99};
    EXPECT_EQ(TimeFromPanel(memory, 0), " ");
    memory = {0x24, 0x00};
    // A stored 0x24 hour is treated like the empty value, so the reader checks ranges, not just
    // BCD digits.
    EXPECT_EQ(TimeFromPanel(memory, 0), " ");
    memory = {0x23, 0x60};
    EXPECT_EQ(TimeFromPanel(memory, 0), " ");
    // From offset 1 only one byte of the 2-byte array is left, so the reader returns an empty
    // string.
    EXPECT_EQ(TimeFromPanel(memory, 1), "");
}

TEST(TimeCodec, durationsUseOneBcdBytePerUnit) {
    std::array<uint8_t, 40> memory{};
    // Days, hours and minutes are one BCD byte each, taken from the digits of the text.
    ASSERT_TRUE(DurationToPanel(memory, 0, DurationUnits::DaysHoursMinutes, "01 dni 02 godz. 30 min."));
    EXPECT_EQ(memory[0], 0x01);
    EXPECT_EQ(memory[1], 0x02);
    EXPECT_EQ(memory[2], 0x30);
    EXPECT_EQ(DurationText(memory, 0, DurationUnits::DaysHoursMinutes, durationWords("PL")),
              "01 dni 02 godz. 30 min.");
    // A shorter text is filled with leading zeros.
    ASSERT_TRUE(DurationToPanel(memory, 0, DurationUnits::DaysHoursMinutes, "230"));
    // "230" is left-padded to six digits, giving 00 02 30: zero days, 2 hours, 30 minutes.
    EXPECT_EQ(DurationDigits(memory, 0, DurationUnits::DaysHoursMinutes), "000230");
    // Spread over records 16 bytes apart, as the older layout keeps the test period.
    ASSERT_TRUE(DurationToPanel(memory, 5, DurationUnits::DaysHoursMinutes, "070809", 16));
    EXPECT_EQ(memory[5], 0x07);
    EXPECT_EQ(memory[21], 0x08);
    EXPECT_EQ(memory[37], 0x09);
    // durationWords chooses the unit words by language code, so the same bytes read with Czech
    // words.
    EXPECT_EQ(DurationText(memory, 5, DurationUnits::DaysHoursMinutes, durationWords("CZ"), 16),
              "07 dny 08 hod. 09 min.");
    // From offset 8 with a stride of 16, the minutes byte would fall at 40, past the 40-byte
    // array, so nothing is stored.
    EXPECT_FALSE(DurationToPanel(memory, 8, DurationUnits::DaysHoursMinutes, "1", 16));
    // HoursMinutes needs only bytes 38 and 39, which still fit.
    ASSERT_TRUE(DurationToPanel(memory, 38, DurationUnits::HoursMinutes, "1215"));
    EXPECT_EQ(DurationText(memory, 38, DurationUnits::HoursMinutes, durationWords("PL")), "12 godz. 15 min.");
}

}  // namespace
}  // namespace panlink
