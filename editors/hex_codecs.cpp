/*
 * Converts between numbers, packed BCD bytes and the hexadecimal text that field codecs show,
 * including the low-nibble-first form. HexText and HexValue work on whole values, and the byte
 * helpers build on them.
 */
#include "editors/hex_codecs.h"

namespace panlink {

std::string HexText(uint32_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), hexDigit(value & 0x0F));
        value >>= 4;
    } while (value != 0);
    // The do-while always emits at least one digit, so 0 gives "0" and padding makes it "00";
    // 0xABC gives "ABC" and then "0ABC".
    if (digits.size() % 2 != 0)
        digits.insert(digits.begin(), '0');
    return digits;
}

uint32_t HexValue(std::string_view text) {
    uint32_t value = 0;
    int count = 0;
    for (char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            continue;
        // Seven digits fit in 28 bits, so the sum cannot overflow; "12:34" reads as 0x1234.
        if (++count > 7)
            return 0;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

uint8_t BcdToBin(uint8_t bcd) {
    return static_cast<uint8_t>((bcd % 16) + (bcd / 16) * 10);
}

uint8_t BinToBcd(unsigned value) {
    if (value > 99)
        value = 99;
    return static_cast<uint8_t>((value / 10) * 16 + value % 10);
}

uint8_t SwapNibbles(uint8_t byte) {
    return static_cast<uint8_t>((byte * 16 + byte / 16) % 256);
}

std::string SwappedHex(uint8_t byte) {
    std::string text = HexText(byte);
    // HexText of a byte always has two digits, so both indices exist: 0x0A gives "0A" and then
    // "A0".
    std::swap(text[0], text[1]);
    return text;
}

std::string SwappedHex(std::span<const uint8_t> bytes) {
    std::string text;
    for (uint8_t byte : bytes)
        text += SwappedHex(byte);
    return text;
}

std::string bytesHex(std::span<const uint8_t> bytes) {
    std::string text;
    for (uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += hexDigit(byte >> 4);
        text += hexDigit(byte);
    }
    return text;
}

}  // namespace panlink
