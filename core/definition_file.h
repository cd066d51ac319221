#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/definitions.h"

namespace panlink {

// Every character of a definition file is stored XORed with this byte. Its top bit is set, so every
// character a listing uses (printable ASCII and the tab) becomes a byte from 0x80 up and can never turn into
// a line break (CR, LF) or any other control byte that text readers treat specially. The only characters
// that would become line breaks are 0xF8 and 0xFF, which occur neither in UTF-8 nor as Polish letters of the
// Windows code page; the encoder refuses them.
inline constexpr uint8_t kDefinitionFileKey = 0xF5;

// The longest line a definition file may carry; a reader keeps no more of a longer line.
inline constexpr std::size_t kDefinitionLineLimit = 255;

// Turns a listing (lines separated by LF or CR LF) into the bytes of a definition file. Empty, with the
// reason in `problem`, when a line is longer than the reader keeps or holds a character that the key would
// turn into a line break.
std::optional<std::vector<uint8_t>> encodeDefinitionListing(std::string_view listing, std::string& problem);

// The listing back from the bytes of a definition file (lines joined with LF); for tools and tests.
std::string decodeDefinitionFile(std::string_view bytes);

// The offset and name one descrambled listing line declares, or nothing when the line declares none (it
// lacks " ds "). The offset is as the line gives it, before any raising to the running offset.
struct DeclarationLine {
    uint64_t offset = 0;
    std::string name;
};
std::optional<DeclarationLine> parseDeclarationLine(std::string_view line);

}  // namespace panlink
