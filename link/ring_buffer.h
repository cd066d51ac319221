#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace panlink {

// `RingBuffer`: the 512-byte receive ring. The receive handler appends at the write index, the protocols
// consume from the read index; both run modulo 512, so at most 511 bytes are unread at any time. When the
// protocols fall behind, each new byte overwrites the oldest unread one, which then becomes unreachable.
class RingBuffer {
public:
    static constexpr std::size_t kSize = 512;
    static constexpr std::size_t kCapacity = kSize - 1;

    void append(uint8_t byte);
    void append(std::span<const uint8_t> bytes);

    // `Available`: the number of unread bytes.
    std::size_t available() const { return (write_ + kSize - read_) % kSize; }

    // `Find`: the ring index of the first byte of the first match of the pattern among the unread bytes, or
    // -1. An empty pattern, or one longer than the unread bytes, is never found.
    int find(std::span<const uint8_t> pattern) const;
    int find(std::string_view pattern) const;
    // The second form of `Find`: the match's distance from the read index, or -1.
    int findOffset(std::span<const uint8_t> pattern) const;
    int findOffset(std::string_view pattern) const;

    // `Read`: copies out.size() bytes from the read index and consumes them; false (nothing consumed) when
    // fewer are available.
    bool read(std::span<uint8_t> out);
    // `Peek`: as read, but nothing is consumed; false also for an empty request.
    bool peek(std::span<uint8_t> out) const;
    // `Peek byte`: the byte k - 1 places after the read index (k counts from 1). Bytes beyond the unread ones
    // are stale; callers check available() first.
    uint8_t peekByte(std::size_t k) const { return bytes_[(read_ + k + kSize - 1) % kSize]; }
    // The byte offset places after the read index (offset 0 is the next unread byte).
    uint8_t at(std::size_t offset) const { return bytes_[(read_ + offset) % kSize]; }

    // Moves the read index past n bytes (at most the unread ones).
    void skip(std::size_t n);
    // Moves the read index to a ring index found by find(); an index outside the unread bytes is refused.
    bool skipTo(int ringIndex);
    // Drops every unread byte (read index := write index).
    void discard() { read_ = write_; }
    // Both indexes back to 0 (opening a port).
    void clear() { read_ = write_ = 0; }

    std::size_t readIndex() const { return read_; }
    std::size_t writeIndex() const { return write_; }

    // The unread bytes as two-digit hexadecimal numbers separated by blanks, for the trace.
    std::string hexText() const;
    // The unread bytes as text, other than printable characters written as <XX>, for the trace.
    std::string printableText() const;

private:
    std::array<uint8_t, kSize> bytes_{};
    std::size_t read_ = 0;
    std::size_t write_ = 0;
};

}  // namespace panlink
