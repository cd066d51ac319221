#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/bytes.h"

namespace panlink {

// `DataFileRecord`: one data file, on disk (packed with the program password) and in memory alike.
namespace record_layout {
inline constexpr std::size_t kSize = 11754;
inline constexpr std::size_t kCheck = 0;  // 4 check bytes of the packing
inline constexpr std::size_t kKeypadMemories = 4;
inline constexpr std::size_t kKeypadMemoriesSize = 8192;
inline constexpr std::size_t kInfoText = 8196;  // byte 0 unused, bytes 1..500 the text, the rest zero
inline constexpr std::size_t kInfoTextSize = 510;
inline constexpr std::size_t kInfoTextMaxChars = 500;
inline constexpr std::size_t kWorkImage = 8706;
inline constexpr std::size_t kPanelImage = 9730;
inline constexpr std::size_t kDialNumber = 10754;  // length byte and up to 16 characters
inline constexpr std::size_t kDialNumberSize = 17;
inline constexpr std::size_t kVelaVersionText = 10771;  // length byte and 4 characters
inline constexpr std::size_t kVelaVersionTextSize = 5;
inline constexpr std::size_t kModuleTag = 10776;  // length byte and up to 7 characters
inline constexpr std::size_t kModuleTagSize = 8;
inline constexpr std::size_t kReserved = 10784;
inline constexpr std::size_t kReservedSize = 970;
// The info area read as ten lines of 51 bytes (length byte and up to 50 characters).
inline constexpr std::size_t kInfoLineSize = 51;
inline constexpr std::size_t kInfoLines = 10;
}  // namespace record_layout

using DataFileRecord = ByteBlock<record_layout::kSize>;

// Short strings: a length byte followed by the characters, in a field of a fixed size. The length is clamped
// to the field, so a damaged length byte never reads past it; writing clears the rest of the field.
std::string readShortString(std::span<const uint8_t> bytes, std::size_t offset, std::size_t fieldSize);
void writeShortString(std::span<uint8_t> bytes, std::size_t offset, std::size_t fieldSize,
                      std::string_view text);
inline std::string readShortString(const DataFileRecord& record, std::size_t offset, std::size_t fieldSize) {
    return readShortString(record.all(), offset, fieldSize);
}
inline void writeShortString(DataFileRecord& record, std::size_t offset, std::size_t fieldSize,
                             std::string_view text) {
    writeShortString(record.all(), offset, fieldSize, text);
}

}  // namespace panlink
