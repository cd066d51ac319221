#pragma once

// The fixed bytes and the check step of the data-file packing, shared by the routines that pack and check
// records. Internal to core/.

#include <array>
#include <cstddef>
#include <cstdint>

namespace panlink::pack_format {

// The fixed bytes of the packing. They are chosen once and are part of the file format: changing any of them
// orphans every data file and template ever written. Never change them.
struct PackConstants {
    static constexpr std::array<uint8_t, 4> kCheckSeed = {0x5A, 0xC3, 0x17, 0x8E};  // c, x, y, z
    static constexpr uint8_t kSeed1 = 0x3B;
    static constexpr uint8_t kKey1 = 0xA7;
    static constexpr uint8_t kKey2 = 0x4D;
    static constexpr uint8_t kKey3 = 0x21;
    static constexpr uint8_t kKey4 = 0xE9;
    static constexpr uint8_t kKey5 = 0x65;
    static constexpr uint8_t kMask1 = 0x7F;
    static constexpr uint8_t kMask2 = 0xF0;
    static constexpr uint8_t kMask3 = 0x0F;
    static constexpr uint8_t kMask4 = 0x3C;
    static constexpr uint8_t kMask5 = 0x1F;
};

inline constexpr std::size_t kMinimumRecord = 5;
inline constexpr std::size_t kMinimumPassword = 2;

// The check accumulators; one step takes one record byte. `Lane` is a byte, or a vector of bytes that
// checks one record per lane (every operation works byte by byte, so the lanes never mix).
template <typename Lane>
struct BasicCheckState {
    Lane c, x, y, z;

    static BasicCheckState start() {
        const Lane zero{};
        return {static_cast<Lane>(zero + PackConstants::kCheckSeed[0]),
                static_cast<Lane>(zero + PackConstants::kCheckSeed[1]),
                static_cast<Lane>(zero + PackConstants::kCheckSeed[2]),
                static_cast<Lane>(zero + PackConstants::kCheckSeed[3])};
    }

    void step(Lane b) {
        using K = PackConstants;
        c = static_cast<Lane>(c + b);
        x = static_cast<Lane>(((c & K::kMask1) + x) ^ K::kKey1);
        y = static_cast<Lane>(c ^ static_cast<Lane>(y - x) ^ x);
        y = static_cast<Lane>(y + (c ^ K::kKey2));
        z = static_cast<Lane>(z - (y & K::kMask2) - (x & K::kMask3) - (c | K::kKey3) - (b & K::kMask4));
    }
};
using CheckState = BasicCheckState<uint8_t>;

}  // namespace panlink::pack_format
