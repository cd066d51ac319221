#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace panlink {

class RingBuffer;

// The frames a Tarn panel speaks on the direct cable: 9-byte commands that name a 256-byte block by one ASCII
// digit, the panel's answers beginning with 0x01 "OK.PCF" or 0x01 "NG.", and the data frame of a write.
namespace direct_frame {

inline constexpr std::size_t kCommandSize = 9;
// 0x01, "OK.PCF", the block digit, one byte not examined, 256 data bytes and their XOR.
inline constexpr std::size_t kReadReplySize = 266;
inline constexpr std::size_t kReplyDataOffset = 9;
inline constexpr std::size_t kReplyDigitOffset = 7;
// 0x01, "OK.PCF", the block digit and one byte not examined.
inline constexpr std::size_t kAcknowledgementSize = 9;

inline constexpr std::string_view kGoodHeader = "\x01OK.PCF";
inline constexpr std::string_view kRefusal = "\x01NG.";

// Tarn 1 to 5 use 768 bytes of configuration, blocks 0 to 2; Tarn 6 and later the whole kilobyte, 0 to 3.
constexpr int lastConfigurationBlock(uint8_t kind) {
    return kind <= 5 ? 2 : 3;
}

// 0x01 "RD.PCF" digit 0x0D.
std::array<uint8_t, kCommandSize> readRequest(int block);
// 0x01 "WR.PCF" digit 0x0D.
std::array<uint8_t, kCommandSize> blockCommand(int block);
// 0x01 "WM.RSTX" 0x0D: the panel takes the written memory and restarts.
std::array<uint8_t, kCommandSize> closingCommand();
// The 256 data bytes followed by their XorSum.
std::vector<uint8_t> dataFrame(std::span<const uint8_t> block);

// What the received bytes hold of a panel's answer. A good header anywhere in the ring wins: the read index
// moves to it. Otherwise a refusal anywhere is taken: the read index moves one byte past its 0x01.
enum class Answer { Nothing, Refusal, GoodHeader };
Answer findAnswer(RingBuffer& ring);

}  // namespace direct_frame

// The frames of an LCD keypad memory transfer: 0xFF, a payload whose first character names the command and
// whose low four bits give the payload length minus one, and a checksum of the payload.
namespace keypad_frame {

inline constexpr uint8_t kStart = 0xFF;
inline constexpr uint8_t kReadRequest = '"';
inline constexpr uint8_t kWriteRequest = '6';
inline constexpr uint8_t kEnd = '@';
inline constexpr uint8_t kReadReply = '$';
inline constexpr uint8_t kWriteAcknowledgement = '0';
inline constexpr std::size_t kStepBytes = 4;

// The payload length a command character announces.
constexpr std::size_t payloadSize(uint8_t command) {
    return (command & 0x0Fu) + 1u;
}

// Starts at 0x59; for each payload byte from the last to the first: rotate left by one bit, add 13, add the
// byte (modulo 256).
uint8_t checksum(std::span<const uint8_t> payload);

std::vector<uint8_t> readRequest(uint16_t address);
std::vector<uint8_t> writeRequest(uint16_t address, std::span<const uint8_t, kStepBytes> data);
std::vector<uint8_t> endOfWrite();

}  // namespace keypad_frame

}  // namespace panlink
