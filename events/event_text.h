#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/device_kind.h"

namespace panlink {

class Workspace;

// The names an event line mentions: inputs, partitions and users, 1-based as the panel counts them. A number
// without a name gives an empty text.
struct EventNames {
    std::vector<std::string> inputs;
    std::vector<std::string> partitions;
    std::vector<std::string> users;

    static const std::string& pick(const std::vector<std::string>& names, int n);
    const std::string& input(int n) const { return pick(inputs, n); }
    const std::string& partition(int n) const { return pick(partitions, n); }
    const std::string& user(int n) const { return pick(users, n); }
};

// The names the current device gives its inputs, partitions and users: Tarn and Mira take them from LCD
// keypad memory 1 (converted as keypad names are), Vela from the description fields of the working image.
// Built once per list rather than per line, so a long history decodes quickly.
EventNames eventNamesFor(const Workspace& ws);

// The line of text of one 4-byte event record: the date part (11 characters), a space, the class letter and
// the description. A record of four zero bytes is the discontinuity mark.
std::string EventText(std::span<const uint8_t, 4> record, DeviceKind kind, const EventNames& names);
// The same, written into `line` (its earlier content is replaced) so that a loop reuses one buffer.
void appendEventText(std::string& line, std::span<const uint8_t, 4> record, DeviceKind kind,
                     const EventNames& names);

// The line of a discontinuity mark, and the text that tells one apart in any line.
inline constexpr std::string_view kDiscontinuityText = "NIECIĄGŁOŚĆ PAMIĘCI ZDARZEŃ ";
bool isDiscontinuityLine(std::string_view line);

// The date part of a record: " 5/03  5:00", or question marks in place of all the digits when any part is out
// of range.
std::string eventDatePart(std::span<const uint8_t, 4> record);

// The pieces of an event line the list shows in its columns. Lines are UTF-8; the date part is ASCII, so
// the byte positions of the first 13 characters are the character positions.
inline std::string_view eventLineDate(std::string_view line) {
    return line.substr(0, std::min<std::size_t>(5, line.size()));
}
inline std::string_view eventLineTime(std::string_view line) {
    return line.size() > 6 ? line.substr(6, 5) : std::string_view{};
}
inline char eventLineClass(std::string_view line) {
    return line.size() > 12 ? line[12] : '\0';
}
inline std::string_view eventLineDescription(std::string_view line) {
    return line.size() > 13 ? line.substr(13) : std::string_view{};
}

// Number of characters (code points) of a UTF-8 text.
std::size_t utf8Length(std::string_view text);
// Pads a UTF-8 text with spaces to `width` characters; a longer text is left as it is.
void padToWidth(std::string& text, std::size_t width);

}  // namespace panlink
