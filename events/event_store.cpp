#include "events/event_store.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "core/ascii_case.h"
#include "core/data_file_open.h"
#include "core/file_replace.h"
#include "core/workspace.h"

namespace panlink {

namespace fs = std::filesystem;

namespace {

bool entryEmpty(const EventMemory& list, std::size_t entry) {
    const auto* bytes = &list.data[entry * kEventRecordSize];
    const bool zeros = bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0;
    const bool ones = bytes[0] == 0xFF && bytes[1] == 0xFF && bytes[2] == 0xFF && bytes[3] == 0xFF;
    return zeros || ones;
}

StoredEvent entryAt(const EventMemory& list, std::size_t entry) {
    StoredEvent event;
    for (std::size_t b = 0; b < 4; ++b)
        event.bytes[b] = list.data[entry * kEventRecordSize + b];
    event.position = list.origin[entry * kEventRecordSize];
    return event;
}

// Reads a whole file. nullopt-like: false when the file exists but cannot be read.
bool readWholeFile(const fs::path& file, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::error_code ec;
    if (!fs::exists(file, ec))
        return !ec;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return false;
    return true;
}

std::string hexPosition(int position) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    unsigned value = static_cast<unsigned>(position);
    do {
        text.insert(text.begin(), kDigits[value & 0x0Fu]);
        value >>= 4;
    } while (value != 0);
    return text;
}

}  // namespace

std::vector<uint8_t> encodeEventFile(std::span<const StoredEvent> oldestFirst) {
    std::vector<uint8_t> bytes;
    bytes.reserve(oldestFirst.size() * kStoredEventSize);
    for (const StoredEvent& e : oldestFirst) {
        bytes.insert(bytes.end(), e.bytes.begin(), e.bytes.end());
        bytes.push_back(static_cast<uint8_t>(e.position & 0xFF));
        bytes.push_back(static_cast<uint8_t>(e.position >> 8));
    }
    return bytes;
}

std::vector<StoredEvent> decodeEventFile(std::span<const uint8_t> bytes) {
    const std::size_t count = bytes.size() / kStoredEventSize;
    std::vector<StoredEvent> events(count);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* r = bytes.data() + i * kStoredEventSize;
        events[i].bytes = {r[0], r[1], r[2], r[3]};
        events[i].position = static_cast<uint16_t>(r[4] | (r[5] << 8));
    }
    return events;
}

std::vector<StoredEvent> validEventEntries(const EventMemory& eventList) {
    std::size_t v = kEventRecords - 2;
    for (std::size_t k = 1; k <= kEventRecords - 2; ++k) {
        if (entryEmpty(eventList, k)) {
            v = k - 1;
            break;
        }
    }
    std::vector<StoredEvent> entries;
    entries.reserve(v + 1);
    for (std::size_t k = 0; k <= v; ++k)
        entries.push_back(entryAt(eventList, k));
    return entries;
}

StoreOutcome storeEvents(Workspace& ws, const fs::path& file, const EventMemory& eventList) {
    StoreOutcome outcome;
    const std::vector<StoredEvent> fresh = validEventEntries(eventList);
    const std::size_t v = fresh.size() - 1;
    outcome.v = static_cast<int>(v);

    // The stored history is kept as bytes: only its last few records are looked at.
    std::vector<uint8_t> bytes;
    if (!readWholeFile(file, bytes))
        return outcome;
    ws.trace("ZDARZENIA: zapis do <" + file.string() + ">");
    const std::size_t n = bytes.size() / kStoredEventSize;
    bytes.resize(n * kStoredEventSize);

    // The oldest new entry, when the panel still held it at the last read, is one of the last records of
    // the file: the read repeats it and everything after it, so the file is cut before it.
    const std::vector<uint8_t> oldest = encodeEventFile(std::span<const StoredEvent>(&fresh[v], 1));
    const std::size_t window = std::min(n, v + 2);
    for (std::size_t i = n; i > n - window; --i) {
        const std::size_t at = i - 1;
        if (at == 0)
            break;
        if (std::equal(oldest.begin(), oldest.end(),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at * kStoredEventSize))) {
            bytes.resize(at * kStoredEventSize);
            outcome.joined = true;
            break;
        }
    }
    std::vector<StoredEvent> added;
    added.reserve(v + 2);
    if (!outcome.joined)
        added.push_back(StoredEvent{});
    for (std::size_t k = v + 1; k > 0; --k)
        added.push_back(fresh[k - 1]);
    const std::vector<uint8_t> tail = encodeEventFile(added);
    bytes.insert(bytes.end(), tail.begin(), tail.end());

    if (replaceFile(file, bytes, BackupRule::NoBackup, ws.fileWriteGate) != ReplaceOutcome::Ok)
        return outcome;
    outcome.written = true;
    ws.trace("ZDARZENIA: zapis OK. (" + std::to_string(v) + ")");
    return outcome;
}

