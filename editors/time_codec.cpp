/*
 * Converts between panel memory bytes and the texts the editors show and take: a time of day as
 * two bytes, and a duration as two or three bytes that may lie a stride apart. Bytes are read
 * through HexText and written pair by pair through HexValue. Each reader and writer first asks
 * fits whether all its bytes lie inside the span, and returns empty text or false when they do
 * not.
 */
#include "editors/time_codec.h"

#include "editors/hex_codecs.h"

namespace panlink {

namespace {

// True when each offset from offset to offset+(count-1)*stride lies inside the memory; zero bytes
// always fit, and the last >= offset test refuses a last offset that wrapped around. Example: size
// 10, count 2, stride 1 fits at offset 8 (last 9) but not at offset 9 (last 10).
bool fits(std::size_t memorySize, std::size_t offset, std::size_t count, std::size_t stride) {
    if (count == 0)
        return true;
    const std::size_t last = offset + (count - 1) * stride;
    return offset < memorySize && last < memorySize && last >= offset;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string TimeFromPanel(std::span<const uint8_t> memory, std::size_t offset) {
    if (!fits(memory.size(), offset, 2, 1))
        return {};
    const std::string hour = HexText(memory[offset]);
    const std::string minute = HexText(memory[offset + 1]);
    // The two-character texts are compared as strings, so a byte read as "24" sorts above "23" and
    // shows as a blank.
    if (hour > "23" || minute > "59")
        return " ";
    return hour + kTimeSeparator + minute;
}

bool TimeToPanel(std::span<uint8_t> memory, std::size_t offset, std::string_view text) {
    if (!fits(memory.size(), offset, 2, 1))
        return false;
    std::string hour;
    std::string minute;
    // The first hour character is taken only when it is a digit, the second always; the minute is
    // the two characters after position 2, which is itself not read.
    if (text.size() == 5) {
        if (isDigit(text[0]))
            hour += text[0];
        hour += text[1];
        minute = text.substr(3, 2);
    }
    if (text.size() != 5 || hour.empty() || minute.empty() || hour > "23" || minute > "59") {
        memory[offset] = kNoTime;
        memory[offset + 1] = kNoTime;
        return true;
    }
    memory[offset] = static_cast<uint8_t>(HexValue(hour));
    memory[offset + 1] = static_cast<uint8_t>(HexValue(minute));
    return true;
}

std::size_t durationByteCount(DurationUnits units) {
    return units == DurationUnits::DaysHoursMinutes ? 3 : 2;
}

DurationWords durationWords(std::string_view editionCode) {
    if (editionCode == "CZ")
        return {"dny", "hod.", "min."};
    return {"dni", "godz.", "min."};
}

std::string DurationDigits(std::span<const uint8_t> memory, std::size_t offset, DurationUnits units,
                           std::size_t stride) {
    const std::size_t count = durationByteCount(units);
    if (!fits(memory.size(), offset, count, stride))
        return {};
    std::string digits;
    for (std::size_t i = 0; i < count; ++i)
        digits += HexText(memory[offset + i * stride]);
    return digits;
}

std::string DurationText(std::span<const uint8_t> memory, std::size_t offset, DurationUnits units,
                         const DurationWords& words, std::size_t stride) {
    const std::string digits = DurationDigits(memory, offset, units, stride);
    if (digits.empty())
        return {};
    // The HexText of a byte always has two digits, so the pairs line up with the units.
    std::string text;
    std::size_t at = 0;
    if (units == DurationUnits::DaysHoursMinutes) {
        // Each unit takes the next two digits, so "010203" with days gives "01 dni 02 godz. 03
        // min." from the PL words.
        text += digits.substr(at, 2) + ' ' + std::string(words.days) + ' ';
        at += 2;
    }
    text += digits.substr(at, 2) + ' ' + std::string(words.hours) + ' ';
    text += digits.substr(at + 2, 2) + ' ' + std::string(words.minutes);
    return text;
}

bool DurationToPanel(std::span<uint8_t> memory, std::size_t offset, DurationUnits units,
                     std::string_view text, std::size_t stride) {
    const std::size_t count = durationByteCount(units);
    if (!fits(memory.size(), offset, count, stride))
        return false;
    std::string digits;
    for (char c : text) {
        if (isDigit(c))
            digits += c;
    }
    // Extra digits are cut from the end and a short run is padded at the front: with hours and
    // minutes, "1 godz. 5 min." gives "15", then "0015", stored as the pairs "00" and "15".
    if (digits.size() > 2 * count)
        digits.resize(2 * count);
    digits.insert(0, 2 * count - digits.size(), '0');
    for (std::size_t i = 0; i < count; ++i) {
        memory[offset + i * stride] = static_cast<uint8_t>(HexValue(digits.substr(2 * i, 2)));
    }
    return true;
}

}  // namespace panlink
