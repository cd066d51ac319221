/*
 * Builds the on-line requests byte by byte and takes the replies apart again, keeping no state
 * between calls. A request gets its 0x01 start bytes, its fields at fixed offsets and a 0x0D or
 * 0xFF tail, and is scrambled last where its form needs it. A decoder first checks the exact size
 * and the leading text, then works on a descrambled copy, verifies an echo or check byte and
 * copies fields out of fixed offsets into the result struct. The three session decoders share
 * `descrambledReply`, which checks the command echoed at offset 8.
 */
#include "online/online_frames.h"

#include <algorithm>
#include <string>

#include "core/checksum.h"
#include "core/hex.h"
#include "core/scramble.h"

namespace panlink::online_frame {

namespace {

// A body shorter than seven characters leaves its remaining bytes zero, and anything past the
// seventh character is cut: "ON.LN" fills offsets 1 to 5 only.
std::array<uint8_t, 9> shortText(std::string_view body) {
    std::array<uint8_t, 9> frame{};
    frame[0] = 0x01;
    for (std::size_t i = 0; i < 7 && i < body.size(); ++i)
        frame[1 + i] = static_cast<uint8_t>(body[i]);
    frame[8] = 0x0D;
    return frame;
}

bool startsWith(std::span<const uint8_t> frame, std::string_view head) {
    if (frame.size() < head.size())
        return false;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (frame[i] != static_cast<uint8_t>(head[i]))
            return false;
    return true;
}

constexpr std::string_view kOkPcf{"\x01OK.PCF", 7};

// A session reply copied and descrambled from offset 5 to its end, keyed by offset 4.
template <std::size_t N>
std::optional<std::array<uint8_t, N>> descrambledReply(std::span<const uint8_t> frame, uint8_t echo) {
    // The size must equal N exactly, so the copy below always fits the array.
    if (frame.size() != N || !startsWith(frame, std::string_view("\x01OK", 3)))
        return std::nullopt;
    std::array<uint8_t, N> bytes{};
    std::copy(frame.begin(), frame.end(), bytes.begin());
    DescrambleReply(bytes, N - 1, 4);
    // The command must come back at offset 8 after descrambling, so a reply to another command
    // decodes to nothing.
    if (bytes[8] != echo)
        return std::nullopt;
    return bytes;
}

}  // namespace

std::array<uint8_t, kRsRequestSize> rsOnlineRequest(uint8_t keypad, uint8_t keyCode) {
    std::array<uint8_t, kRsRequestSize> frame = shortText("ON.LN");
    // Offsets 6 and 7 are still zero from `shortText`. Keypad 6 is masked to 2 and sent as '2'.
    frame[6] = static_cast<uint8_t>('0' + (keypad & 3));
    frame[7] = keyCode;
    frame[8] = 0x0D;
    return frame;
}

std::array<uint8_t, 9> troublesRequest() {
    return shortText("RD.TRBL");
}

std::array<uint8_t, 9> exitDownload() {
    return shortText("EX.DWNL");
}

std::array<uint8_t, 9> exitOnline() {
    return shortText("EX.ONLN");
}

std::optional<RsStatus> decodeRsStatus(std::span<const uint8_t> frame) {
    if (frame.size() != kRsStatusSize || !startsWith(frame, kOkPcf))
        return std::nullopt;
    RsStatus status;
    // Offset 11 and the last byte, 41, are not read. Inputs take 12 to 27, outputs 28 to 33, the
    // partition 34 and the LED rows 35 to 40.
    status.hour = frame[9];
    status.minute = frame[10];
    std::copy_n(frame.begin() + 12, 16, status.inputs.begin());
    std::copy_n(frame.begin() + 28, 6, status.outputs.begin());
    status.partition = frame[34];
    std::copy_n(frame.begin() + 35, 6, status.ledRows.begin());
    return status;
}

std::optional<uint16_t> decodeRsTroubles(std::span<const uint8_t> frame) {
    if (frame.size() != kRsTroublesSize || !startsWith(frame, kOkPcf))
        return std::nullopt;
    // Low byte first: 0x05 at offset 12 and 0x01 at offset 13 give 0x0105.
    return static_cast<uint16_t>(frame[12] | (frame[13] << 8));
}

std::vector<uint8_t> sessionOnlineRequest(uint8_t command, uint8_t param1, uint8_t param2, uint8_t key,
                                          std::span<const uint8_t, 3> computerPassword,
                                          std::span<const uint8_t> clockBytes) {
    const bool clock = command == kClockCommand;
    std::vector<uint8_t> frame(clock ? kSessionClockRequestSize : kSessionRequestSize, 0);
    frame[0] = frame[1] = frame[2] = 0x01;
    frame[3] = command;
    frame[4] = param1;
    frame[5] = param2;
    // Only the low seven bits of the key are sent.
    frame[6] = static_cast<uint8_t>(key & 0x7F);
    std::copy(computerPassword.begin(), computerPassword.end(), frame.begin() + 7);
    // Offsets 3 to 9 (command, parameters, key, password) are repeated at 10 to 16.
    std::copy_n(frame.begin() + 3, 7, frame.begin() + 10);
    frame[17] = clock ? '=' : '!';
    // `last` is the offset of the marker. With the clock, the twelve clock bytes sit at 18 to 29,
    // and fewer bytes leave zeros there.
    std::size_t last = 17;
    if (clock) {
        for (std::size_t i = 0; i < 12 && i < clockBytes.size(); ++i)
            frame[18 + i] = clockBytes[i];
        last = 29;
    }
    // The three 0xFF bytes land at 18 to 20 of the 21-byte frame, or at 30 to 32 of the 33-byte
    // clock frame.
    frame[last + 1] = frame[last + 2] = frame[last + 3] = 0xFF;
    // The marker (and the clock bytes) are scrambled too, unlike in the session's start frame.
    DescrambleReply(frame, last, 6);
    return frame;
}

std::optional<SessionStatus> decodeSessionStatus(std::span<const uint8_t> frame) {
    const auto bytes = descrambledReply<kSessionStatusSize>(frame, kStatusCommand);
    if (!bytes)
        return std::nullopt;
    const auto& b = *bytes;
    // A reply to an older request, or a frame that only looks like one, is left alone.
    if (b[11] != b[4] || b[9] > 3)
        return std::nullopt;
    SessionStatus status;
    status.index = b[9];
    status.hour = b[12];
    status.minute = b[13];
    std::copy_n(b.begin() + 16, 16, status.inputs.begin());
    std::copy_n(b.begin() + 32, 6, status.outputs.begin());
    status.partition = b[38];
    // A session status carries four LED rows, not the six of the direct cable.
    std::copy_n(b.begin() + 39, 4, status.ledRows.begin());
    status.bytes = b;
    return status;
}

std::optional<uint16_t> decodeSessionTroubles(std::span<const uint8_t> frame) {
    const auto bytes = descrambledReply<kSessionTroublesSize>(frame, kTroublesCommand);
    if (!bytes)
        return std::nullopt;
    return static_cast<uint16_t>((*bytes)[16] | ((*bytes)[17] << 8));
}

std::optional<SessionClock> decodeSessionClock(std::span<const uint8_t> frame) {
    const auto bytes = descrambledReply<kSessionClockSize>(frame, kClockCommand);
    if (!bytes)
        return std::nullopt;
    return SessionClock{(*bytes)[12], (*bytes)[13]};
}

std::array<uint8_t, 9> velaCommandBytes(std::string_view text) {
    std::string padded(text.substr(0, 18));
    // Missing characters are padded with 'A', so "0102" gives 0x01, 0x02 and then seven 0xAA
    // bytes.
    padded.resize(18, 'A');
    std::array<uint8_t, 9> bytes{};
    for (std::size_t i = 0; i < 9; ++i) {
        // `std::max` turns a negative digit value into 0.
        const int high = std::max(0, hexDigitValue(padded[2 * i]));
        const int low = std::max(0, hexDigitValue(padded[2 * i + 1]));
        bytes[i] = static_cast<uint8_t>((high << 4) | low);
    }
    return bytes;
}

std::array<uint8_t, kVelaCommandSize> velaOnlineCommand(std::string_view text, uint8_t key,
                                                        std::size_t keyRow) {
    std::array<uint8_t, kVelaCommandSize> frame{};
    frame[0] = frame[1] = frame[2] = 0x01;
    frame[3] = 'O';
    frame[4] = 'L';
    // Keeps the key below 127: 127 becomes 0 and 200 becomes 73.
    frame[5] = static_cast<uint8_t>(key % 127);
    const auto command = velaCommandBytes(text);
    std::copy(command.begin(), command.end(), frame.begin() + 6);
    // The check is taken over the plain bytes, before `ScrambleVelaFrame` changes them.
    frame[15] = XorSum(frame, 3, 14);
    frame[16] = frame[17] = frame[18] = 0xFF;
    ScrambleVelaFrame(frame, 14, 5, keyRow);
    return frame;
}

std::optional<VelaOnlineReply> decodeVelaOnlineReply(std::span<const uint8_t> frame, std::size_t keyRow) {
    if (frame.size() != kVelaReplySize || !startsWith(frame, std::string_view("\x01ol", 3)))
        return std::nullopt;
    std::array<uint8_t, kVelaReplySize> bytes{};
    std::copy(frame.begin(), frame.end(), bytes.begin());
    // `ScrambleVelaFrame` is applied to the copy with the reply's own bounds, and the check byte
    // at 13 is compared on the result.
    ScrambleVelaFrame(bytes, 12, 3, keyRow);
    if (XorSum(bytes, 1, 12) != bytes[13])
        return std::nullopt;
    VelaOnlineReply reply;
    reply.status = bytes[4];
    std::copy_n(bytes.begin() + 5, 4, reply.p.begin());
    return reply;
}

}  // namespace panlink::online_frame
