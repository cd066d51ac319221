/*
 * Converts pager messages between typed text, keypad digit sequences and the packed 40-byte form
 * kept in panel memory. PagerTextToDigits spells letters as digit sequences using the kLetters
 * table, and PagerDigitsToText reverses them with the same table. PagerToPanel packs a digit
 * string two digits per byte, and PagerFromPanel unpacks it. Both packing functions check the
 * target range with fits before they touch memory. The two character predicates give the
 * characters each typing mode of the editor accepts.
 */
#include "editors/pager_codec.h"

#include <algorithm>
#include <array>

namespace panlink {

namespace {

// Never computes offset + kPagerBytes: it subtracts only after checking offset <= memorySize, so
// the expression cannot wrap around. With 100 bytes of memory, offset 60 fits (40 bytes left) and
// offset 61 does not.
bool fits(std::size_t memorySize, std::size_t offset) {
    return offset <= memorySize && kPagerBytes <= memorySize - offset;
}

// Returns the stored nibble for a typed digit character, or -1 to tell the caller to skip the
// character. Nibbles C, D and F are never produced, and PagerFromPanel stops reading at them.
int digitNibble(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c == '#')
        return 0xA;
    if (c == '*')
        return 0xB;
    if (c == 'E' || c == 'e')
        return 0xE;
    return -1;
}

// One keypad spelling: a character and the key digit that selects it, optionally followed by * or
// #.
struct LetterEntry {
    char letter;
    std::string_view digits;
};

// Letters from A onwards; the digits 0..9 stand for themselves and are handled apart.
constexpr std::array<LetterEntry, 29> kLetters = {{
    {'A', "2*"}, {'B', "2"},  {'C', "2#"}, {'D', "3*"}, {'E', "3"},  {'F', "3#"}, {'G', "4*"}, {'H', "4"},
    {'I', "4#"}, {'J', "5*"}, {'K', "5"},  {'L', "5#"}, {'M', "6*"}, {'N', "6"},  {'O', "6#"}, {'P', "7*"},
    {'R', "7"},  {'S', "7#"}, {'T', "8*"}, {'U', "8"},  {'V', "8#"}, {'W', "9*"}, {'X', "9"},  {'Y', "9#"},
    {'Q', "1*"}, {'.', "1"},  {'Z', "1#"}, {'-', "0*"}, {' ', "0"},
}};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives the digit sequence for one text character. Any character missing from the table,
// lower-case letters included, gets the blank's entry.
std::string_view entryOf(char c) {
    static constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (isDigit(c))
        return kDigits[c - '0'];
    for (const auto& entry : kLetters) {
        if (entry.letter == c)
            return entry.digits;
    }
    return "0";  // the blank's entry
}

}  // namespace

// Fills the whole 40-byte slot with 0xFF first, so every nibble after the last digit reads as F.
// Digits fill the low nibble, then the high one: for "12" the byte is 0xF1 after the first digit
// and 0x21 after the second.
bool PagerToPanel(std::span<uint8_t> memory, std::size_t offset, std::string_view text) {
    if (!fits(memory.size(), offset))
        return false;
    const auto message = memory.subspan(offset, kPagerBytes);
    std::fill(message.begin(), message.end(), uint8_t{0xFF});
    std::size_t position = 0;
    // The text is cut to 80 characters before any are skipped, so skipped characters still count
    // toward the limit. position therefore stays below 80, which keeps the byte index at 39 or
    // less.
    for (char c : text.substr(0, kPagerDigits)) {
        const int nibble = digitNibble(c);
        if (nibble < 0)
            continue;
        uint8_t& byte = message[position / 2];
        if (position % 2 == 0) {
            byte = static_cast<uint8_t>(0xF0 | nibble);
        } else {
            byte = static_cast<uint8_t>((byte & 0x0F) | (nibble << 4));
        }
        ++position;
    }
    return true;
}

// Reads each byte low nibble first and stops at the first nibble outside 0-9, A, B and E; a full
// slot yields 80 characters. Example: the bytes 0x21 0xFF give "12". An offset that does not fit
// also returns an empty string.
std::string PagerFromPanel(std::span<const uint8_t> memory, std::size_t offset) {
    if (!fits(memory.size(), offset))
        return {};
    std::string digits;
    for (std::size_t i = 0; i < kPagerBytes; ++i) {
        const uint8_t byte = memory[offset + i];
        for (const int nibble : {byte & 0x0F, byte >> 4}) {
            if (nibble <= 9) {
                digits += static_cast<char>('0' + nibble);
            } else if (nibble == 0xA) {
                digits += '#';
            } else if (nibble == 0xB) {
                digits += '*';
            } else if (nibble == 0xE) {
                digits += 'E';
            } else {
                return digits;
            }
        }
    }
    return digits;
}

// Trailing blanks are dropped first, so an all-blank text returns before text.front() is read.
// Example "AB": "**" opens letter mode, then come "2*" and "2", "0#" closes letter mode because
// the text ends on a non-digit, and "#" ends the message, giving "**2*20##".
std::string PagerTextToDigits(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos)
        return {};
    text = text.substr(0, last + 1);
    std::string digits;
    if (!isDigit(text.front()))
        digits += "**";
    for (std::size_t i = 0; i < text.size(); ++i) {
        digits += entryOf(text[i]);
        if (i + 1 < text.size()) {
            const bool digitNow = isDigit(text[i]);
            const bool digitNext = isDigit(text[i + 1]);
            if (digitNow && !digitNext)
                digits += "**";
            if (!digitNow && digitNext)
                digits += "0#";
        }
    }
    if (!isDigit(text.back()))
        digits += "0#";
    digits += '#';
    // The cut can remove the closing "#" or split a two-character key; PagerDigitsToText appends a
    // missing "#".
    if (digits.size() > kPagerDigits)
        digits.resize(kPagerDigits);
    return digits;
}

// Keeps only digits, "#" and "*", then walks the sequence. "**" switches to letter mode and "0#"
// leaves it; other non-digits are skipped, and outside letter mode digits are copied as they
// stand.
std::string PagerDigitsToText(std::string_view digits) {
    std::string sequence;
    for (char c : digits) {
        if (isDigit(c) || c == '#' || c == '*')
            sequence += c;
    }
    if (sequence.empty() || sequence.back() != '#')
        sequence += '#';

    std::string text;
    bool letters = false;
    for (std::size_t i = 0; i < sequence.size();) {
        const std::string_view rest = std::string_view(sequence).substr(i);
        if (rest.starts_with("**")) {
            letters = true;
            i += 2;
        } else if (letters && rest.starts_with("0#")) {
            // Only letter mode can end; outside it a 0 before the closing "#" is the digit itself.
            letters = false;
            i += 2;
        } else if (!isDigit(rest[0])) {
            ++i;
        } else if (!letters) {
            text += rest[0];
            ++i;
        } else {
            // In letter mode a digit joins a following * or # into one key, so "2#" gives C while
            // "2" alone gives B. Every key that reaches this point matches exactly one kLetters
            // entry, because "0#" was taken by the branch above.
            const bool joined = rest.size() > 1 && (rest[1] == '*' || rest[1] == '#');
            const std::string_view key = rest.substr(0, joined ? 2 : 1);
            for (const auto& entry : kLetters) {
                if (entry.digits == key)
                    text += entry.letter;
            }
            i += key.size();
        }
    }
    return text;
}

bool isPagerLetterCharacter(char c) {
    return c == ' ' || c == '-' || c == '.' || isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isPagerDigitCharacter(char c) {
    return c == '#' || c == '*' || isDigit(c) || c == 'E' || c == 'e';
}

}  // namespace panlink
