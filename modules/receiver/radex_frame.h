#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace panlink::receiver {

// The frames of the Radex receivers' serial protocol. Requests begin with 0x55; every response is ten bytes
// (a code, eight bytes, a checksum). Each checksum is the sum of the bytes before it, modulo 256.

inline constexpr std::size_t kEntryBytes = 6;  // what the receiver keeps per table entry
inline constexpr int kRemoteCount = 340;       // entries 1-340 hold remotes, entry 0 the channel settings
inline constexpr std::size_t kResponseSize = 10;

uint8_t radexChecksum(std::span<const uint8_t> bytes);

// Where the receiver keeps an entry: 0 for entry 0, 6n + 2 for the remotes.
uint16_t entryAddress(int entry);
// The entry at a receiver address; empty for an address that is no entry's.
std::optional<int> entryAtAddress(uint16_t address);

std::vector<uint8_t> readEntryRequest(int entry);
std::vector<uint8_t> writeEntryRequest(int entry, std::span<const uint8_t, kEntryBytes> bytes);
// Asks for the last remote the receiver heard (and thereby for the state of learning).
std::vector<uint8_t> lastRemoteRequest();

// How many output channels the receiver that answered has: codes ending in 2 come from a Radex-2, codes
// ending in 4 from a Radex-4.
enum class RadexVariant : uint8_t { TwoChannel = 2, FourChannel = 4 };

enum class ResponseKind : uint8_t {
    Contents,    // 0xC2, 0xC4: an entry's six bytes, the answer to reads and writes
    LastRemote,  // 0xA2, 0xA4: the last remote heard and whether its battery is low
    Learning,    // 0xB2, 0xB4: whether a remote has been heard
};

struct RadexResponse {
    ResponseKind kind = ResponseKind::Contents;
    RadexVariant variant = RadexVariant::FourChannel;
    uint16_t address = 0;                      // Contents
    std::array<uint8_t, kEntryBytes> bytes{};  // Contents, LastRemote
    bool lowBattery = false;                   // LastRemote: byte 2 is 255
    bool remoteHeard = false;                  // Learning: byte 2 is 255
};

// What the parser passed over.
struct ResponseCounters {
    std::size_t responses = 0;    // whole responses taken
    std::size_t badChecksum = 0;  // ten bytes whose last is not the sum of the others: one byte dropped
    std::size_t unknownCode = 0;  // a whole response with a code the receivers do not send
};

// Decodes ten bytes whose checksum is right; empty for an unknown code.
std::optional<RadexResponse> decodeResponse(std::span<const uint8_t, kResponseSize> frame);

// Takes the next response out of the waiting bytes: nothing until ten are waiting; when the tenth is not the
// sum of the first nine, the first byte is dropped and the rest waits for the next call. A whole response
// with an unknown code is consumed and counted. Returns how many bytes it consumed from the front of `bytes`
// and the response, if one was whole and known.
struct TakenResponse {
    std::size_t consumed = 0;
    std::optional<RadexResponse> response;
};
TakenResponse takeResponse(std::span<const uint8_t> bytes, ResponseCounters& counters);

}  // namespace panlink::receiver
