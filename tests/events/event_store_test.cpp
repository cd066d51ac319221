/*
 * Tests the event history: the six-byte file record, how many entries of the panel's event memory
 * count as valid, how `storeEvents` joins a new read onto the file or starts a new run after a
 * discontinuity mark, loading and the newest-record queries, and the paths that feed the history
 * from a direct read, a merge and a memory dump. The helpers build an `EventMemory` from records
 * given newest first and read or write files oldest first, through the same encoder and decoder
 * the tests check. Each test uses a fresh `TestWorkspace`, whose trace shows the logged lines and
 * whose write gate can make a write fail.
 */
#include "events/event_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/data_file_open.h"
#include "events/event_dump.h"
#include "tests/support/test_workspace.h"
#include "tests/transfer/direct_fixture.h"

namespace panlink {
namespace {

namespace fs = std::filesystem;

// Every test record shares its first three bytes and differs only in the code byte, so two records
// differ in their bytes only when their codes differ. The position is kept apart from the bytes,
// which lets a case hold the same bytes at two positions.
StoredEvent ev(uint8_t code, uint16_t position) {
    return {{0x31, 0x2C, 0xA5, code}, position};
}
// An all-default record is the discontinuity mark that a store writes before each run it cannot
// join to the previous one.
const StoredEvent kMark{};

// A normalised `EventList` holding the given entries newest first, followed by empty records.
EventMemory listOf(const std::vector<StoredEvent>& newestFirst, uint8_t filler = 0x00) {
    // The filler goes in first, so every slot after the given entries reads as empty (0x00) or
    // erased (0xFF). Entry k fills bytes k*4 to k*4+3, and `origin` keeps the memory position of
    // each byte: an entry at position 8 gets origins 8, 9, 10 and 11.
    EventMemory list;
    list.data.fill(filler);
    for (std::size_t k = 0; k < newestFirst.size(); ++k) {
        for (std::size_t b = 0; b < 4; ++b) {
            list.data[k * 4 + b] = newestFirst[k].bytes[b];
            list.origin[k * 4 + b] = static_cast<uint16_t>(newestFirst[k].position + b);
        }
    }
    return list;
}

// The whole file is read as raw bytes and handed to the decoder, so trailing bytes shorter than a
// record go through the same rule the format test checks.
std::vector<StoredEvent> fileRecords(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeEventFile(bytes);
}

// The records are written oldest first, the order the file keeps, and any earlier content is
// replaced.
void writeRecords(const fs::path& file, const std::vector<StoredEvent>& oldestFirst) {
    const auto bytes = encodeEventFile(oldestFirst);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(EventStore, fileRecordsAreSixBytesWithALittleEndianPosition) {
    // Four event bytes, then the position low byte first: 0x03FC is stored as FC 03.
    const auto bytes = encodeEventFile(std::vector<StoredEvent>{{{1, 2, 3, 4}, 0x03FC}});
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4, 0xFC, 0x03}));
    // A piece shorter than a record at the end is not a record.
    std::vector<uint8_t> cut = bytes;
    cut.insert(cut.end(), {9, 9, 9});
    EXPECT_EQ(decodeEventFile(cut), (std::vector<StoredEvent>{{{1, 2, 3, 4}, 0x03FC}}));
}

// The empty filler ends the list in the first case and the erased filler in the second. An empty
// memory still gives one entry, because entry zero always counts.
TEST(EventStore, validEntriesEndAtTheFirstEmptyOrErasedRecordButNeverAtEntryZero) {
    EXPECT_EQ(validEventEntries(listOf({ev(1, 8), ev(2, 4), ev(3, 0)})).size(), 3u);
    EXPECT_EQ(validEventEntries(listOf({ev(1, 8), ev(2, 4)}, 0xFF)).size(), 2u);
    EXPECT_EQ(validEventEntries(listOf({}, 0x00)).size(), 1u);
    // A full ring: entry 255 is never stored.
    std::vector<StoredEvent> full;
    // 256 records fill every slot of the 1024 bytes, yet only entries 0 to 254 come back.
    for (int k = 0; k < 256; ++k)
        full.push_back(ev(static_cast<uint8_t>(k + 1), static_cast<uint16_t>(4 * k)));
    const auto entries = validEventEntries(listOf(full));
    ASSERT_EQ(entries.size(), 255u);
    EXPECT_EQ(entries.back(), full[254]);
}

// One storing scenario: the history file before the store, the panel memory read, the expected
// file afterwards, and whether the read joined the existing history.
struct StoreCase {
    const char* name;
    std::vector<StoredEvent> file;      // oldest first; empty: no file
    std::vector<StoredEvent> read;      // newest first
    std::vector<StoredEvent> expected;  // the file afterwards, oldest first
    bool joined;
};

