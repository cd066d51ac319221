#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace panlink::gsm {

// The three modules that speak the Gatra protocol, told apart by the first character of the version the
// module reports: '4' Gatra, '1' Gatra S1, '2' Gatra S2. Versions are four characters ("4.09") compared as
// plain text, character by character.
enum class GatraVariant : uint8_t { Gatra, S1, S2, Unknown };

GatraVariant variantOf(std::string_view version);

// Whether the program serves the version: Gatra S1 up to "1.10", Gatra S2 "2.09" to "2.10", Gatra "4.00"
// to "4.09".
bool isSupportedVersion(std::string_view version);

// The last block a transfer covers (blocks 0 to it, 16 bytes each): Gatra 63, Gatra S2 32, Gatra S1 4
// below "1.08", 6 for "1.08", 9 from "1.09". 63 for a version of no known variant.
int lastBlockOf(std::string_view version);

// " Gatra ", " Gatra S1 ", " Gatra S2 ", or "???".
std::string_view moduleNameOf(std::string_view version);

// The GSM engine named by the last character of the identity record.
std::string_view engineName(uint8_t code);

// Whether a character may stand in a text field of the version (and in the login code of a Gatra): below
// "4.09" (Gatra) and for Gatra S1 the printable ASCII characters without " ' < > ? \ ^ _ ` | ~; for Gatra
// "4.09" and Gatra S2 every character from blank to 127.
bool isGatraTextCharacter(std::string_view version, char c);

// Whether text fields of the version are padded with blanks (Gatra "4.00" to "4.08") rather than zeros.
bool padsTextWithBlanks(std::string_view version);

// The code sent to log in: for a Gatra the DWNL password of the image (offset 756) up to its first
// character outside the text set, six at most, padded with blanks to six for "4.00" to "4.08"; for Gatra S1
// and S2 the fixed code of the program's settings.
std::string gatraLoginCode(std::string_view version, std::span<const uint8_t> image,
                           std::string_view liteCode);

// Where the DWNL password lies in a Gatra image.
inline constexpr std::size_t kDwnlPasswordOffset = 756;

}  // namespace panlink::gsm
