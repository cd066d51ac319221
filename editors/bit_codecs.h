#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace panlink {

// Whether bit k of a field is bit k mod 8 of its byte (Normal) or bit 7 - k mod 8 (Reversed).
enum class BitOrder { Normal, Reversed };

// The text of a set toggle cell; every other text counts as clear.
inline constexpr std::string_view kToggleSet = " X";

// The cells of `bitCount` bits starting at a byte offset, bit 0 first: " X" for a set bit, empty otherwise.
// The widget places them across or down from its first cell. Empty when the field does not fit the memory.
std::vector<std::string> BitsToGrid(std::span<const uint8_t> memory, std::size_t offset, BitOrder order,
                                    std::size_t bitCount);

// Writes back the bits of the cells given (cell k is bit k): exactly " X" sets a bit, any other text
// clears it. Bits beyond the cells keep their value. False, changing nothing, when the field does not fit.
bool GridToBits(std::span<uint8_t> memory, std::size_t offset, BitOrder order,
                std::span<const std::string> cells);

bool bitAt(std::span<const uint8_t> bytes, std::size_t bit, BitOrder order = BitOrder::Normal);
void setBitAt(std::span<uint8_t> bytes, std::size_t bit, bool value, BitOrder order = BitOrder::Normal);

// The numbers of the set bits of `byteCount` bytes, bit 0 of byte 0 numbered `firstNumber`, runs of two or
// more written "a-b", items joined by ","; the text ends with one blank. An empty set is "-".
std::string BitListText(std::span<const uint8_t> bytes, std::size_t byteCount, int firstNumber);

// The same listing for any ascending list of numbers.
std::string numberListText(const std::vector<int>& numbers);

// Reads a list typed the way BitListText shows it ("1-3,5", "-" or nothing for an empty set). Numbers must
// lie in firstNumber..lastNumber; empty when the text is not such a list.
std::optional<std::vector<int>> parseNumberList(std::string_view text, int firstNumber, int lastNumber);

}  // namespace panlink
