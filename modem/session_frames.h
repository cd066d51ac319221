#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/device_kind.h"
#include "core/hex.h"

namespace panlink {

// The frames of a panel session. Every frame begins with 0x01 bytes, carries a fresh key byte and is
// scrambled: Tarn and Mira frames with the reply key, Vela frames with the key row of the panel's firmware.

inline constexpr std::size_t kHeaderSize = 13;
inline constexpr std::size_t kTarnMiraCommandSize = 21;
inline constexpr std::size_t kTarnMiraReplySize = 16;
inline constexpr std::size_t kVelaCommandSize = 18;
inline constexpr std::size_t kVelaReplySize = 13;

// Command bytes of the Tarn and Mira session.
namespace command {
inline constexpr uint8_t Start = '1';
inline constexpr uint8_t Disconnect = 'A';
inline constexpr uint8_t Suspend = '&';
inline constexpr uint8_t Keepalive = 0xAA;
}  // namespace command

// A computer-to-Tarn/Mira frame without data: 0x01 x3, command, two parameters, key, the 3-byte computer
// password, a copy of offsets 3..9, '!', 0xFF x3; offsets 7..16 scrambled by the key.
std::vector<uint8_t> tarnMiraCommandFrame(uint8_t command, uint8_t param1, uint8_t param2, uint8_t key,
                                          std::span<const uint8_t, 3> computerPassword);

// A computer-to-Vela frame: 0x01 x3, the two-letter command, key, the 8-byte computer password, a check byte
// over offsets 3..13 (computed before scrambling), 0xFF x3; offsets 6..13 scrambled with the key row.
std::vector<uint8_t> velaCommandFrame(std::string_view command, uint8_t key,
                                      std::span<const uint8_t, 8> computerPassword, std::size_t keyRow);

// A Tarn/Mira reply (16 bytes) descrambled: offset 8 the command answered, offset 9 its first parameter.
struct TarnMiraReply {
    std::array<uint8_t, kTarnMiraReplySize> bytes{};
    uint8_t errorCode = 0;  // low 7 bits of the key byte when its bit 7 is set
    uint8_t command() const { return bytes[8]; }
    uint8_t param() const { return bytes[9]; }
};
TarnMiraReply decodeTarnMiraReply(std::span<const uint8_t, kTarnMiraReplySize> frame);

// A Vela reply or header of 13 bytes descrambled with a key row; the check holds when the XOR of offsets
// 1..12 is 0.
struct VelaReply {
    std::array<uint8_t, kVelaReplySize> bytes{};
    bool checkOk = false;
};
VelaReply decodeVelaReply(std::span<const uint8_t, kVelaReplySize> frame, std::size_t keyRow);

// A Tarn/Mira identification header ("HI"): the kind in clear at 3, the key at 4, the panel password at 5..7
// and a copy of the key at 11, scrambled. Empty when the key copy does not match.
struct TarnMiraHeader {
    DeviceKind kind = 0;
    std::array<uint8_t, 3> panelPassword{};
};
std::optional<TarnMiraHeader> decodeTarnMiraHeader(std::span<const uint8_t, kHeaderSize> frame);

// A Vela header ("c5", "a5", "b5"): the key row that makes its check come out right, and the 8-byte panel
// password. Empty when no row fits (a newer Vela).
struct VelaHeader {
    std::size_t keyRow = 0;
    std::array<uint8_t, 8> panelPassword{};
};
std::optional<VelaHeader> decodeVelaHeader(std::span<const uint8_t, kHeaderSize> frame);

// Bytes from a hexadecimal text read in pairs; a pair that is not hexadecimal reads as 0.
std::vector<uint8_t> bytesFromHex(std::string_view text, std::size_t count);

// The version text of a kind as the notices name it: "Tarnv6", "Mirav4", "Velav1.08" (with the key row of
// the panel's firmware) or the kind in hexadecimal.
std::string kindVersionText(DeviceKind kind, std::size_t velaKeyRow);

}  // namespace panlink
