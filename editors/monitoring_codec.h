#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editors/hex_codecs.h"

namespace panlink {

// A codec refusal that the window shows as a message box and the command line prints.
struct CodecError {
    std::string caption;
    std::string text;
};

// How monitoring codes are shown. Plain: a digit 0 is a blank and a code of blanks is empty. Extended (the
// Telim format): a byte 00 is empty and any other byte shows as digit, "-", digit.
enum class CodeDisplay { Plain, Extended };

struct CodeCells {
    std::vector<std::string> cells;   // one per code, in order
    std::optional<CodecError> error;  // set, with no cells, for a byte count other than 1 or 2
};

// The cells of `count` monitoring codes of `byteCount` bytes each from an offset; the widget places them
// across or down. A byte count other than 1 or 2 is refused with the "KodToSG" error; codes that do not fit
// the memory are left out.
CodeCells KodToSG(std::span<const uint8_t> memory, std::size_t offset, NibbleOrder order, CodeDisplay display,
                  int byteCount, std::size_t count);

// The text of one code byte as KodToSG shows it.
std::string codeByteText(uint8_t byte, NibbleOrder order, CodeDisplay display);

// A typed code as a 16-bit value: the characters 0-9 and A-F are kept, left-padded with "0" to four, the
// characters of each pair exchanged when swapped, and read with HexValue. 1-byte codes keep the low byte.
uint16_t KodFromText(std::string_view text, NibbleOrder order);

// How identifiers are shown: without their zero digits, or all four digits (Telim and radio monitoring).
enum class IdDigits { WithoutZeros, All };

// The cells of `count` 2-byte identifiers from an offset, each byte as two hex digits (exchanged when
// swapped). Identifiers that do not fit the memory are left out.
std::vector<std::string> IdToGrid(std::span<const uint8_t> memory, std::size_t offset, NibbleOrder order,
                                  IdDigits digits, std::size_t count);

// Stores a typed identifier: fewer than 3 characters store nothing, 3 get a leading "0"; characters 1-2
// become the first byte and 3-4 the second, each pair through HexValue after the exchange when swapped.
// True when something was stored.
bool IdFromText(std::span<uint8_t> memory, std::size_t offset, NibbleOrder order, std::string_view text);

}  // namespace panlink
