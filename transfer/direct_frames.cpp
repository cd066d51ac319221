/*
 * Builds the byte frames of two panel transfer protocols and finds a panel's answer among received
 * bytes. Direct-cable commands are 9 bytes, from 0x01 to 0x0D, and a data frame is a block
 * followed by its XorSum. Keypad frames are 0xFF, a payload and a checksum, with no length byte.
 * findAnswer only moves the ring buffer's read index; the caller reads the answer from there.
 */
#include "transfer/direct_frames.h"

#include "core/checksum.h"
#include "link/ring_buffer.h"

namespace panlink {

namespace direct_frame {

namespace {

// The text is cut to 7 bytes, since the first and last bytes are fixed, and unused middle bytes
// stay zero. "WM.RSTX" fills all 7; "RD.PCF" leaves offset 7 free for the block digit.
std::array<uint8_t, kCommandSize> command(std::string_view text) {
    std::array<uint8_t, kCommandSize> frame{};
    frame[0] = 0x01;
    for (std::size_t i = 0; i < text.size() && i + 2 < kCommandSize; ++i)
        frame[1 + i] = static_cast<uint8_t>(text[i]);
    frame[kCommandSize - 1] = 0x0D;
    return frame;
}

std::array<uint8_t, kCommandSize> blockFrame(std::string_view name, int block) {
    auto frame = command(name);
    // Block 2 gives '2'. The digit goes right after the six characters of the name.
    frame[kReplyDigitOffset] = static_cast<uint8_t>('0' + block);
    return frame;
}

}  // namespace

std::array<uint8_t, kCommandSize> readRequest(int block) {
    return blockFrame("RD.PCF", block);
}

std::array<uint8_t, kCommandSize> blockCommand(int block) {
    return blockFrame("WR.PCF", block);
}

std::array<uint8_t, kCommandSize> closingCommand() {
    return command("WM.RSTX");
}

std::vector<uint8_t> dataFrame(std::span<const uint8_t> block) {
    std::vector<uint8_t> frame(block.begin(), block.end());
    // A 256-byte block becomes a 257-byte frame.
    frame.push_back(XorSum(block));
    return frame;
}

Answer findAnswer(RingBuffer& ring) {
    // The good header is searched first over everything received. A refusal that came before a
    // good header is therefore passed over.
    const int header = ring.find(kGoodHeader);
    if (header >= 0) {
        ring.skipTo(header);
        return Answer::GoodHeader;
    }
    const int refusal = ring.find(kRefusal);
    if (refusal < 0)
        return Answer::Nothing;
    ring.skipTo(refusal);
    // Moving past the 0x01 means the same refusal cannot match again, since the refusal pattern
    // starts with 0x01. A good header is not skipped, because the reply is read from its first
    // byte.
    ring.skip(1);
    return Answer::Refusal;
}

}  // namespace direct_frame

namespace keypad_frame {

// Example: for endOfWrite's payload '@' (0x40), 0x59 rotates to 0xB2, adding 13 gives 0xBF, and
// adding 0x40 gives 0xFF. An empty payload gives 0x59.
uint8_t checksum(std::span<const uint8_t> payload) {
    uint8_t value = 0x59;
    // Walks from the last byte down to the first. The decrement in the test stops at zero without
    // wrapping, and an empty payload runs no loop at all.
    for (std::size_t i = payload.size(); i-- > 0;) {
        value = static_cast<uint8_t>((value << 1) | (value >> 7));
        value = static_cast<uint8_t>(value + 13 + payload[i]);
    }
    return value;
}

namespace {

// No length is sent: the receiver learns it from the command character's low four bits. For
// example, '"' is 0x22, which gives 3 bytes, matching readRequest's payload.
std::vector<uint8_t> frame(std::span<const uint8_t> payload) {
    std::vector<uint8_t> bytes;
    bytes.reserve(payload.size() + 2);
    bytes.push_back(kStart);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    bytes.push_back(checksum(payload));
    return bytes;
}

}  // namespace

// The address goes least significant byte first. '6' announces 7 bytes, the size of writeRequest's
// payload.
std::vector<uint8_t> readRequest(uint16_t address) {
    const std::array<uint8_t, 3> payload{kReadRequest, static_cast<uint8_t>(address & 0xFF),
                                         static_cast<uint8_t>(address >> 8)};
    return frame(payload);
}

std::vector<uint8_t> writeRequest(uint16_t address, std::span<const uint8_t, kStepBytes> data) {
    const std::array<uint8_t, 7> payload{kWriteRequest,
                                         static_cast<uint8_t>(address & 0xFF),
                                         static_cast<uint8_t>(address >> 8),
                                         data[0],
                                         data[1],
                                         data[2],
                                         data[3]};
    return frame(payload);
}

std::vector<uint8_t> endOfWrite() {
    const std::array<uint8_t, 1> payload{kEnd};
    return frame(payload);
}

}  // namespace keypad_frame

}  // namespace panlink
