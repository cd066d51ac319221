#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "editors/hex_codecs.h"

namespace panlink {

// A telephone number: 8 bytes holding 16 digits. Tarn and Mira keep them in the swapped nibble order (the
// first digit of each byte in its low nibble), Vela in the straight order.
inline constexpr std::size_t kPhoneBytes = 8;
inline constexpr std::size_t kPhoneDigits = 16;

// How a stored number is read. The escape form knows "*", "#" and a-d as the digit A followed by 0..5;
// the plain form, of older firmware, ends the number at the first A.
enum class PhoneReader { Escapes, Plain };

// The 16 digits a typed number becomes: 0-9 and B-F as themselves, "*" A0, "#" A1, a-d A2..A5, other
// characters dropped; filled up with A, and cut at 16.
std::string phoneDigits(std::string_view text);

bool PhoneToPanel(std::span<uint8_t> memory, std::size_t offset, NibbleOrder order, std::string_view text);
std::string PhoneFromPanel(std::span<const uint8_t> memory, std::size_t offset, NibbleOrder order,
                           PhoneReader reader);

// The characters a telephone field accepts besides control keys: digits and B-F, and in the extended set
// also "*", "#" and a-d.
enum class DialSet { Basic, Extended };
bool isDialCharacter(char c, DialSet set);

}  // namespace panlink
