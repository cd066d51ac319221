/*
 * Builds and parses the serial frames for a receiver's memory of remote entries. A request is
 * 0x55, a read or write code and a big-endian address, optionally followed by entry bytes, and
 * always ends with an 8-bit sum checksum. A response is a fixed-size frame: the low nibble of its
 * code byte gives the variant and the high nibble gives the kind. takeResponse scans a receive
 * buffer, steps over corrupt bytes and returns the first response it can decode, together with the
 * number of bytes consumed, and it counts failures in the caller's counters.
 */
#include "modules/receiver/radex_frame.h"

#include <algorithm>

namespace panlink::receiver {

namespace {

constexpr uint8_t kRequestStart = 0x55;
constexpr uint8_t kRead = 0x00;
constexpr uint8_t kWrite = 0x01;

std::vector<uint8_t> withChecksum(std::vector<uint8_t> frame) {
    frame.push_back(radexChecksum(frame));
    return frame;
}

}  // namespace

// The sum wraps to 8 bits, so 0x80 + 0x90 = 0x110 gives 0x10.
uint8_t radexChecksum(std::span<const uint8_t> bytes) {
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    return static_cast<uint8_t>(sum);
}

uint16_t entryAddress(int entry) {
    // Entry n is at 6n + 2, so entry 1 is at 8 and entry 2 at 14. Entry 0 and negative entries map
    // to 0.
    return entry <= 0 ? 0 : static_cast<uint16_t>(6 * entry + 2);
}

std::optional<int> entryAtAddress(uint16_t address) {
    if (address == 0)
        return 0;
    if (address < 8 || (address - 8) % 6 != 0)
        return std::nullopt;
    // Address 14 gives (14 − 8) / 6 + 1 = 2, while address 10 was rejected above.
    const int entry = (address - 8) / 6 + 1;
    if (entry > kRemoteCount)
        return std::nullopt;
    return entry;
}

std::vector<uint8_t> readEntryRequest(int entry) {
    const uint16_t address = entryAddress(entry);
    // For entry 1 this gives 55 00 00 08 5D.
    return withChecksum(
        {kRequestStart, kRead, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)});
}

std::vector<uint8_t> writeEntryRequest(int entry, std::span<const uint8_t, kEntryBytes> bytes) {
    const uint16_t address = entryAddress(entry);
    std::vector<uint8_t> frame{kRequestStart, kWrite, static_cast<uint8_t>(address >> 8),
                               static_cast<uint8_t>(address)};
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    return withChecksum(std::move(frame));
}

std::vector<uint8_t> lastRemoteRequest() {
    // The address FFFF asks for the last remote heard instead of a memory entry.
    return withChecksum({kRequestStart, kRead, 0xFF, 0xFF});
}

std::optional<RadexResponse> decodeResponse(std::span<const uint8_t, kResponseSize> frame) {
    RadexResponse response;
    const uint8_t code = frame[0];
    // Code 0xC4, for example, decodes as a four-channel contents response.
    switch (code & 0x0F) {
        case 2:
            response.variant = RadexVariant::TwoChannel;
            break;
        case 4:
            response.variant = RadexVariant::FourChannel;
            break;
        default:
            return std::nullopt;
    }
    switch (code & 0xF0) {
        case 0xC0:
            response.kind = ResponseKind::Contents;
            response.address = static_cast<uint16_t>(frame[1] << 8 | frame[2]);
            std::copy(frame.begin() + 3, frame.begin() + 9, response.bytes.begin());
            return response;
        case 0xA0:
            response.kind = ResponseKind::LastRemote;
            response.lowBattery = frame[1] == 0xFF;
            std::copy(frame.begin() + 2, frame.begin() + 8, response.bytes.begin());
            return response;
        case 0xB0:
            response.kind = ResponseKind::Learning;
            response.remoteHeard = frame[1] == 0xFF;
            return response;
        default:
            return std::nullopt;
    }
}

TakenResponse takeResponse(std::span<const uint8_t> bytes, ResponseCounters& counters) {
    TakenResponse taken;
    // A broken response is passed over a byte at a time, so that a whole one behind it is found at once
    // rather than on the next request's answer.
    while (bytes.size() - taken.consumed >= kResponseSize) {
        const auto frame = bytes.subspan(taken.consumed).first<kResponseSize>();
        // On a checksum failure only one byte is skipped, so the next frame is looked for starting
        // at the following byte.
        if (radexChecksum(frame.first(kResponseSize - 1)) != frame[kResponseSize - 1]) {
            ++counters.badChecksum;
            ++taken.consumed;
            continue;
        }
        taken.consumed += kResponseSize;
        taken.response = decodeResponse(frame);
        // A frame with a valid checksum but an unknown code is consumed whole and counted, and
        // scanning goes on.
        if (!taken.response) {
            ++counters.unknownCode;
            continue;
        }
        ++counters.responses;
        return taken;
    }
    // With fewer than kResponseSize bytes left, no response is returned; consumed still tells the
    // caller how many bad bytes to drop.
    return taken;
}

}  // namespace panlink::receiver