// Here `v` is the read size minus one, and a join is only looked for among the last v + 2 file
// records. In the fourth case v = 1 and the file holds six records, so only ev(3), ev(4) and ev(5)
// count; ev(2) lies further back, so a mark and both read records are appended. In the fifth case
// ev(2) is exactly three records back, so the file is cut after it and ev(6) follows.
TEST(EventStore, storeJoinsOverlapsAndMarksGaps) {
    const StoreCase cases[] = {
        {"new file: a mark, then the records oldest first",
         {},
         {ev(3, 8), ev(2, 4), ev(1, 0)},
         {kMark, ev(1, 0), ev(2, 4), ev(3, 8)},
         false},
        {"overlap at the end: only the new records are added",
         {kMark, ev(1, 0), ev(2, 4), ev(3, 8)},
         {ev(5, 16), ev(4, 12), ev(3, 8)},
         {kMark, ev(1, 0), ev(2, 4), ev(3, 8), ev(4, 12), ev(5, 16)},
         true},
        {"the same bytes at another position do not join",
         {kMark, ev(1, 0), ev(2, 4), ev(3, 8)},
         {ev(4, 12), ev(3, 20)},
         {kMark, ev(1, 0), ev(2, 4), ev(3, 8), kMark, ev(3, 20), ev(4, 12)},
         false},
        {"the oldest new record lies further back than v + 2 records",
         {kMark, ev(1, 0), ev(2, 4), ev(3, 8), ev(4, 12), ev(5, 16)},
         {ev(6, 20), ev(2, 4)},  // v = 1: only the last three records count
         {kMark, ev(1, 0), ev(2, 4), ev(3, 8), ev(4, 12), ev(5, 16), kMark, ev(2, 4), ev(6, 20)},
         false},
        {"a match v + 2 records back cuts what followed it",
         {kMark, ev(1, 0), ev(2, 4), ev(3, 8), ev(4, 12)},
         {ev(6, 20), ev(2, 4)},
         {kMark, ev(1, 0), ev(2, 4), ev(6, 20)},
         true},
        {"the first file record never matches",
         {ev(1, 0), ev(2, 4)},
         {ev(2, 4), ev(1, 0)},
         {ev(1, 0), ev(2, 4), kMark, ev(1, 0), ev(2, 4)},
         false},
    };
    // Each case runs in its own workspace, so no file carries over from one case to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestWorkspace t;
        const fs::path file = t.ws.dataFolder / "OBIEKT.ET4";
        // An empty `file` means the case starts with no history file at all.
        if (!c.file.empty())
            writeRecords(file, c.file);
        const StoreOutcome outcome = storeEvents(t.ws, file, listOf(c.read));
        EXPECT_TRUE(outcome.written);
        EXPECT_EQ(outcome.joined, c.joined);
        EXPECT_EQ(outcome.v, static_cast<int>(c.read.size()) - 1);
        EXPECT_EQ(fileRecords(file), c.expected);
        // Both trace lines are checked: the first names the file written, the second carries the
        // outcome's `v`.
        EXPECT_TRUE(t.trace.contains("ZDARZENIA: zapis do <" + file.string() + ">"));
        EXPECT_TRUE(t.trace.contains("ZDARZENIA: zapis OK. (" + std::to_string(outcome.v) + ")"));
    }
}

TEST(EventStore, aFailedStoreLeavesTheHistoryAsItWas) {
    testing::TestWorkspace t;
    const fs::path file = t.ws.dataFolder / "OBIEKT.ET4";
    writeRecords(file, {kMark, ev(1, 0)});
    // The gate refuses the first write attempt, where nothing has been written yet, so the store
    // fails before the file is touched and the old records must survive.
    t.ws.fileWriteGate = [](std::size_t already, std::size_t) { return already == 0 ? false : true; };
    EXPECT_FALSE(storeEvents(t.ws, file, listOf({ev(2, 4), ev(1, 0)})).written);
    EXPECT_EQ(fileRecords(file), (std::vector<StoredEvent>{kMark, ev(1, 0)}));
    EXPECT_FALSE(t.trace.contains("ZDARZENIA: zapis OK."));
}

TEST(EventStore, loadGivesNewestFirstAndTheReadersAnswers) {
    testing::TestWorkspace t;
    const fs::path file = t.ws.dataFolder / "OBIEKT.ET4";
    // With no file the list is empty, the newest position is -1 and any newest value is 0.
    EXPECT_TRUE(loadEvents(t.ws, file).empty());
    EXPECT_EQ(newestEventPosition(t.ws, file), -1);
    EXPECT_EQ(newestEventValue(file, 0), 0u);

    writeRecords(file, {kMark, ev(1, 0), ev(2, 4), {{0x78, 0x56, 0x34, 0x12}, 0x2A8}});
    // The file holds four records oldest first, and the list comes back newest first: index 0 is
    // the record at 0x2A8 and index 3 is the mark.
    const auto list = loadEvents(t.ws, file);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1], ev(2, 4));
    EXPECT_TRUE(list[3].isMark());
    EXPECT_TRUE(t.trace.contains("ZDARZENIA: 4 zdarzeń z pliku"));
    EXPECT_TRUE(t.trace.contains("ZDARZENIA: odczyt OK, zdarzeń: 4"));

    EXPECT_EQ(newestEventPosition(t.ws, list), 0x2A8);
    EXPECT_TRUE(t.trace.contains("ZDARZENIA: adres z pliku: 2A8"));
    // The value reads the four bytes low byte first, so 78 56 34 12 gives 0x12345678. An index
    // past the end gives 0.
    EXPECT_EQ(newestEventValue(list, 0), 0x12345678u);
    EXPECT_EQ(newestEventValue(list, 9), 0u);
    // Straight from the file's end, the same answers.
    EXPECT_EQ(newestEventPosition(t.ws, file), 0x2A8);
    // The file form counts back from the file's end, so index 1 is ev(2, 4) and index 4 lies
    // beyond the four records.
    EXPECT_EQ(newestEventValue(file, 1), ev(2, 4).value());
    EXPECT_EQ(newestEventValue(file, 4), 0u);

    // The file used without a data file is never shown.
    const fs::path scratch = t.ws.dataFolder / "tmp.ev";
    // The copy has identical bytes, so only the file name separates it from the history: a file
    // named like this loads empty and has no newest position.
    fs::copy_file(file, scratch);
    EXPECT_TRUE(loadEvents(t.ws, scratch).empty());
    EXPECT_EQ(newestEventPosition(t.ws, scratch), -1);
}

