/*
 * Keeps a fixed 512-byte ring with a read and a write index, both wrapping modulo kSize;
 * available() is their distance, so one slot always stays free. append() overwrites the oldest
 * unread byte when the ring is full. findOffset() scans the unread bytes and find() turns the
 * match into a ring index that skipTo() accepts. read(), peek() and skip() copy from or move the
 * read index, and the two text methods render the unread bytes for the trace.
 */
#include "link/ring_buffer.h"

#include <cstdio>

namespace panlink {

void RingBuffer::append(uint8_t byte) {
    bytes_[write_] = byte;
    write_ = (write_ + 1) % kSize;
    // A full ring would read as empty; the oldest unread byte gives way instead, so the newest 511 stay.
    if (write_ == read_)
        read_ = (read_ + 1) % kSize;
}

void RingBuffer::append(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes)
        append(b);
}

int RingBuffer::findOffset(std::span<const uint8_t> pattern) const {
    const std::size_t count = available();
    if (pattern.empty() || pattern.size() > count)
        return -1;
    // Each start offset is tried in turn; at() wraps, so a match may cross the end of the array.
    for (std::size_t start = 0; start + pattern.size() <= count; ++start) {
        std::size_t i = 0;
        while (i < pattern.size() && at(start + i) == pattern[i])
            ++i;
        if (i == pattern.size())
            return static_cast<int>(start);
    }
    return -1;
}

int RingBuffer::findOffset(std::string_view pattern) const {
    return findOffset(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(pattern.data()), pattern.size()));
}

int RingBuffer::find(std::span<const uint8_t> pattern) const {
    const int offset = findOffset(pattern);
    if (offset < 0)
        return -1;
    // The offset is turned back into a ring index: read index 510 with offset 3 gives 513 % 512 =
    // 1.
    return static_cast<int>((read_ + static_cast<std::size_t>(offset)) % kSize);
}

int RingBuffer::find(std::string_view pattern) const {
    return find(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(pattern.data()), pattern.size()));
}

bool RingBuffer::peek(std::span<uint8_t> out) const {
    // Unlike read(), an empty request fails here.
    if (out.empty() || out.size() > available())
        return false;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = at(i);
    return true;
}

bool RingBuffer::read(std::span<uint8_t> out) {
    if (out.size() > available())
        return false;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = at(i);
    read_ = (read_ + out.size()) % kSize;
    return true;
}

void RingBuffer::skip(std::size_t n) {
    const std::size_t count = available();
    // n is capped at the unread count, so skip(1000) only empties the ring.
    read_ = (read_ + (n < count ? n : count)) % kSize;
}

bool RingBuffer::skipTo(int ringIndex) {
    if (ringIndex < 0 || static_cast<std::size_t>(ringIndex) >= kSize)
        return false;
    // The distance counts forward from the read index; the write index itself gives available()
    // and is accepted, emptying the ring.
    const std::size_t distance = (static_cast<std::size_t>(ringIndex) + kSize - read_) % kSize;
    if (distance > available())
        return false;
    read_ = static_cast<std::size_t>(ringIndex);
    return true;
}

std::string RingBuffer::hexText() const {
    std::string text;
    char item[4];
    for (std::size_t i = 0; i < available(); ++i) {
        // Four chars hold two hex digits and the terminator.
        std::snprintf(item, sizeof item, "%02X", at(i));
        if (i > 0)
            text += ' ';
        text += item;
    }
    return text;
}

std::string RingBuffer::printableText() const {
    std::string text;
    char item[8];
    for (std::size_t i = 0; i < available(); ++i) {
        const uint8_t b = at(i);
        if (b >= 0x20 && b < 0x7F) {
            text += static_cast<char>(b);
        } else {
            // "<XX>" and its terminator take five of the eight chars.
            std::snprintf(item, sizeof item, "<%02X>", b);
            text += item;
        }
    }
    return text;
}

}  // namespace panlink
