#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "editors/field_map.h"

// Byte access shared by the value and text layers of the maps (internal to editors/).
namespace panlink::field_bytes {

inline int lowestBit(uint8_t mask) {
    return mask == 0 ? 0 : std::countr_zero(static_cast<unsigned>(mask));
}

// Whether every byte of the field lies in the memory.
inline bool fits(const ResolvedField& field, std::size_t memorySize) {
    const FieldDescriptor& d = *field.descriptor;
    return d.width > 0 && field.byteAt(d.width - 1) < memorySize;
}

inline bool companionFits(const ResolvedField& field, std::size_t memorySize) {
    return field.companionOffset < memorySize;
}

inline uint8_t byteOf(const ResolvedField& field, std::span<const uint8_t> memory, std::size_t i = 0) {
    return memory[field.byteAt(i)];
}

// The field's masked bits of its first byte, shifted down.
inline int maskedValue(const ResolvedField& field, std::span<const uint8_t> memory) {
    const uint8_t mask = field.descriptor->mask;
    return (byteOf(field, memory) & mask) >> lowestBit(mask);
}

// The companion's masked bits, shifted down; 0 when the field has no companion here.
inline int companionValue(const ResolvedField& field, std::span<const uint8_t> memory) {
    if (!companionFits(field, memory.size()))
        return 0;
    const uint8_t mask = field.descriptor->companionMask;
    return (memory[field.companionOffset] & mask) >> lowestBit(mask);
}

inline void writeCompanion(const ResolvedField& field, std::span<uint8_t> memory, int value) {
    if (!companionFits(field, memory.size()))
        return;
    const uint8_t mask = field.descriptor->companionMask;
    uint8_t& byte = memory[field.companionOffset];
    const auto placed = static_cast<uint8_t>((static_cast<unsigned>(value) << lowestBit(mask)) & mask);
    byte = static_cast<uint8_t>((byte & ~mask) | placed);
}

inline void writeMasked(const ResolvedField& field, std::span<uint8_t> memory, int value) {
    const FieldDescriptor& d = *field.descriptor;
    uint8_t& byte = memory[field.byteAt(0)];
    if (d.storeWholeByte) {
        byte = static_cast<uint8_t>(value);
        return;
    }
    const auto placed = static_cast<uint8_t>((static_cast<unsigned>(value) << lowestBit(d.mask)) & d.mask);
    byte = static_cast<uint8_t>((byte & ~d.mask) | placed);
}

// The field's bytes in order, as a contiguous copy (its bytes may lie apart).
inline std::vector<uint8_t> bytesOf(const ResolvedField& field, std::span<const uint8_t> memory) {
    std::vector<uint8_t> bytes;
    bytes.reserve(field.descriptor->width);
    for (std::size_t i = 0; i < field.descriptor->width; ++i)
        bytes.push_back(byteOf(field, memory, i));
    return bytes;
}

// The bits of a bit set, in member order: the bit positions of the mask in each byte, byte after byte.
inline std::vector<std::size_t> bitSetPositions(const FieldDescriptor& d) {
    std::vector<std::size_t> positions;
    for (std::size_t byte = 0; byte < d.width; ++byte) {
        for (std::size_t bit = 0; bit < 8; ++bit) {
            if ((d.mask >> bit) & 1)
                positions.push_back(byte * 8 + bit);
        }
    }
    return positions;
}

}  // namespace panlink::field_bytes
