#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace panlink {

// The frames of the on-line service in its three forms: the Tarn on the direct cable, the Tarn and Mira in
// a session, and the Vela in a session. Every decoder takes bytes straight off the line and gives nothing
// back for a frame that is not what it claims to be.
namespace online_frame {

inline constexpr std::size_t kRsRequestSize = 9;
inline constexpr std::size_t kRsStatusSize = 42;
inline constexpr std::size_t kRsTroublesSize = 14;
inline constexpr std::size_t kSessionRequestSize = 21;
inline constexpr std::size_t kSessionClockRequestSize = 33;
inline constexpr std::size_t kSessionStatusSize = 44;
inline constexpr std::size_t kSessionTroublesSize = 18;
inline constexpr std::size_t kSessionClockSize = 16;
inline constexpr std::size_t kVelaCommandSize = 19;
inline constexpr std::size_t kVelaReplySize = 14;

// Commands of the Tarn and Mira session's on-line requests.
inline constexpr uint8_t kStatusCommand = 'Y';
inline constexpr uint8_t kTroublesCommand = 'i';
inline constexpr uint8_t kClockCommand = 0x96;

// `RsOnlineRequest`: 0x01 "ON.LN", the keypad digit "0".."3", the key code (0xFF none), 0x0D.
std::array<uint8_t, kRsRequestSize> rsOnlineRequest(uint8_t keypad, uint8_t keyCode);
// 0x01 "RD.TRBL" 0x0D, and the two texts that end the direct-cable on-line mode.
std::array<uint8_t, 9> troublesRequest();
std::array<uint8_t, 9> exitDownload();  // 0x01 "EX.DWNL" 0x0D
std::array<uint8_t, 9> exitOnline();    // 0x01 "EX.ONLN" 0x0D

// `RsStatusReply`, 42 bytes from 0x01 "OK.PCF".
struct RsStatus {
    uint8_t hour = 0;
    uint8_t minute = 0;
    std::array<uint8_t, 16> inputs{};
    std::array<uint8_t, 6> outputs{};
    uint8_t partition = 0;
    std::array<uint8_t, 6> ledRows{};
};
std::optional<RsStatus> decodeRsStatus(std::span<const uint8_t> frame);
// `RsTroublesReply`: the troubles word of 0x01 "OK.PCF" ... with "=" at offset 14.
std::optional<uint16_t> decodeRsTroubles(std::span<const uint8_t> frame);

// The session's on-line request: the command frame with the two parameters, a key byte and the computer
// password, scrambled through the marker (and the clock bytes of 0x96).
std::vector<uint8_t> sessionOnlineRequest(uint8_t command, uint8_t param1, uint8_t param2, uint8_t key,
                                          std::span<const uint8_t, 3> computerPassword,
                                          std::span<const uint8_t> clockBytes = {});

// `SessionStatusReply` (44 bytes), descrambled and checked: the key copy at 11 matches and the index is a
// keypad. The frame is the whole reply from its 0x01.
struct SessionStatus {
    uint8_t index = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    std::array<uint8_t, 16> inputs{};
    std::array<uint8_t, 6> outputs{};
    uint8_t partition = 0;
    std::array<uint8_t, 4> ledRows{};
    std::array<uint8_t, kSessionStatusSize> bytes{};  // descrambled, for the diagnostic grid
};
std::optional<SessionStatus> decodeSessionStatus(std::span<const uint8_t> frame);
// `SessionTroublesReply` (18 bytes): the troubles word.
std::optional<uint16_t> decodeSessionTroubles(std::span<const uint8_t> frame);
// `SessionClockReply` (16 bytes): the panel's hour and minute (BCD).
struct SessionClock {
    uint8_t hour = 0;
    uint8_t minute = 0;
};
std::optional<SessionClock> decodeSessionClock(std::span<const uint8_t> frame);

// The nine command bytes of a Vela command text: the text padded with "A" to 18 characters and read as
// hexadecimal pairs (a character that is not a hexadecimal digit reads as 0).
std::array<uint8_t, 9> velaCommandBytes(std::string_view text);
// `VelaOnlineCommand`: 0x01 x3, "OL", the key, the nine command bytes, their check and 0xFF x3, scrambled
// with the panel's key row.
std::array<uint8_t, kVelaCommandSize> velaOnlineCommand(std::string_view text, uint8_t key,
                                                        std::size_t keyRow);

// `VelaOnlineReply`, 14 bytes from 0x01 "ol": the status and its four parameters; nothing when the check
// byte is wrong.
struct VelaOnlineReply {
    uint8_t status = 0;
    std::array<uint8_t, 4> p{};
};
std::optional<VelaOnlineReply> decodeVelaOnlineReply(std::span<const uint8_t> frame, std::size_t keyRow);

}  // namespace online_frame

}  // namespace panlink
