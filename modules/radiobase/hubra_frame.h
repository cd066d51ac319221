#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace panlink::radiobase {

// `HubraLink` frames, the same in both directions:
//
//   0xFF 0xFF, LEN (the bytes that follow: payload and checksum), the payload (a code byte, then its
//   arguments), the checksum: the sum modulo 256 of every byte before it, the two 0xFF and LEN included.
//
// A received frame is taken only with LEN below 12, so no frame is longer than 14 bytes.

// The requests the program sends (the first payload byte).
enum class HubraRequest : uint8_t {
    ReadRecord = 0x00,       // record number
    WriteRecord = 0x01,      // record number, 8 data bytes
    ReadStatus = 0x02,       // group 0-5
    ReadOutputs = 0x03,      // outputs and expander tampers
    SetTestMode = 0x04,      // 0 or 1
    ReadLevels = 0x05,       // group 0-5, or 6 for the noise measurement
    AskNewDevice = 0x06,     // a newly heard device
    ReadInputs = 0x07,       //
    ReadVersion = 0x08,      // version, supply voltage and bus settings
    ReadViolations = 0x09,   //
    Service = 0x0A,          // 1 restart the link test, 2 clear the tamper memory
    ReadCounters = 0x0B,     // group 0-5: missed-answer counters
    Synchronise = 0x0C,      //
    ReadStatistics = 0x0D,   // occupancy statistics
    StartLevelStream = 0x0F  // the level-measurement stream
};

// The codes of the responses.
enum class HubraResponse : uint8_t {
    Record = 0,
    RecordWritten = 1,
    Status = 2,
    Outputs = 3,
    TestModeDone = 4,
    Levels = 5,
    NewDevice = 6,
    Inputs = 7,
    Version = 8,
    Violations = 9,
    ServiceDone = 10,
    Counters = 11,
    SynchroniseDone = 12,
    Statistics = 13,
};

inline constexpr std::size_t kHubraRecordSize = 8;
inline constexpr int kHubraRecordCount = 177;    // records 0 to 176
inline constexpr uint8_t kHubraLongestLen = 11;  // LEN of 12 or more is refused
inline constexpr std::size_t kHubraLongestFrame = 3 + kHubraLongestLen;

// The checksum of the bytes of a frame before its checksum byte.
uint8_t hubraChecksum(std::span<const uint8_t> bytes);

// The whole frame of a payload (code first), as it goes on the line.
std::vector<uint8_t> encodeHubraFrame(std::span<const uint8_t> payload);

// The requests.
std::vector<uint8_t> hubraRequest(HubraRequest code);
std::vector<uint8_t> hubraRequest(HubraRequest code, uint8_t argument);
std::vector<uint8_t> readRecordRequest(int record);
std::vector<uint8_t> writeRecordRequest(int record, std::span<const uint8_t, kHubraRecordSize> data);

// What the head of the received bytes holds.
enum class FrameCut : uint8_t {
    Frame,        // a whole frame was taken
    NeedMore,     // the frame has not all come in yet
    BadHeader,    // no two 0xFF, or LEN 12 or more (or too short to hold a code): one byte was dropped
    BadChecksum,  // the sum does not match: one byte was dropped
};

struct TakenFrame {
    FrameCut cut = FrameCut::NeedMore;
    std::vector<uint8_t> payload;  // code first, without the checksum; only for Frame
};

// Takes the frame at the head of `pending`: a whole frame is removed and returned; a broken head loses one
// byte, so that the next call looks for a frame from the byte after it.
TakenFrame takeHubraFrame(std::vector<uint8_t>& pending);

// The bytes as the trace shows them: two hex digits and a blank each.
std::string hubraDump(std::span<const uint8_t> bytes);

}  // namespace panlink::radiobase
