#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace panlink {

inline constexpr std::size_t kVelaKeyRows = 12;
inline constexpr std::size_t kVelaKeyColumns = 256;
inline constexpr std::size_t kReplyKeyColumns = 128;

using VelaKeyRow = std::array<uint8_t, kVelaKeyColumns>;

// `VelaKeyTable`: one row per Vela firmware revision (selected by `VelaVersionIndex`). Besides scrambling,
// each row carries the three digits of its firmware version at positions 24, 25 and 26.
const std::array<VelaKeyRow, kVelaKeyRows>& VelaKeyTable();

// `ReplyKeyTable`: the key of the Tarn and Mira session frames.
const std::array<uint8_t, kReplyKeyColumns>& ReplyKeyTable();

// The version text of a key row: the digit at 24, a point, the digits at 25 and 26 ("1.08"). Rows outside
// 0..11 give an empty text.
std::string velaVersionTextOfRow(std::size_t row);

}  // namespace panlink
