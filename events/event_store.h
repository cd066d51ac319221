#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/image.h"

namespace panlink {

class Workspace;

// One record of an event file: the four bytes as the panel keeps them and the position (0 to 1023) of the
// first of them in the panel's event memory. Four zero bytes are a discontinuity mark, whose position means
// nothing.
struct StoredEvent {
    std::array<uint8_t, 4> bytes{};
    uint16_t position = 0;

    bool isMark() const { return bytes == std::array<uint8_t, 4>{}; }
    // The four bytes as a little-endian number, the form the event readers compare.
    uint32_t value() const {
        return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
               uint32_t{bytes[3]} << 24;
    }
    std::span<const uint8_t, 4> record() const { return std::span<const uint8_t, 4>(bytes); }
    bool operator==(const StoredEvent&) const = default;
};

inline constexpr std::size_t kStoredEventSize = 6;

// The file form of a list of records (in the order given) and back. A trailing piece shorter than a record
// (a file cut short by an old crash) is left out rather than read as a record.
std::vector<uint8_t> encodeEventFile(std::span<const StoredEvent> oldestFirst);
std::vector<StoredEvent> decodeEventFile(std::span<const uint8_t> bytes);

// The valid part of a normalised `EventList`: entries 0 to v, newest first. Counting from entry 1, the first
// entry of four zero or four 0xFF bytes ends it; entry 0 always counts and entry 255 never does.
std::vector<StoredEvent> validEventEntries(const EventMemory& eventList);

struct StoreOutcome {
    bool written = false;  // false: the file could not be read or replaced; it is as it was
    bool joined = false;   // the read overlapped the stored history (no discontinuity mark)
    int v = 0;             // the index of the oldest new entry
};

// Store: appends the events of a completed read to the event file (created when missing). The oldest new
// entry is looked for among the last v + 2 file records, never at the first one; on a match the file is cut
// before it, otherwise a discontinuity mark joins the two. The file is replaced whole, so a crash leaves the
// old history or the new one.
StoreOutcome storeEvents(Workspace& ws, const std::filesystem::path& file, const EventMemory& eventList);

// The file without a data file ("tmp.ev" and its kin) is never shown.
bool isScratchEventFile(const std::filesystem::path& file);

// Load: the records of an event file, newest first. Empty for a missing or unreadable file and for the
// scratch file.
std::vector<StoredEvent> loadEvents(Workspace& ws, const std::filesystem::path& file);

// The answers the event readers ask before and during a read, taken from the history as Load shows it:
// the position of the newest stored event (-1 when there is none; traced), and the four bytes of entry k
// (newest first) as a little-endian number (0 when there is no such entry).
int newestEventPosition(Workspace& ws, std::span<const StoredEvent> newestFirst);
uint32_t newestEventValue(std::span<const StoredEvent> newestFirst, std::size_t k);

// The same answers read straight from the event file's end, for readers that hold no list.
int newestEventPosition(Workspace& ws, const std::filesystem::path& file);
uint32_t newestEventValue(const std::filesystem::path& file, std::size_t k);

// What every event reader does when it completes: store `EventList` into the current data file's event file
// and have the list reload and redraw. Nothing is stored when the read found no newest record.
StoreOutcome mergeEventRead(Workspace& ws, bool newestFound);

}  // namespace panlink
