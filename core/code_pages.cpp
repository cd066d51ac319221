/*
 * Converts text between panel bytes, Windows-1250 bytes and UTF-8. The edition code chooses the
 * panel rule: a swap of the Mazovia Polish letters for "PL", otherwise a swap of 0xA0 and 0xFF. A
 * 128-entry table gives the Unicode code point of each high Windows-1250 byte, and the reverse
 * direction scans that table. Every text conversion and the Polish upper-casing pass through code
 * points, using `decodeUtf8` and `appendUtf8`.
 */
#include "core/code_pages.h"

#include <array>

namespace panlink {

namespace {

// One Polish letter's byte in each of the two code pages.
struct LetterPair {
    uint8_t mazovia;
    uint8_t windows1250;
};

// Searched linearly in both directions, and the first match wins; a byte found in neither column
// passes unchanged.
constexpr LetterPair kPolishLetters[] = {
    {0x86, 0xB9}, {0x8D, 0xE6}, {0x8F, 0xA5}, {0x90, 0xCA}, {0x91, 0xEA}, {0x92, 0xB3},
    {0x95, 0xC6}, {0x98, 0x8C}, {0x9C, 0xA3}, {0x9E, 0x9C}, {0xA0, 0x8F}, {0xA1, 0xAF},
    {0xA2, 0xF3}, {0xA3, 0xD3}, {0xA4, 0xF1}, {0xA5, 0xD1}, {0xA6, 0x9F}, {0xA7, 0xBF},
};

// Indexed by byte minus 0x80; bytes below 0x80 never reach it.
constexpr std::array<char16_t, 128> kWindows1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

uint8_t mazoviaToWindows1250(uint8_t byte) {
    for (const auto& pair : kPolishLetters) {
        if (pair.mazovia == byte)
            return pair.windows1250;
    }
    return byte;
}

uint8_t windows1250ToMazovia(uint8_t byte) {
    for (const auto& pair : kPolishLetters) {
        if (pair.windows1250 == byte)
            return pair.mazovia;
    }
    return byte;
}

// The edition code must equal "PL" exactly, so "pl" takes the other rule. Under that rule a panel
// 0xA0 becomes 0xFF, and `programToPanelByte` turns 0xFF back into 0xA0.
uint8_t panelToProgramByte(uint8_t byte, std::string_view editionCode) {
    if (editionCode == "PL")
        return mazoviaToWindows1250(byte);
    return byte == 0xA0 ? 0xFF : byte;
}

uint8_t programToPanelByte(uint8_t byte, std::string_view editionCode) {
    if (editionCode == "PL")
        return windows1250ToMazovia(byte);
    return byte == 0xFF ? 0xA0 : byte;
}

char32_t windows1250ToUnicode(uint8_t byte) {
    if (byte < 0x80)
        return byte;
    return kWindows1250High[byte - 0x80];
}

// A linear scan of the 128 table entries; a code point absent from the table, such as U+FFFD from
// a malformed UTF-8 sequence, becomes '?'.
uint8_t unicodeToWindows1250(char32_t codePoint) {
    if (codePoint < 0x80)
        return static_cast<uint8_t>(codePoint);
    for (std::size_t i = 0; i < kWindows1250High.size(); ++i) {
        if (kWindows1250High[i] == codePoint)
            return static_cast<uint8_t>(0x80 + i);
    }
    return '?';
}

// Surrogates and values above U+10FFFF are replaced first, so only valid scalars are encoded. For
// example, U+00E9 is below 0x800 and becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
void appendUtf8(std::string& text, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        text += static_cast<char>(cp);
    } else if (cp < 0x800) {
        text += static_cast<char>(0xC0 | (cp >> 6));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        text += static_cast<char>(0xE0 | (cp >> 12));
        text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (cp >> 18));
        text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The lead byte fixes the sequence length and the smallest code point allowed for that length.
// When a sequence is invalid, one U+FFFD is added and decoding resumes at the very next byte. For
// example, C3 28 decodes to U+FFFD followed by '(', because 0x28 is not a continuation byte.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string result;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
            minimum = 0x10000;
        }
        // A length of 0 marks a lead that fits no pattern: a stray continuation byte (10xxxxxx) or
        // 0xF8 to 0xFF. A sequence cut off by the end of the text is also invalid.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // This rejects overlong forms, surrogates and values past U+10FFFF. For example, C0 80
        // yields 0, which is below the minimum of 0x80 for two bytes.
        if (valid && length > 1 && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            result += kReplacement;
            ++i;
            continue;
        }
        result += cp;
        i += length;
    }
    return result;
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string text;
    for (char32_t cp : codePoints)
        appendUtf8(text, cp);
    return text;
}

std::string windows1250ToUtf8(std::string_view bytes) {
    std::string text;
    for (char c : bytes)
        appendUtf8(text, windows1250ToUnicode(static_cast<uint8_t>(c)));
    return text;
}

// Malformed UTF-8 and code points without a Windows-1250 byte both come out as '?'.
std::string utf8ToWindows1250(std::string_view text) {
    std::string bytes;
    for (char32_t cp : decodeUtf8(text))
        bytes += static_cast<char>(unicodeToWindows1250(cp));
    return bytes;
}

// Only ASCII a to z and the nine Polish lower-case letters change; malformed input comes back as
// encoded U+FFFD.
std::string upperCasePolish(std::string_view text) {
    struct Pair {
        char32_t lower;
        char32_t upper;
    };
    static constexpr Pair kPolish[] = {{U'ą', U'Ą'}, {U'ć', U'Ć'}, {U'ę', U'Ę'}, {U'ł', U'Ł'}, {U'ń', U'Ń'},
                                       {U'ó', U'Ó'}, {U'ś', U'Ś'}, {U'ź', U'Ź'}, {U'ż', U'Ż'}};
    std::u32string codePoints = decodeUtf8(text);
    for (char32_t& cp : codePoints) {
        if (cp >= U'a' && cp <= U'z') {
            cp = cp - U'a' + U'A';
            continue;
        }
        for (const auto& pair : kPolish) {
            if (pair.lower == cp)
                cp = pair.upper;
        }
    }
    return encodeUtf8(codePoints);
}

}  // namespace panlink