bool isScratchEventFile(const fs::path& file) {
    return equalsIgnoringCase(pathText(file.filename()), "tmp.ev");
}

std::vector<StoredEvent> loadEvents(Workspace& ws, const fs::path& file) {
    std::vector<StoredEvent> events;
    if (isScratchEventFile(file))
        return events;
    std::error_code ec;
    if (!fs::exists(file, ec))
        return events;
    ws.trace("ZDARZENIA: odczyt z <" + file.string() + ">");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return events;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return events;
    const std::size_t count = static_cast<std::size_t>(size) / kStoredEventSize;
    ws.trace("ZDARZENIA: " + std::to_string(count) + " zdarzeń z pliku");

    // The file is read from its end in pieces, so the list fills newest first with no second copy of it.
    constexpr std::size_t kPiece = 16384;
    std::vector<uint8_t> piece(kPiece * kStoredEventSize);
    events.reserve(count);
    std::size_t remaining = count;
    while (remaining > 0) {
        const std::size_t n = std::min(remaining, kPiece);
        remaining -= n;
        in.seekg(static_cast<std::streamoff>(remaining * kStoredEventSize), std::ios::beg);
        if (!in.read(reinterpret_cast<char*>(piece.data()),
                     static_cast<std::streamsize>(n * kStoredEventSize))) {
            // An unreadable file shows an empty list rather than a part of one.
            events.clear();
            return events;
        }
        for (std::size_t i = n; i-- > 0;) {
            const uint8_t* r = piece.data() + i * kStoredEventSize;
            events.push_back({{r[0], r[1], r[2], r[3]}, static_cast<uint16_t>(r[4] | (r[5] << 8))});
        }
    }
    ws.trace("ZDARZENIA: odczyt OK, zdarzeń: " + std::to_string(events.size()));
    return events;
}

int newestEventPosition(Workspace& ws, std::span<const StoredEvent> newestFirst) {
    if (newestFirst.empty())
        return -1;
    const int position = newestFirst.front().position;
    ws.trace("ZDARZENIA: adres z pliku: " + hexPosition(position));
    // A position outside the ring or between records (a damaged file) would be asked for as a unit or block
    // of the configuration: the history is then joined as if the file were new.
    if (position >= static_cast<int>(kEventBytes) || position % static_cast<int>(kEventRecordSize) != 0) {
        ws.trace("ZDARZENIA: adres poza pamięcią zdarzeń, odczyt całej pamięci");
        return -1;
    }
    return position;
}

uint32_t newestEventValue(std::span<const StoredEvent> newestFirst, std::size_t k) {
    return k < newestFirst.size() ? newestFirst[k].value() : 0;
}

namespace {

// The last k + 1 records of an event file, newest first, read from its end only.
std::vector<StoredEvent> fileTail(const fs::path& file, std::size_t count) {
    std::vector<StoredEvent> tail;
    if (isScratchEventFile(file))
        return tail;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return tail;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return tail;
    const std::size_t records = static_cast<std::size_t>(size) / kStoredEventSize;
    const std::size_t take = std::min(records, count);
    std::vector<uint8_t> bytes(take * kStoredEventSize);
    in.seekg(static_cast<std::streamoff>((records - take) * kStoredEventSize), std::ios::beg);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return tail;
    tail = decodeEventFile(bytes);
    std::reverse(tail.begin(), tail.end());
    return tail;
}

}  // namespace

int newestEventPosition(Workspace& ws, const fs::path& file) {
    const std::vector<StoredEvent> tail = fileTail(file, 1);
    return newestEventPosition(ws, tail);
}

uint32_t newestEventValue(const fs::path& file, std::size_t k) {
    const std::vector<StoredEvent> tail = fileTail(file, k + 1);
    return newestEventValue(tail, k);
}

StoreOutcome mergeEventRead(Workspace& ws, bool newestFound) {
    StoreOutcome outcome;
    // With no newest record the read brought nothing and `EventList` still holds the previous read, which
    // must not be stored a second time.
    if (newestFound)
        outcome = storeEvents(ws, eventFilePath(ws), ws.eventList);
    ws.ui().refresh(View::EventList);
    return outcome;
}

}  // namespace panlink
