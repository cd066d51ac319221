/*
 * Imports a 2048-byte memory dump as an event read: it checks the size, copies the dump's last
 * kEventBytes bytes into an EventMemory, normalises them into the workspace's event list and
 * merges the result.
 */
#include "events/event_dump.h"

#include <fstream>
#include <vector>

#include "core/workspace.h"
#include "events/event_store.h"

namespace panlink {

EventDumpOutcome importEventDump(Workspace& ws, const std::filesystem::path& dump) {
    std::error_code error;
    // A failed size query sets error, so a wrong size and an unreadable file both give Unreadable.
    if (std::filesystem::file_size(dump, error) != kEventDumpSize || error)
        return EventDumpOutcome::Unreadable;
    std::ifstream in(dump, std::ios::binary);
    std::vector<char> bytes(kEventDumpSize);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return EventDumpOutcome::Unreadable;
    EventMemory raw;
    raw.fillUnread();
    for (std::size_t position = 0; position < kEventBytes; ++position)
        raw.store(position, static_cast<uint8_t>(bytes[kEventDumpSize - kEventBytes + position]));
    const bool newest = normaliseEvents(raw, ws.eventList);
    mergeEventRead(ws, newest);
    return newest ? EventDumpOutcome::Merged : EventDumpOutcome::NoNewestEvent;
}

}  // namespace panlink
