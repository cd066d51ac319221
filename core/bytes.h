#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace panlink {

// A container was addressed outside its bounds. That is a programming error: offsets that come from outside
// (definition files, data files, frames) are validated where they enter, so reaching this means a bug.
[[noreturn]] void boundsViolation(std::size_t offset, std::size_t length, std::size_t size);

// A fixed-size byte memory with every access checked in one place.
template <std::size_t N>
class ByteBlock {
public:
    static constexpr std::size_t kSize = N;

    static constexpr bool contains(std::size_t offset, std::size_t length = 1) {
        return offset <= N && length <= N - offset;
    }

    uint8_t& at(std::size_t offset) {
        check(offset, 1);
        return bytes_[offset];
    }
    uint8_t at(std::size_t offset) const {
        check(offset, 1);
        return bytes_[offset];
    }

    std::span<uint8_t> span(std::size_t offset, std::size_t length) {
        check(offset, length);
        return std::span<uint8_t>(bytes_).subspan(offset, length);
    }
    std::span<const uint8_t> span(std::size_t offset, std::size_t length) const {
        check(offset, length);
        return std::span<const uint8_t>(bytes_).subspan(offset, length);
    }

    std::span<uint8_t, N> all() { return bytes_; }
    std::span<const uint8_t, N> all() const { return bytes_; }

    void write(std::size_t offset, std::span<const uint8_t> source) {
        check(offset, source.size());
        std::copy(source.begin(), source.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    }

    void fill(uint8_t value) { bytes_.fill(value); }
    void clear() { bytes_.fill(0); }

    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }
    static constexpr std::size_t size() { return N; }

    bool operator==(const ByteBlock&) const = default;

private:
    static void check(std::size_t offset, std::size_t length) {
        if (!contains(offset, length))
            boundsViolation(offset, length, N);
    }

    std::array<uint8_t, N> bytes_{};
};

// Copies bytes between two spans of equal length; a length mismatch is a programming error.
void copyBytes(std::span<const uint8_t> from, std::span<uint8_t> to);

}  // namespace panlink
