#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/hex.h"

namespace panlink {

// How the two hexadecimal digits of a byte are ordered when a field is shown or typed. The Tarn and Mira
// panels keep telephone numbers, monitoring codes and identifiers with the low nibble first.
enum class NibbleOrder { Straight, Swapped };

// Upper-case hexadecimal digits without leading zeros, padded with one "0" to an even count; 0 gives "00".
std::string HexText(uint32_t value);

// Reads the hexadecimal digits of a text in order, ignoring every other character. More than seven digits
// give 0, as does a text without any. This is how typed decimal digits reach the image as packed BCD.
uint32_t HexValue(std::string_view text);

uint8_t BcdToBin(uint8_t bcd);
// Values above 99 have no packed form; they are clamped to 99.
uint8_t BinToBcd(unsigned value);
uint8_t SwapNibbles(uint8_t byte);

// The two hexadecimal digits of a byte with the low nibble first (0x12 shows as "21").
std::string SwappedHex(uint8_t byte);
// Several bytes shown the same way, one after the other.
std::string SwappedHex(std::span<const uint8_t> bytes);

// Straight upper-case two-digit hex of each byte, separated by blanks ("56 45 52"): the raw form of dumps.
std::string bytesHex(std::span<const uint8_t> bytes);

}  // namespace panlink
