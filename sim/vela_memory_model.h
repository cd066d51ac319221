#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "core/image.h"

namespace panlink::sim {

// The memory side of a simulated Vela inside a session: it answers the block read ("RD") and block write
// ("WR") requests from the panel's configuration image, event ring and live status. Written from the
// frame layouts, sharing only the scrambler and the key rows with the program.
class VelaMemoryModel {
public:
    static constexpr std::size_t kBlockSize = 32;
    static constexpr std::size_t kEventRecords = 256;

    // The panel's configuration image and event ring, which the panel owns.
    VelaMemoryModel(Image& image, std::array<uint8_t, kEventRecords * 4>& events, uint32_t seed);

    // The length of a request by its two command letters: 11 for "RD", 43 for "WR", 0 for any other.
    static std::size_t requestSize(uint8_t first, uint8_t second);

    // Answers a whole request as it came off the line (still scrambled) with the panel's key row: the reply,
    // the acknowledgement or the refusal "ng".
    std::vector<uint8_t> answer(std::span<const uint8_t> request, std::size_t keyRow);

    // The live status blocks 0x41, 0x43, 0x45 and 0x47, in that order.
    std::array<std::array<uint8_t, kBlockSize>, 4> status{};

    // Faults: every Nth request is refused with "ng" (0: never); every Nth acknowledgement names block 0xFF
    // (the panel asks for the same block again).
    int refuseEvery = 0;
    int busyEvery = 0;

    // The blocks asked for and written, in order (refused requests not counted).
    std::vector<int> blocksRead;
    std::vector<int> blocksWritten;

private:
    std::vector<uint8_t> readReply(uint8_t block, std::size_t keyRow);
    std::vector<uint8_t> writeAck(uint8_t block, std::size_t keyRow);
    std::vector<uint8_t> refusal(std::size_t keyRow);
    std::span<uint8_t> blockBytes(uint8_t block);
    uint8_t key() { return static_cast<uint8_t>(random_() % 127); }

    Image& image_;
    std::array<uint8_t, kEventRecords * 4>& events_;
    std::mt19937 random_;
    int requests_ = 0;
    int acks_ = 0;
};

}  // namespace panlink::sim