// A direct event read from the panel model lands in the current data file's event file; a second read of
// the unchanged panel adds nothing, and a read after new events adds just those.
TEST(EventStore, directEventReadsGrowTheHistory) {
    // The fixture drives a direct transfer against a simulated panel of kind TarnV4, with the
    // event file name set so that `eventFilePath` points into the data folder.
    testing::DirectFixture f(4, kind::TarnV4);
    f.t.ws.eventFileName = "OBIEKT.ET4";
    const fs::path file = eventFilePath(f.t.ws);
    auto read = [&] {
        ASSERT_EQ(f.transfers.readEvents(), DirectTransfers::Refusal::None);
        ASSERT_TRUE(f.runToEnd());
    };
    // The first read finds no file, so it writes a mark followed by the model's five records
    // oldest first, the newest at position 16.
    read();
    const auto first = fileRecords(file);
    ASSERT_EQ(first.size(), 6u);  // the mark and the model's five records
    EXPECT_TRUE(first[0].isMark());
    EXPECT_EQ(first[5].position, 16);

    // The panel has not changed, so the second read joins on the records already stored and the
    // file stays byte for byte the same.
    read();
    EXPECT_EQ(fileRecords(file), first);

    const uint8_t fresh[4] = {0x32, 0x10, 0xA7, 20};
    // A new record written at position 20 follows the newest one at 16, so the next read appends
    // just that record.
    f.panel.events().write(20, fresh);
    read();
    const auto grown = fileRecords(file);
    ASSERT_EQ(grown.size(), 7u);
    EXPECT_EQ(grown[6], (StoredEvent{{0x32, 0x10, 0xA7, 20}, 20}));
}

TEST(EventStore, aReadThatFoundNoNewestRecordStoresNothing) {
    testing::TestWorkspace t;
    t.ws.eventFileName = "OBIEKT.ET4";
    t.ws.eventList = listOf({ev(1, 0)});
    // The false flag stands for a read that found no newest record: no history file is created,
    // but the event list view is still refreshed once.
    mergeEventRead(t.ws, false);
    EXPECT_FALSE(fs::exists(eventFilePath(t.ws)));
    EXPECT_EQ(t.ui.refreshes, std::vector<View>{View::EventList});
}

// "read ev" of the service window: the second half of a 2048-byte dump is the event memory, merged as a read
// would; a file of another size changes nothing.
TEST(EventStore, aMemoryDumpsEventsAreMergedIntoTheHistory) {
    testing::TestWorkspace t;
    t.ws.eventFileName = "OBIEKT.ET4";
    // The first half of the dump is filled with 0x77 and never read as events; the second half
    // starts zeroed, so the three records written there are followed by empty slots.
    std::vector<char> dump(kEventDumpSize, 0x77);
    std::fill(dump.begin() + 1024, dump.end(), 0);
    for (int record = 0; record < 3; ++record) {
        const StoredEvent event = ev(static_cast<uint8_t>(10 + record), static_cast<uint16_t>(record * 4));
        for (std::size_t b = 0; b < 4; ++b)
            dump[1024 + static_cast<std::size_t>(record) * 4 + b] = static_cast<char>(event.bytes[b]);
    }
    const fs::path file = t.root / "dump.bin";
    std::ofstream(file, std::ios::binary).write(dump.data(), static_cast<std::streamsize>(dump.size()));
    EXPECT_EQ(importEventDump(t.ws, file), EventDumpOutcome::Merged);
    // A new history starts with its discontinuity mark.
    EXPECT_EQ(fileRecords(eventFilePath(t.ws)),
              (std::vector<StoredEvent>{kMark, ev(10, 0), ev(11, 4), ev(12, 8)}));

    // A 2000-byte file is not a dump of the expected size, so the import reports it unreadable and
    // the history keeps its four records.
    std::ofstream(file, std::ios::binary).write(dump.data(), 2000);
    EXPECT_EQ(importEventDump(t.ws, file), EventDumpOutcome::Unreadable);
    EXPECT_EQ(fileRecords(eventFilePath(t.ws)).size(), 4u);
}

}  // namespace
}  // namespace panlink
