/*
 * Turns a line's framing into timing, and maps the settings records' indexes to line values,
 * giving nothing for an index outside its table.
 */
#include "link/line_settings.h"

namespace panlink {

uint32_t LineSettings::halfBitsPerCharacter() const {
    const uint32_t parityBits = parity == Parity::None ? 0 : 1;
    uint32_t stopHalves = 2;
    if (stopBits == StopBits::OneAndHalf)
        stopHalves = 3;
    if (stopBits == StopBits::Two)
        stopHalves = 4;
    // Doubling the start, data and parity bits keeps the sum in halves: 8E1 gives 2*(1+8+1)+2 = 22
    // half bits.
    return 2 * (1 + dataBits + parityBits) + stopHalves;
}

uint64_t LineSettings::characterMicros() const {
    if (baudRate == 0)
        return 0;
    // Adding the divisor minus one rounds up: 22 half bits at 4800 baud give 22,000,000/9600,
    // about 2291.7, so 2292 microseconds.
    return (uint64_t{halfBitsPerCharacter()} * 1'000'000 + 2 * uint64_t{baudRate} - 1) /
           (2 * uint64_t{baudRate});
}

std::optional<uint32_t> baudFromIndex(uint8_t index) {
    if (index >= kBaudTable.size())
        return std::nullopt;
    return kBaudTable[index];
}

std::optional<Parity> parityFromIndex(uint8_t index) {
    if (index > 4)
        return std::nullopt;
    return static_cast<Parity>(index);
}

std::optional<StopBits> stopBitsFromIndex(uint8_t index) {
    if (index > 2)
        return std::nullopt;
    return static_cast<StopBits>(index);
}

std::optional<uint8_t> dataBitsFromIndex(uint8_t index) {
    if (index > 4)
        return std::nullopt;
    // Index 0 gives 4 data bits and index 4 gives 8.
    return static_cast<uint8_t>(4 + index);
}

const char* parityLetter(Parity parity) {
    switch (parity) {
        case Parity::None:
            return "N";
        case Parity::Odd:
            return "O";
        case Parity::Even:
            return "E";
        case Parity::Mark:
            return "M";
        case Parity::Space:
            return "S";
    }
    return "?";
}

}  // namespace panlink
