#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace panlink::sim {

// Faults of one direction of a line.
struct LineFaults {
    double noise = 0;     // chance per character that a random byte is inserted before it
    double flip = 0;      // chance per character that one of its bits is flipped
    double drop = 0;      // chance per character that it is lost
    bool silent = false;  // nothing gets through at all

    bool any() const { return silent || noise > 0 || flip > 0 || drop > 0; }
};

// Draws the faults from one seeded source, so that a run with the same seed damages the same characters.
class FaultInjector {
public:
    explicit FaultInjector(uint32_t seed) : random_(seed) {}

    // The characters as they leave the line; empty when it is silent.
    std::vector<uint8_t> apply(const LineFaults& faults, std::span<const uint8_t> bytes);
    bool chance(double probability);
    uint8_t randomByte() { return static_cast<uint8_t>(random_() & 0xFF); }

private:
    std::mt19937 random_;
};

}  // namespace panlink::sim
