#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace panlink::gsm {

// `GatraFrame`: the text frames of the Gatra module's serial protocol, the same in both directions:
//
//   "$", each payload byte as two upper-case hex digits, a checksum byte as two hex digits, CR LF.
//
// The checksum is 255 minus the sum (modulo 256) of the character codes of the payload digits as they stand
// on the line, so that a frame is whole when that sum plus the checksum is exactly 255. Hex digits are
// accepted in either case; the sum is taken over the characters as received.

// The first payload byte of a request (codes below 0x80).
enum class GatraRequest : uint8_t {
    Identify = 0x00,
    Login = 0x01,
    ReadBlock = 0x03,
    WriteBlock = 0x04,
    ShortStatus = 0x05,
    LongStatus = 0x0D,
};

// The first payload byte of a response: the request's code with bit 7 set (0xF7 is a second form of the
// login acceptance).
enum class GatraResponse : uint8_t {
    Identity = 0x80,
    LoginAccepted = 0x81,
    LoginRefused = 0x82,
    BlockData = 0x83,
    WriteAcknowledged = 0x84,
    ShortStatus = 0x85,
    LongStatus = 0x8D,
    LoginAcceptedAlso = 0xF7,
};

inline constexpr std::size_t kGatraBlockSize = 16;

// The checksum byte of the payload digits.
uint8_t gatraChecksum(std::string_view digits);

// The whole frame of a payload (code first), as it goes on the line.
std::string encodeGatraFrame(std::span<const uint8_t> payload);

// The requests the program sends.
std::string identifyRequest();
std::string loginRequest(std::string_view code);  // at most six characters are sent
std::string readRequest(int block);
std::string writeRequest(int block, std::span<const uint8_t, kGatraBlockSize> data);
std::string statusRequest(GatraRequest form);  // ShortStatus or LongStatus

// Why a received frame was not taken.
enum class FrameFault : uint8_t {
    None,
    BadChecksum,  // the digits do not add up with the checksum to 255
    OddDigits,    // the payload digits do not pair up into bytes
    NotHex,       // a character between "$" and CR LF is not a hex digit
    TooShort,     // no code byte before the checksum
};

// A frame taken apart: the characters from "$" up to (not including) the CR.
struct DecodedFrame {
    FrameFault fault = FrameFault::None;
    std::vector<uint8_t> payload;  // code first; empty unless the frame is whole
    unsigned sum = 0;              // the digit sum, modulo 256
    unsigned checksum = 0;         // the checksum as received (0 when it is not two hex digits)
    explicit operator bool() const { return fault == FrameFault::None; }
};
DecodedFrame decodeGatraFrame(std::string_view frame);

// The longest frame any response can make (an identity record of 50 bytes), with room to spare: a "$" that
// has no CR LF within this many characters starts nothing.
inline constexpr std::size_t kGatraLongestFrame = 1 + 2 * 64 + 2;

// Takes the next complete frame out of the received characters: the characters from "$" up to, not
// including, CR LF; empty when more characters are needed. Noise before a "$" is dropped. A "$" inside an
// unfinished frame means that frame lost characters, so it is dropped from there; so is a frame that grows
// past the longest one without its CR LF. Each broken frame passed over adds one to `dropped`.
std::optional<std::string> takeGatraFrame(std::string& pending, std::size_t& dropped);

// The bytes as the trace shows them: two hex digits and a blank each.
std::string gatraDump(std::span<const uint8_t> bytes);
std::string gatraDump(std::string_view characters);

}  // namespace panlink::gsm
