#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace panlink {

inline constexpr std::size_t kNameLength = 16;

// How the bytes of a 16-character name are exchanged with the program's text. Keypad names follow the
// edition's rule (Mazovia letters for "PL"); the raw form passes every byte unchanged.
struct NameConversion {
    enum class Mode { Edition, Raw } mode = Mode::Edition;
    std::string_view editionCode = "PL";

    static NameConversion edition(std::string_view code) { return {Mode::Edition, code}; }
    static NameConversion raw() { return {Mode::Raw, {}}; }
};

// The name at an offset, as UTF-8: each byte is converted and kept only when its converted code is 32 or
// more; nothing is trimmed. Empty when the record does not fit the memory.
std::string readName(std::span<const uint8_t> memory, std::size_t offset, NameConversion conversion);

// Stores a UTF-8 text as a name: padded with blanks to 16 characters, the first 16 characters stored,
// except that a character below 32 leaves its byte as it was. False, changing nothing, when the record does
// not fit the memory.
bool writeName(std::span<uint8_t> memory, std::size_t offset, std::string_view text,
               NameConversion conversion);

// The first character of a text that a name cannot hold: one without a byte in the program's single-byte
// code page, or, with the Mazovia letters of the "PL" edition, a character beyond ASCII other than the 18
// Polish letters (the panel would show another letter in its place). None when every character can be
// stored; characters below 32 count as storable, since they leave their byte as it was.
std::optional<char32_t> unstorableNameCharacter(std::string_view text, NameConversion conversion);

// Record n (1-based) of a name table that starts at `base` lies at base + (n - 1) * 16.
std::string NameFromPanel(std::span<const uint8_t> memory, std::size_t base, int n,
                          NameConversion conversion);
bool NameToPanel(std::span<uint8_t> memory, std::size_t base, int n, std::string_view text,
                 NameConversion conversion);

}  // namespace panlink
