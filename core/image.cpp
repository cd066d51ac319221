/*
 * Joins changed ranges, turns the device's event ring into a newest-first list, and maps transport
 * block numbers to where their bytes land. normaliseEvents uses recordEmpty to find the last
 * record the panel wrote. The three block mappers are plain lookups that return a BlockTarget with
 * area None for numbers outside their ranges, so a caller checks the area before using the offset
 * and size.
 */
#include "core/image.h"

#include <algorithm>

namespace panlink {

namespace {

// A record counts as empty only when all four of its bytes are zero; record must stay below
// kEventRecords.
bool recordEmpty(const EventMemory& memory, std::size_t record) {
    for (std::size_t i = 0; i < kEventRecordSize; ++i) {
        if (memory.data[record * kEventRecordSize + i] != 0)
            return false;
    }
    return true;
}

}  // namespace

// Empty ranges are handled first so that a zero-count range at offset 0 cannot pull the start down
// to 0. Example: {10,4} joined with {20,2} gives start 10 and end max(14,22)=22, so {10,12}.
ImageRange ImageRange::joined(ImageRange other) const {
    if (other.empty())
        return *this;
    if (empty())
        return other;
    const std::size_t start = std::min(first, other.first);
    return {start, std::max(end(), other.end()) - start};
}

bool normaliseEvents(const EventMemory& raw, EventMemory& eventList) {
    // kEventRecords stands for "no newest record found".
    std::size_t newest = kEventRecords;
    for (std::size_t n = 0; n < kEventRecords; ++n) {
        // The newest record is the first non-empty one whose successor is empty, wrapping from 255
        // to 0. With records 0..9 filled and 10 empty, newest is 9.
        if (!recordEmpty(raw, n) && recordEmpty(raw, (n + 1) % kEventRecords)) {
            newest = n;
            break;
        }
    }
    if (newest == kEventRecords)
        return false;

    for (std::size_t i = 0; i < kEventRecords; ++i) {
        // Walks backwards from the newest record. kEventRecords is added before subtracting so the
        // unsigned value never goes below zero. With newest 9: i=0 takes ring record 9, i=9 takes
        // record 0, and i=10 takes record 255.
        const std::size_t source = (newest + kEventRecords - i) % kEventRecords;
        for (std::size_t b = 0; b < kEventRecordSize; ++b) {
            eventList.data[i * kEventRecordSize + b] = raw.data[source * kEventRecordSize + b];
            // The origins move with the data, so each list byte still names its position in the
            // device memory.
            eventList.origin[i * kEventRecordSize + b] = raw.origin[source * kEventRecordSize + b];
        }
    }
    return true;
}

BlockTarget directBlock(int number) {
    if (number >= 0 && number <= 3) {
        // Four 256-byte blocks cover the 1024-byte image. Blocks 4..7 restart at event position 0,
        // so block 5 lands at 256.
        return {BlockArea::Configuration, static_cast<std::size_t>(number) * kDirectBlockSize,
                kDirectBlockSize};
    }
    if (number >= 4 && number <= 7) {
        return {BlockArea::Events, static_cast<std::size_t>(number - 4) * kDirectBlockSize, kDirectBlockSize};
    }
    return {};
}

BlockTarget velaBlock(int number) {
    // Block 14 falls through to None. Block 15 lands at 15*32=480.
    if ((number >= 0 && number <= 13) || number == 15) {
        return {BlockArea::Configuration, static_cast<std::size_t>(number) * kVelaBlockSize, kVelaBlockSize};
    }
    if (number >= 32 && number <= 63) {
        return {BlockArea::Events, static_cast<std::size_t>(number - 32) * kVelaBlockSize, kVelaBlockSize};
    }
    if (number == 0x41 || number == 0x43 || number == 0x45 || number == 0x47) {
        // All four status blocks land at offset 0 of the status area.
        return {BlockArea::Status, 0, kVelaBlockSize};
    }
    return {};
}

BlockTarget sessionUnit(int number) {
    // 64 units of 16 bytes fill each 1024-byte area. Unit 70 lands at event position
    // (70-64)*16=96.
    if (number >= 0 && number <= 63) {
        return {BlockArea::Configuration, static_cast<std::size_t>(number) * kSessionUnitSize,
                kSessionUnitSize};
    }
    if (number >= 64 && number <= 127) {
        return {BlockArea::Events, static_cast<std::size_t>(number - 64) * kSessionUnitSize,
                kSessionUnitSize};
    }
    return {};
}

}  // namespace panlink
