#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace panlink {

// A numeric pager message: 40 bytes holding up to 80 digits, the first digit of each byte in its low nibble.
inline constexpr std::size_t kPagerBytes = 40;
inline constexpr std::size_t kPagerDigits = 80;
// Typing limits of the editor: letters in letter mode, digits otherwise.
inline constexpr std::size_t kPagerLetterLimit = 80;
inline constexpr std::size_t kPagerDigitLimit = 60;

// Stores a digit text: 0-9, "#" (A), "*" (B), "E"/"e" (E); other characters are skipped and at most 80
// characters are taken. Unused nibbles are F. False when the message does not fit the memory.
bool PagerToPanel(std::span<uint8_t> memory, std::size_t offset, std::string_view text);
// The digits of a stored message, up to the first nibble C, D or F.
std::string PagerFromPanel(std::span<const uint8_t> memory, std::size_t offset);

// Letters as keypad digit sequences: "**" starts letter mode, "0#" ends it, the message ends with "#". The
// result is cut to 80 digits; a text without a non-blank character gives an empty message.
std::string PagerTextToDigits(std::string_view text);
// Letters back from a digit sequence; only "#", "*" and the digits count.
std::string PagerDigitsToText(std::string_view digits);

// The characters each typing mode accepts (letters are turned to upper case by the caller).
bool isPagerLetterCharacter(char c);
bool isPagerDigitCharacter(char c);

}  // namespace panlink
