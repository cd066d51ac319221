#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editors/field_map.h"

namespace panlink::gsm {

// The encodings of the Gatra memory that the shared codecs do not know, each bound to a data version
// (the character sets and the padding follow it).
enum class GatraEncoding {
    Phone,          // phone(n): nibbles high first, 0-9, A "#", B "*", C "+", F filler; the version's set
    Digits,         // digits(n): as phone, digits only
    Text,           // text(n): the version's character set, blank- or zero-padded
    TextToControl,  // text(n) that ends at the first character below blank, shown trimmed
    Period,         // bcd(3): days, hours, minutes of a test transmission period
    HoursMinutes,   // bcd(2): hours and minutes of a test transmission period
    ClockTime,      // bcd(2): HH:MM, empty when both bytes are 0, above 99 shown as 99
    ModemFormat,    // byte: the index into the modem format list
    LineSpeed,      // Gatra: bit 3 of the first byte 9600 bps, bit 4 of the second 19200 bps
};

std::shared_ptr<const CustomCodec> gatraCodec(GatraEncoding encoding, std::string_view version);

// The encoding of a field of the Gatra map (nothing for a field with a shared codec).
std::optional<GatraEncoding> gatraEncodingOf(const FieldDescriptor& descriptor);

// What may be typed into a field of the encoding in the version: the phone characters ("0123456789#*+" as
// far as the version takes them), the digits, or the text characters; and how many.
std::string gatraTypedCharacters(GatraEncoding encoding, std::string_view version);
std::size_t gatraTypedLength(GatraEncoding encoding, const FieldDescriptor& descriptor);

// The modem format list of a GSM engine code (the full list for 12, 25 and without an identity record).
const std::vector<std::string_view>& modemFormats(int engineCode);
inline constexpr int kNoIdentity = -1;

}  // namespace panlink::gsm
