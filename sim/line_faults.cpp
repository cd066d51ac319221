/*
 * Passes one direction's characters through the configured faults, with every decision drawn from
 * one seeded generator.
 */
#include "sim/line_faults.h"

namespace panlink::sim {

// A zero or negative probability returns before drawing, so faults that are off never advance the
// random sequence.
bool FaultInjector::chance(double probability) {
    if (probability <= 0)
        return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < probability;
}

std::vector<uint8_t> FaultInjector::apply(const LineFaults& faults, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    if (faults.silent)
        return out;
    out.reserve(bytes.size());
    // Inserted noise stays even when the character after it is then dropped.
    for (uint8_t b : bytes) {
        if (chance(faults.noise))
            out.push_back(randomByte());
        if (chance(faults.drop))
            continue;
        if (chance(faults.flip))
            b ^= static_cast<uint8_t>(1u << (random_() % 8));
        out.push_back(b);
    }
    return out;
}

}  // namespace panlink::sim
