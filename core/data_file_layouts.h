#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/data_file_record.h"

namespace panlink {

// The layouts a data file may have on disk, told apart by the file's size. Files of the older layouts are
// converted into a `DataFileRecord` when read; they are always written in the current layout.
enum class DataFileLayout {
    Dos1536,      // DOS ".sad": not packed; info lines and image, the names in an ".etk" companion
    Names3124,    // packed; 26 names, info lines, image
    Keypads9730,  // packed; keypad memories, info lines, image
    Current,      // packed `DataFileRecord`
};

namespace layout_size {
inline constexpr std::size_t kDos = 1536;
inline constexpr std::size_t kNames = 3124;
inline constexpr std::size_t kKeypads = 9730;
inline constexpr std::size_t kCurrent = record_layout::kSize;
inline constexpr std::size_t kDosNames = 1586;  // the ".etk" companion: 26 names of 61 bytes
}  // namespace layout_size

std::optional<DataFileLayout> layoutOfSize(std::uintmax_t size);
std::size_t sizeOfLayout(DataFileLayout layout);
// "1536 (DOS)", "3124", "9730", "11754".
std::string layoutText(DataFileLayout layout);

// The passwords a packed file is tried with: the given one, then the default file passwords. The older
// packed layouts are tried with the first default only; the current layout with all of them.
struct PasswordOrder {
    std::string_view given;
    std::span<const std::string> defaults;
};

enum class DecodeOutcome { Ok, UnknownSize, WrongPassword };

// Decodes the whole content of a data file into a fresh record, trying the passwords in order. `companion`
// holds the ".etk" names of a DOS file (empty when there are none). The record is written only on success.
DecodeOutcome decodeDataFile(std::span<const uint8_t> content, const PasswordOrder& passwords,
                             std::span<const uint8_t> companion, DataFileRecord& record,
                             DataFileLayout* layout = nullptr);

// The conversions of the older layouts (content already unpacked) into a fresh record.
void convertKeypads9730(std::span<const uint8_t> content, DataFileRecord& record);
void convertNames3124(std::span<const uint8_t> content, DataFileRecord& record);
void convertDos1536(std::span<const uint8_t> content, std::span<const uint8_t> companion,
                    DataFileRecord& record);

// The ten 51-byte info lines (length byte and up to 50 characters) of an older layout, as texts.
std::string oldInfoLine(std::span<const uint8_t> infoLines, std::size_t index);
// Where the ten info lines of a DOS file start.
inline constexpr std::size_t kDosInfoLines = 2;

}  // namespace panlink
