#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace panlink {

// The program works in UTF-8. Panel texts are single bytes: with the edition code "PL" the panels use the
// Mazovia code page for the Polish letters and the program Windows-1250; other editions exchange bytes
// unchanged except that the panel's 0xA0 is the program's 0xFF. Windows-1250 is the single-byte code page of
// every edition here; the platform locale is never consulted.

// Mazovia panel byte to Windows-1250 and back for the 18 Polish letters; every other byte passes unchanged.
uint8_t mazoviaToWindows1250(uint8_t byte);
uint8_t windows1250ToMazovia(uint8_t byte);

// The edition's rule between a panel byte and a Windows-1250 byte.
uint8_t panelToProgramByte(uint8_t byte, std::string_view editionCode);
uint8_t programToPanelByte(uint8_t byte, std::string_view editionCode);

// Windows-1250 and Unicode code points. Undefined bytes map to the C1 code point of the same value, as the
// platform's conversion does; a code point without a Windows-1250 byte becomes "?".
char32_t windows1250ToUnicode(uint8_t byte);
uint8_t unicodeToWindows1250(char32_t codePoint);

// UTF-8 text and code points. Malformed sequences decode to U+FFFD, one per offending byte.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view codePoints);
void appendUtf8(std::string& text, char32_t codePoint);

// A Windows-1250 byte string as UTF-8 and back.
std::string windows1250ToUtf8(std::string_view bytes);
std::string utf8ToWindows1250(std::string_view text);

// Upper case of the letters the vocabularies use (ASCII and the Polish letters).
std::string upperCasePolish(std::string_view text);

}  // namespace panlink
