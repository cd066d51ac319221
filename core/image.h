#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/bytes.h"

namespace panlink {

inline constexpr std::size_t kImageSize = 1024;
inline constexpr std::size_t kKeypadMemorySize = 2048;
inline constexpr std::size_t kKeypadCount = 4;
inline constexpr std::size_t kEventBytes = 1024;
inline constexpr std::size_t kEventRecordSize = 4;
inline constexpr std::size_t kEventRecords = kEventBytes / kEventRecordSize;

// The offset 1023 doubles as the marker of a field that does not exist in the loaded version.
inline constexpr uint16_t kAbsentOffset = 1023;

// `WorkImage` and `PanelImage`: the working copy and the device's copy of the configuration memory.
using Image = ByteBlock<kImageSize>;

// A run of image offsets [first, first + count), the same in the working image and the panel's: what a
// received block changed, so that a view refreshes only the fields over those bytes.
struct ImageRange {
    std::size_t first = 0;
    std::size_t count = 0;

    bool empty() const { return count == 0; }
    std::size_t end() const { return first + count; }
    // Whether any of the bytes [offset, offset + length) lies in the range.
    bool overlaps(std::size_t offset, std::size_t length) const {
        return length != 0 && !empty() && offset < end() && first < offset + length;
    }
    // The smallest range holding both (an empty range adds nothing).
    ImageRange joined(ImageRange other) const;
    bool operator==(const ImageRange&) const = default;
};

// `KeypadMemories`: four LCD keypad memories of 2048 bytes, keypad 1 first.
class KeypadMemories {
public:
    // index is 0-based: 0 is keypad 1.
    std::span<uint8_t> keypad(std::size_t index) {
        return bytes_.span(index * kKeypadMemorySize, kKeypadMemorySize);
    }
    std::span<const uint8_t> keypad(std::size_t index) const {
        return bytes_.span(index * kKeypadMemorySize, kKeypadMemorySize);
    }
    ByteBlock<kKeypadCount * kKeypadMemorySize>& bytes() { return bytes_; }
    const ByteBlock<kKeypadCount * kKeypadMemorySize>& bytes() const { return bytes_; }
    void clear() { bytes_.clear(); }
    bool operator==(const KeypadMemories&) const = default;

private:
    ByteBlock<kKeypadCount * kKeypadMemorySize> bytes_;
};

// An event memory with the origin of every byte: `RawEventBuffer` as received (device order) and
// `EventList` once normalised (newest record first). Byte k came from position `origin[k]` (0..1023) of the
// device's event memory; 0xFFFF marks a byte that was never read.
struct EventMemory {
    std::array<uint8_t, kEventBytes> data{};
    std::array<uint16_t, kEventBytes> origin{};

    // Session readers pre-fill with 0xFF so that unread parts are recognisable.
    void fillUnread() {
        data.fill(0xFF);
        origin.fill(0xFFFF);
    }
    void clear() {
        data.fill(0);
        origin.fill(0);
    }
    void store(std::size_t position, uint8_t byte) {
        if (position >= kEventBytes)
            boundsViolation(position, 1, kEventBytes);
        data[position] = byte;
        origin[position] = static_cast<uint16_t>(position);
    }
    bool operator==(const EventMemory&) const = default;
};

// Copies one block between the images: `PanelImage` block := `WorkImage` block after a write.
inline void copyImageBlock(const Image& from, Image& to, std::size_t offset, std::size_t length) {
    to.write(offset, from.span(offset, length));
}

// Normalises a ring of 256 four-byte records into `EventList`, newest record first. Returns false, leaving
// the list unchanged, when no newest record exists (the ring is all empty or all full).
bool normaliseEvents(const EventMemory& raw, EventMemory& eventList);

// Where a transfer block lands. Block numbers count in the block size of their transport.
enum class BlockArea { Configuration, Events, Status, None };
struct BlockTarget {
    BlockArea area = BlockArea::None;
    std::size_t offset = 0;  // image offset, or position in the raw event buffer
    std::size_t size = 0;
};

inline constexpr std::size_t kDirectBlockSize = 256;
inline constexpr std::size_t kVelaBlockSize = 32;
inline constexpr std::size_t kSessionUnitSize = 16;

// Tarn over the direct cable: 256-byte blocks, 0..3 configuration, 4..7 event memory.
BlockTarget directBlock(int number);
// Vela over the session: 32-byte blocks, 0..13 and 15 configuration (14 is never transferred), 32..63 event
// memory, 0x41/0x43/0x45/0x47 live status.
BlockTarget velaBlock(int number);
// Tarn and Mira over the session: 16-byte units, 0..63 configuration, 64..127 event memory.
BlockTarget sessionUnit(int number);

}  // namespace panlink
