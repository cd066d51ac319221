#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace panlink {

// The value of a hexadecimal digit (either case), -1 for any other character.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

constexpr bool isHexDigit(char c) {
    return hexDigitValue(c) >= 0;
}

// The upper-case digit of the low four bits.
constexpr char hexDigit(unsigned nibble) {
    return "0123456789ABCDEF"[nibble & 0x0F];
}

// Bytes as upper-case hexadecimal text, two characters each, first byte first ("4E2D19").
inline std::string hexText(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(2 * bytes.size());
    for (const uint8_t byte : bytes) {
        text += hexDigit(byte >> 4);
        text += hexDigit(byte);
    }
    return text;
}

}  // namespace panlink
