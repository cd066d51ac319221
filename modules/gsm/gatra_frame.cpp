/*
 * Builds and parses Gatra frames: a "$", the payload as uppercase hex digits, a two-digit checksum
 * and CR LF. Each request function puts a request code and its arguments into a payload for
 * encodeGatraFrame. Incoming characters collect in a pending buffer, from which takeGatraFrame
 * cuts one frame at a time without its CR LF. decodeGatraFrame then checks that frame and turns it
 * back into bytes. gatraDump renders bytes as hex pairs, each followed by a blank.
 */
#include "modules/gsm/gatra_frame.h"

#include <cstdio>

namespace panlink::gsm {

namespace {

constexpr char kUpperDigits[] = "0123456789ABCDEF";

// Accepts both cases, so frames with lowercase hex decode even though encoding writes uppercase.
std::optional<unsigned> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return std::nullopt;
}

void appendHex(std::string& text, uint8_t byte) {
    text += kUpperDigits[byte >> 4];
    text += kUpperDigits[byte & 0x0F];
}

}  // namespace

// Sums the hex characters as sent, not the decoded bytes, and returns 255 minus that sum mod 256.
// For digits "01", 48 + 49 = 97, so the checksum is 158 (0x9E), and sum plus checksum is always
// 255.
uint8_t gatraChecksum(std::string_view digits) {
    unsigned sum = 0;
    for (char c : digits)
        sum += static_cast<unsigned char>(c);
    return static_cast<uint8_t>(255 - sum % 256);
}

std::string encodeGatraFrame(std::span<const uint8_t> payload) {
    std::string digits;
    digits.reserve(payload.size() * 2);
    for (uint8_t byte : payload)
        appendHex(digits, byte);
    std::string frame = "$" + digits;
    appendHex(frame, gatraChecksum(digits));
    frame += "\r\n";
    return frame;
}

std::string identifyRequest() {
    const uint8_t payload[] = {static_cast<uint8_t>(GatraRequest::Identify)};
    return encodeGatraFrame(payload);
}

std::string loginRequest(std::string_view code) {
    std::vector<uint8_t> payload{static_cast<uint8_t>(GatraRequest::Login)};
    // Only the first six characters of the code are sent; a shorter code is sent whole.
    for (char c : code.substr(0, 6))
        payload.push_back(static_cast<uint8_t>(c));
    return encodeGatraFrame(payload);
}

std::string readRequest(int block) {
    // The address is the block number times the block size, sent high byte first. Only its low 16
    // bits survive the casts.
    const auto address = static_cast<unsigned>(block) * kGatraBlockSize;
    const uint8_t payload[] = {static_cast<uint8_t>(GatraRequest::ReadBlock),
                               static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF)};
    return encodeGatraFrame(payload);
}

std::string writeRequest(int block, std::span<const uint8_t, kGatraBlockSize> data) {
    const auto address = static_cast<unsigned>(block) * kGatraBlockSize;
    std::vector<uint8_t> payload{static_cast<uint8_t>(GatraRequest::WriteBlock),
                                 static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF)};
    // Same address layout as a read, followed by the block's bytes.
    payload.insert(payload.end(), data.begin(), data.end());
    return encodeGatraFrame(payload);
}

std::string statusRequest(GatraRequest form) {
    const uint8_t payload[] = {static_cast<uint8_t>(form)};
    return encodeGatraFrame(payload);
}

DecodedFrame decodeGatraFrame(std::string_view frame) {
    DecodedFrame decoded;
    // "$", at least one code byte, two checksum digits.
    if (frame.size() < 1 + 2 + 2 || frame.front() != '$') {
        decoded.fault = FrameFault::TooShort;
        return decoded;
    }
    // Everything between the "$" and the last two characters is payload digits.
    const std::string_view digits = frame.substr(1, frame.size() - 3);
    const std::string_view checksum = frame.substr(frame.size() - 2);
    for (char c : digits)
        decoded.sum += static_cast<unsigned char>(c);
    decoded.sum %= 256;
    const auto high = hexDigit(checksum[0]);
    const auto low = hexDigit(checksum[1]);
    if (high && low)
        decoded.checksum = *high << 4 | *low;
    // sum and checksum are filled before this test, so a caller can report them. An unreadable
    // checksum digit also counts as a bad checksum.
    if (!high || !low || decoded.sum + decoded.checksum != 255) {
        decoded.fault = FrameFault::BadChecksum;
        return decoded;
    }
    if (digits.size() % 2 != 0) {
        decoded.fault = FrameFault::OddDigits;
        return decoded;
    }
    std::vector<uint8_t> payload;
    payload.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const auto first = hexDigit(digits[i]);
        const auto second = hexDigit(digits[i + 1]);
        if (!first || !second) {
            decoded.fault = FrameFault::NotHex;
            return decoded;
        }
        payload.push_back(static_cast<uint8_t>(*first << 4 | *second));
    }
    decoded.payload = std::move(payload);
    return decoded;
}

std::optional<std::string> takeGatraFrame(std::string& pending, std::size_t& dropped) {
    for (;;) {
        // With no "$" anywhere the whole buffer is noise and is cleared. Otherwise everything
        // before the first "$" is discarded.
        const std::size_t start = pending.find('$');
        if (start == std::string::npos) {
            pending.clear();
            return std::nullopt;
        }
        pending.erase(0, start);
        const std::size_t end = pending.find("\r\n");
        const std::size_t restart = pending.find('$', 1);
        if (restart != std::string::npos && (end == std::string::npos || restart < end)) {
            // The frame lost characters (its CR LF among them): the next "$" starts over.
            pending.erase(0, restart);
            ++dropped;
            continue;
        }
        if (end == std::string::npos) {
            // Without CR LF the function waits for more input, unless the buffer has grown past
            // the longest frame. Then the leading "$" is dropped and counted, and the search
            // starts again.
            if (pending.size() > kGatraLongestFrame + 1) {
                pending.erase(0, 1);
                ++dropped;
                continue;
            }
            return std::nullopt;
        }
        // The frame runs from "$" up to, but not including, CR LF, and both are removed from the
        // buffer.
        std::string frame = pending.substr(0, end);
        pending.erase(0, end + 2);
        return frame;
    }
}

std::string gatraDump(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 3);
    for (uint8_t byte : bytes) {
        appendHex(text, byte);
        text += ' ';
    }
    return text;
}

std::string gatraDump(std::string_view characters) {
    // Reads the characters as bytes, so received text dumps the same way as built payloads.
    return gatraDump(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(characters.data()), characters.size()));
}

}  // namespace panlink::gsm
