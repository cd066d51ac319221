#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace panlink {

// The separator between hours and minutes. The stored form does not depend on it.
inline constexpr char kTimeSeparator = ':';
// The stored value of "no time".
inline constexpr uint8_t kNoTime = 0x99;

// A time of day: two BCD bytes, hour then minute, shown "HH:MM". A stored hour above "23" or minute above
// "59" shows as a single blank. Empty when the field does not fit the memory.
std::string TimeFromPanel(std::span<const uint8_t> memory, std::size_t offset);

// Stores a typed time. Exactly five characters are expected, two hour digits, the separator and two minute
// digits; anything else, or an hour above "23" or a minute above "59", stores no time (0x99 0x99).
bool TimeToPanel(std::span<uint8_t> memory, std::size_t offset, std::string_view text);

// Durations keep one BCD byte per unit: days, hours and minutes, or hours and minutes.
enum class DurationUnits { DaysHoursMinutes, HoursMinutes };

std::size_t durationByteCount(DurationUnits units);

// The unit words of an edition ("dni", "godz.", "min." for "PL"; the Czech words for "CZ").
struct DurationWords {
    std::string_view days;
    std::string_view hours;
    std::string_view minutes;
};
DurationWords durationWords(std::string_view editionCode);

// The digits of a duration: the HexText of each byte run together ("010203"). The bytes lie `stride` apart
// (the older Tarn layout spreads the test period over three records). Empty when a byte is outside memory.
std::string DurationDigits(std::span<const uint8_t> memory, std::size_t offset, DurationUnits units,
                           std::size_t stride = 1);
// The duration as the editor's mask shows it: "01 dni 02 godz. 03 min.".
std::string DurationText(std::span<const uint8_t> memory, std::size_t offset, DurationUnits units,
                         const DurationWords& words, std::size_t stride = 1);

// Stores a duration from the digit pairs of a typed text: only the digits count, a shorter run is filled
// with leading zeros, and each pair is stored through HexValue. False when a byte is outside memory.
bool DurationToPanel(std::span<uint8_t> memory, std::size_t offset, DurationUnits units,
                     std::string_view text, std::size_t stride = 1);

}  // namespace panlink
