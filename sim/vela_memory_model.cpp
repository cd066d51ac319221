/*
 * Serves a Vela's block memory. answer takes an 11-byte read or 43-byte write request, passes it
 * through ScrambleVelaFrame with the key row and checks its XOR byte. blockBytes then maps the
 * block number to the image, the event ring or one of four live status blocks. The image and event
 * ring are referenced, not owned, so writes land directly in the caller's storage. Replies are
 * built and scrambled the same way. refuseEvery and busyEvery inject faults by counting requests
 * and accepted writes.
 */
#include "sim/vela_memory_model.h"

#include "core/checksum.h"
#include "core/scramble.h"

namespace panlink::sim {

// Status contents come from the seeded generator, so one seed always gives the same live status.
VelaMemoryModel::VelaMemoryModel(Image& image, std::array<uint8_t, kEventRecords * 4>& events, uint32_t seed)
    : image_(image), events_(events), random_(seed) {
    for (auto& block : status)
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<uint8_t>(random_());
}

std::size_t VelaMemoryModel::requestSize(uint8_t first, uint8_t second) {
    if (first == 'R' && second == 'D')
        return 11;
    if (first == 'W' && second == 'R')
        return 43;
    return 0;
}

// Blocks 16 to 31 and all blocks not listed here give an empty span, which answer treats as no
// such block.
std::span<uint8_t> VelaMemoryModel::blockBytes(uint8_t block) {
    if (block < 16)
        return image_.span(static_cast<std::size_t>(block) * kBlockSize, kBlockSize);
    if (block >= 32 && block < 64)
        return std::span<uint8_t>(events_).subspan((block - 32) * kBlockSize, kBlockSize);
    switch (block) {
        case 0x41:
            return status[0];
        case 0x43:
            return status[1];
        case 0x45:
            return status[2];
        case 0x47:
            return status[3];
        default:
            return {};
    }
}

std::vector<uint8_t> VelaMemoryModel::answer(std::span<const uint8_t> request, std::size_t keyRow) {
    // A copy is taken because the scrambling works in place.
    std::vector<uint8_t> frame(request.begin(), request.end());
    ++requests_;
    // Example: with refuseEvery 3, the 3rd, 6th, 9th requests are refused whatever they contain.
    if (refuseEvery > 0 && requests_ % refuseEvery == 0)
        return refusal(keyRow);
    if (frame.size() == 11) {
        ScrambleVelaFrame(frame, 6, 5, keyRow);
        const uint8_t block = frame[6];
        if (XorSum(frame, 3, 6) != frame[7] || blockBytes(block).empty())
            return refusal(keyRow);
        blocksRead.push_back(block);
        return readReply(block, keyRow);
    }
    if (frame.size() == 43) {
        ScrambleVelaFrame(frame, 38, 5, keyRow);
        const uint8_t block = frame[6];
        const auto target = blockBytes(block);
        // The live status cannot be written.
        if (XorSum(frame, 3, 38) != frame[39] || target.empty() || block >= 0x40)
            return refusal(keyRow);
        ++acks_;
        // A busy answer carries 0xFF in place of the block number, and the data is not stored.
        if (busyEvery > 0 && acks_ % busyEvery == 0)
            return writeAck(0xFF, keyRow);
        std::copy(frame.begin() + 7, frame.begin() + 39, target.begin());
        blocksWritten.push_back(block);
        return writeAck(block, keyRow);
    }
    return refusal(keyRow);
}

std::vector<uint8_t> VelaMemoryModel::readReply(uint8_t block, std::size_t keyRow) {
    // The reply follows a run of start bytes; its layout counts from the last of them.
    std::vector<uint8_t> reply(39, 0);
    reply[0] = reply[1] = 0x01;
    reply[2] = 'r';
    reply[3] = 'd';
    reply[4] = key();
    reply[5] = block;
    const auto data = blockBytes(block);
    std::copy(data.begin(), data.end(), reply.begin() + 6);
    const std::span<uint8_t> frame = std::span(reply).subspan(1);
    frame[37] = XorSum(frame, 1, 36);
    ScrambleVelaFrame(frame, 36, 3, keyRow);
    return reply;
}

std::vector<uint8_t> VelaMemoryModel::writeAck(uint8_t block, std::size_t keyRow) {
    std::vector<uint8_t> ack{0x01, 'w', 'r', key(), block};
    // The check byte goes after the four header bytes, before scrambling.
    ack.push_back(XorSum(ack, 1, 4));
    ScrambleVelaFrame(ack, 4, 3, keyRow);
    return ack;
}

std::vector<uint8_t> VelaMemoryModel::refusal(std::size_t keyRow) {
    std::vector<uint8_t> frame{0x01, 'n', 'g', key()};
    // Eight random bytes pad the refusal to its fixed length.
    for (int i = 0; i < 8; ++i)
        frame.push_back(static_cast<uint8_t>(random_()));
    frame.push_back(XorSum(frame, 1, 11));
    ScrambleVelaFrame(frame, 11, 3, keyRow);
    return frame;
}

}  // namespace panlink::sim
