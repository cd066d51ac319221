#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace panlink {

// The character framing of a serial line. The settings records keep indexes (below); the platform port works
// with these values.
enum class Parity : uint8_t { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };
enum class StopBits : uint8_t { One = 0, OneAndHalf = 1, Two = 2 };

struct LineSettings {
    uint32_t baudRate = 4800;
    uint8_t dataBits = 8;
    Parity parity = Parity::Even;
    StopBits stopBits = StopBits::One;

    // Bits on the wire per character: start bit, data bits, parity bit, stop bits. Stop bits count in halves
    // so that 1.5 stays exact.
    uint32_t halfBitsPerCharacter() const;
    // Microseconds one character occupies on the line at this speed.
    uint64_t characterMicros() const;

    bool operator==(const LineSettings&) const = default;
};

// The baud table of the settings records, index 0 to 12.
inline constexpr std::array<uint32_t, 13> kBaudTable = {110,   300,   1200,   2400,   4800,   9600,  19200,
                                                        38400, 57600, 115200, 230400, 460800, 921600};
inline constexpr uint8_t kBaud2400 = 3;
inline constexpr uint8_t kBaud4800 = 4;
inline constexpr uint8_t kBaud9600 = 5;

// Values of the record indexes. Indexes outside their tables (a record read from outside) give nothing.
std::optional<uint32_t> baudFromIndex(uint8_t index);
std::optional<Parity> parityFromIndex(uint8_t index);
std::optional<StopBits> stopBitsFromIndex(uint8_t index);
// Data bits index: 0 four, 1 five, 2 six, 3 seven, 4 eight.
std::optional<uint8_t> dataBitsFromIndex(uint8_t index);

// The letter a parity has in the usual short form of a line format, as in "8E1".
const char* parityLetter(Parity parity);

}  // namespace panlink
