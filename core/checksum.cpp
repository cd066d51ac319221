/*
 * Computes the XOR checksum of a whole span or of an inclusive index range of a buffer.
 */
#include "core/checksum.h"

#include "core/bytes.h"

namespace panlink {

uint8_t XorSum(std::span<const uint8_t> buffer, std::size_t first, std::size_t last) {
    if (last < first)
        return 0;
    // Only `last` is checked, because `first` ≤ `last` keeps `first` inside too; first 2 and last
    // 4 XOR three bytes.
    if (last >= buffer.size())
        boundsViolation(last, 1, buffer.size());
    return XorSum(buffer.subspan(first, last - first + 1));
}

uint8_t XorSum(std::span<const uint8_t> bytes) {
    uint8_t sum = 0;
    for (const uint8_t b : bytes)
        sum ^= b;
    return sum;
}

}  // namespace panlink
