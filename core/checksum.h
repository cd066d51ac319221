#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace panlink {

// `XorSum`: XOR of the bytes first to last inclusive; 0 when last is below first. The range must lie inside
// the buffer.
uint8_t XorSum(std::span<const uint8_t> buffer, std::size_t first, std::size_t last);

// The XOR of every byte of a span.
uint8_t XorSum(std::span<const uint8_t> bytes);

}  // namespace panlink
