#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace panlink {

// The highlight colour of a changed field (red 255, green 157, blue 157).
struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
inline constexpr Rgb kChangedColour{255, 157, 157};

// Whether a field differs between the working memory and the device's copy: its bytes, lying `stride`
// apart, compared under `mask` (a bit or nibble field compares only its own bits). A field outside either
// memory counts as unchanged, since it is never shown.
bool fieldChanged(std::span<const uint8_t> work, std::span<const uint8_t> panel, std::size_t offset,
                  std::size_t length, uint8_t mask = 0xFF, std::size_t stride = 1);

// A single bit or nibble.
inline bool bitChanged(std::span<const uint8_t> work, std::span<const uint8_t> panel, std::size_t offset,
                       unsigned bit) {
    return fieldChanged(work, panel, offset, 1, static_cast<uint8_t>(1u << (bit & 7)));
}

}  // namespace panlink
