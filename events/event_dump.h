#pragma once

#include <cstddef>
#include <filesystem>

namespace panlink {

class Workspace;

// "read ev" of the service window: a 2048-byte dump of a panel's memory whose second half is its event
// memory (positions 0 to 1023).
inline constexpr std::size_t kEventDumpSize = 2048;

enum class EventDumpOutcome {
    Merged,        // normalised into `EventList` and merged into the current event file
    NoNewestEvent, // the ring had no newest record: nothing was stored, the list is as it was
    Unreadable,    // the file could not be read or is not 2048 bytes long
};

// Takes the event memory of the dump as a completed event read would: normalises it into `EventList` and
// has it merged into the current data file's event file, which the event list window then shows.
EventDumpOutcome importEventDump(Workspace& ws, const std::filesystem::path& dump);

}  // namespace panlink
