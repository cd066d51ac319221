/*
 * Builds the frames the program sends and cuts received frames out of a byte buffer.
 * encodeHubraFrame puts two 0xFF, LEN and the checksum around a payload, and the request helpers
 * only assemble payloads for it. takeHubraFrame works on the head of the caller's buffer: it
 * removes a whole valid frame, or drops a single byte on a bad header or checksum so that the next
 * call looks again one byte later. hubraDump renders bytes for the trace.
 */
#include "modules/radiobase/hubra_frame.h"

#include <cstdio>

namespace panlink::radiobase {

uint8_t hubraChecksum(std::span<const uint8_t> bytes) {
    unsigned sum = 0;
    for (const uint8_t b : bytes)
        sum += b;
    // The narrowing keeps the sum modulo 256: FF FF 02 08 sums to 0x208 and gives 0x08.
    return static_cast<uint8_t>(sum);
}

std::vector<uint8_t> encodeHubraFrame(std::span<const uint8_t> payload) {
    std::vector<uint8_t> frame;
    frame.reserve(payload.size() + 4);
    frame.push_back(0xFF);
    frame.push_back(0xFF);
    // LEN counts the payload plus the checksum byte: a lone ReadVersion code gives FF FF 02 08 08.
    frame.push_back(static_cast<uint8_t>(payload.size() + 1));
    for (const uint8_t b : payload)
        frame.push_back(b);
    frame.push_back(hubraChecksum(frame));
    return frame;
}

std::vector<uint8_t> hubraRequest(HubraRequest code) {
    const uint8_t payload[] = {static_cast<uint8_t>(code)};
    return encodeHubraFrame(payload);
}

std::vector<uint8_t> hubraRequest(HubraRequest code, uint8_t argument) {
    const uint8_t payload[] = {static_cast<uint8_t>(code), argument};
    return encodeHubraFrame(payload);
}

std::vector<uint8_t> readRecordRequest(int record) {
    return hubraRequest(HubraRequest::ReadRecord, static_cast<uint8_t>(record));
}

std::vector<uint8_t> writeRecordRequest(int record, std::span<const uint8_t, kHubraRecordSize> data) {
    std::vector<uint8_t> payload{static_cast<uint8_t>(HubraRequest::WriteRecord),
                                 static_cast<uint8_t>(record)};
    payload.insert(payload.end(), data.begin(), data.end());
    return encodeHubraFrame(payload);
}

TakenFrame takeHubraFrame(std::vector<uint8_t>& pending) {
    TakenFrame taken;
    if (pending.size() < 3)
        return taken;
    const uint8_t len = pending[2];
    // A LEN below 2 has no room for a code; 12 or more is longer than any frame.
    if (pending[0] != 0xFF || pending[1] != 0xFF || len > kHubraLongestLen || len < 2) {
        // Only one byte goes, so a real frame start further in is still found on the next call.
        pending.erase(pending.begin());
        taken.cut = FrameCut::BadHeader;
        return taken;
    }
    const std::size_t size = 3u + len;
    if (pending.size() < size)
        return taken;
    const std::span<const uint8_t> frame(pending.data(), size);
    if (hubraChecksum(frame.first(size - 1)) != frame[size - 1]) {
        pending.erase(pending.begin());
        taken.cut = FrameCut::BadChecksum;
        return taken;
    }
    taken.cut = FrameCut::Frame;
    taken.payload.assign(frame.begin() + 3, frame.end() - 1);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(size));
    return taken;
}

std::string hubraDump(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const uint8_t b : bytes) {
        char digits[4];
        // Four chars hold the two digits, the blank and the terminator.
        std::snprintf(digits, sizeof digits, "%02X ", b);
        text += digits;
    }
    return text;
}

}  // namespace panlink::radiobase
