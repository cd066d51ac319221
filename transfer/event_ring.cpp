/*
 * Finds where the panel's event ring ends: a used record directly followed by an all-zero one,
 * scanned in ring order from a given record.
 */
#include "transfer/event_ring.h"

namespace panlink {

namespace {

bool emptyRecord(const EventMemory& raw, std::size_t record) {
    // Indices of kEventRecords or more wrap to the ring's start.
    const std::size_t first = (record % kEventRecords) * kEventRecordSize;
    for (std::size_t i = 0; i < kEventRecordSize; ++i) {
        if (raw.data[first + i] != 0)
            return false;
    }
    return true;
}

}  // namespace

bool eventRingEndsAfter(const EventMemory& raw, std::size_t fromRecord, std::size_t recordsRead) {
    // Only pairs whose two records have both been read are checked, and at most one round.
    for (std::size_t d = 0; d + 1 < recordsRead && d < kEventRecords; ++d) {
        if (!emptyRecord(raw, fromRecord + d) && emptyRecord(raw, fromRecord + d + 1))
            return true;
    }
    return false;
}

}  // namespace panlink
