#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/device_kind.h"

namespace panlink {

// The 16-byte units a Tarn or Mira moves inside a session. Units 0 to 63 are the configuration memory, 64 to
// 127 the event memory; a request covers 2^WB units (WB 0 to 3) from unit NB.

inline constexpr int kSessionUnits = 64;
inline constexpr int kFirstEventUnit = 64;
inline constexpr int kEventUnitsEnd = 128;
inline constexpr int kLargestWb = 3;

// The last configuration unit of a kind: Mira 31, Tarn 6 and later 51, the older Tarn 47.
int lastSessionUnit(DeviceKind kind);

// Cuts WB so that no range crosses a 256-byte page and none passes the end of a Tarn 6 memory.
int limitedWb(int nb, int wb);

// The size chosen for the next write range: the first changed unit from 0 to last, and the WB whose frame
// pays best for the changed units it carries (a frame costs its data units plus two). `nb` is beyond last
// when nothing is changed. The scores are those of WB 0 to 3, in percent.
struct WriteRange {
    int nb = 0;
    int wb = 0;
    std::array<int, 4> scores{};
};
WriteRange chooseWriteRange(std::span<const bool, kSessionUnits> changed, int last, int maxWb);

// Command bytes of the unit transfers.
namespace unit_command {
inline constexpr uint8_t Read = 'u';
inline constexpr uint8_t Write = 0xA5;
inline constexpr uint8_t WriteAgain = 'Z';
inline constexpr uint8_t EndOfWrite = 'R';
}  // namespace unit_command

// A request carrying unit data: the command frame with '=' at offset 17, the data from offset 18 and three
// 0xFF after them, scrambled from offset 7 through the last data byte.
std::vector<uint8_t> unitDataFrame(uint8_t command, uint8_t wb, uint8_t nb, uint8_t key,
                                   std::span<const uint8_t, 3> computerPassword,
                                   std::span<const uint8_t> data);

}  // namespace panlink
