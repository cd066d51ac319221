// The remote table: entries, channel settings, options, deleting and compacting, and the data and name-list
// files.

#include "modules/receiver/remote_table.h"

#include <gtest/gtest.h>

#include <fstream>

#include "modules/receiver/remote_files.h"
#include "tests/support/test_workspace.h"

namespace panlink::receiver {
namespace {

// Builds a remote as if it had been read from the receiver. Byte 0 holds serial bits 24–27 in its
// low nibble with the option shifted into bits 4 and up, bytes 1–3 hold the rest of the serial
// high first, and bytes 4–5 hold the counter high first. Example: serial 0x0ABCDEF1 with option 2
// gives byte 0 = 0x0A | 0x20 = 0x2A. Serial bits above 27 are lost. Setting valid and written
// leaves the entry with nothing pending.
RemoteEntry remote(uint32_t serial, int option = 0, uint16_t counter = 1) {
    RemoteEntry e;
    const std::array<uint8_t, kEntryBytes> six{static_cast<uint8_t>((serial >> 24 & 15) | option << 4),
                                               static_cast<uint8_t>(serial >> 16),
                                               static_cast<uint8_t>(serial >> 8),
                                               static_cast<uint8_t>(serial),
                                               static_cast<uint8_t>(counter >> 8),
                                               static_cast<uint8_t>(counter)};
    e.setReceiverBytes(six);
    e.setSerial(e.serialFromBytes());
    e.setValid(true);
    e.setWritten(true);
    return e;
}

TEST(RemoteTable, anEntryKeepsItsSerialNumberNameAndOption) {
    RemoteEntry e = remote(0x0ABCDEF1, 2, 0x1234);
    EXPECT_EQ(e.serialFromBytes(), 0x0ABCDEF1u);
    EXPECT_EQ(e.serial(), 0x0ABCDEF1u);
    EXPECT_EQ(e.bytes[8], 0xF1);  // low byte first
    EXPECT_EQ(e.rollingCounter(), 0x1234);
    EXPECT_EQ(e.channelOption(), 2);
    e.setChannelOption(1);
    // Option 1 turns byte 0 from 0x2A into 0x1A. Only bits 4–5 change, so the serial nibble 0x0A
    // and the serial survive.
    EXPECT_EQ(e.bytes[0], 0x1A);
    EXPECT_EQ(e.serialFromBytes(), 0x0ABCDEF1u);

    // The name is longer than an entry holds. It is cut to 31 bytes, with the length kept in
    // bytes[14], and stored in Windows-1250 so each Polish letter takes one byte. name() converts
    // it back, which is why the expected text is 31 characters.
    e.setName("Brama wjazdowa – Łódź, garaż podziemny nr 2");
    EXPECT_EQ(e.bytes[14], 31);
    EXPECT_EQ(e.name(), "Brama wjazdowa – Łódź, garaż po");
    EXPECT_EQ(e.bytes[15 + 15], 0x96);  // the dash in Windows-1250
    // The number is right-aligned in a fixed field after the prefix. A number wider than the field
    // is not cut; it only loses the padding.
    EXPECT_EQ(defaultRemoteName(42), "Pilot nr    42");
    EXPECT_EQ(defaultRemoteName(1234567), "Pilot nr 1234567");
}

TEST(RemoteTable, channelSettingsDecodeTimesAndModes) {
    // Channels 1-4 take bytes 3, 2, 1, 0; byte 4: channel 1 BI (bit 0), channel 2 MONO (bit 3), channel 3
    // both bits (BI wins), channel 4 none (PULS).
    const std::array<uint8_t, kEntryBytes> six{200, 30, 10, 5, 0x01 | 0x08 | 0x30, 0};
    const auto channels = decodeChannels(six);
    const int seconds[] = {5, 10, 30, 200};
    const ChannelMode modes[] = {ChannelMode::Bi, ChannelMode::Mono, ChannelMode::Bi, ChannelMode::Puls};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(channels[k].seconds, seconds[k]) << k;
        EXPECT_EQ(channels[k].mode, modes[k]) << k;
    }
    std::array<uint8_t, kEntryBytes> written = six;
    // Times are clamped to a byte and go to bytes 3, 2, 1, 0 for channels 1–4. So 300 becomes 255
    // in byte 1 and −4 becomes 0 in byte 0. The mode byte 0x39 and byte 5 are left as they were.
    encodeChannelTimes({1, 2, 300, -4}, written);
    EXPECT_EQ(written, (std::array<uint8_t, kEntryBytes>{0, 255, 2, 1, 0x39, 0}));
}

TEST(RemoteTable, channelOptionsFollowTheVariant) {
    EXPECT_EQ(channelOptionNames(RadexVariant::TwoChannel),
              (std::vector<std::string_view>{" 1 i 2", "tylko 2"}));
    EXPECT_EQ(channelOptionNames(RadexVariant::FourChannel).size(), 4u);
    EXPECT_EQ(channelOptionText(RadexVariant::FourChannel, 1), " 2..4");
    EXPECT_EQ(channelOptionText(RadexVariant::FourChannel, 3), " 4");
    // An option of 2 or 3 read from a four-channel table is cut to bit 4 for a two-channel receiver.
    EXPECT_EQ(channelOptionFor(RadexVariant::TwoChannel, 2), 0);
    EXPECT_EQ(channelOptionFor(RadexVariant::TwoChannel, 3), 1);
    EXPECT_EQ(channelOptionText(RadexVariant::TwoChannel, 3), " 2");
}

TEST(RemoteTable, deletingEntryFiveOfSevenMovesSevenIntoFiveAndClearsSeven) {
    RemoteTable table;
    for (int n = 1; n <= 7; ++n)
        table[n] = remote(static_cast<uint32_t>(1000 + n));
    // Entry 0 and entries 8 and up are marked valid and written so that only the deletion can make
    // anything pending.
    for (int n = 8; n < kEntryCount; ++n) {
        table[n].setValid(true);
        table[n].setWritten(true);
    }
    table[0].setValid(true);
    table[0].setWritten(true);
    table[7].setName("Brama");

    // remove() only frees entry 5 and marks it as a deletion to write. The moving happens later,
    // in compact().
    table.remove(5);
    EXPECT_TRUE(table[5].isFree());
    EXPECT_EQ(table[5].serial(), 0u);
    EXPECT_EQ(remarkText(table[5]), "Skasowany, do zapisania");
    // compact() fills the hole with the last remote, entry 7, together with its name. That leaves
    // entry 6 untouched and entry 7 free but pending, so the receiver's old copy is overwritten.
    table.compact();

    EXPECT_EQ(table[5].serial(), 1007u);
    EXPECT_EQ(table[5].name(), "Brama");
    EXPECT_TRUE(table[5].pending());
    EXPECT_EQ(remarkText(table[5]), "Zmienione, do zapisania");
    EXPECT_EQ(table[6].serial(), 1006u);
    EXPECT_FALSE(table[6].pending());
    // The receiver's own copy of the moved remote is written empty.
    EXPECT_TRUE(table[7].isFree());
    EXPECT_TRUE(table[7].pending());
    EXPECT_EQ(table.pendingCount(), 2);
    EXPECT_EQ(table.remoteCount(), 6);
    EXPECT_EQ(table.findSerial(1007), 5);
    EXPECT_EQ(table.firstFree(), 7);
}

// Both tables start identical. Changing the option of entry 3 in file makes it the one difference
// found, so markDifferencesFrom returns 1 and the unchanged entries stay valid and written.
TEST(RemoteTable, onlyEntriesThatDifferFromTheReceiverAreMarked) {
    RemoteTable receiver;
    RemoteTable file;
    for (int n = 1; n <= 4; ++n)
        receiver[n] = file[n] = remote(static_cast<uint32_t>(500 + n));
    file[3].setChannelOption(2);
    EXPECT_EQ(file.markDifferencesFrom(receiver), 1);
    EXPECT_EQ(file.firstPending(), 3);
    EXPECT_TRUE(file[1].valid() && file[1].written());
}

TEST(RemoteFiles, aTableIsSavedAndOpenedAsValidAndWritten) {
    testing::TempDir dir;
    RemoteTable table;
    table.variant = RadexVariant::TwoChannel;
    table[1] = remote(4242);
    table[1].setName("Garaż");
    table[1].setNew(true);
    table[1].setWritten(false);
    table[1].setLowBattery(true);
    const auto path = dir.path() / "Dom.RD2";
    ASSERT_EQ(saveRemoteFile(path, table), RemoteFileStatus::Ok);
    // The file has a fixed size of 17732 bytes whatever the table holds.
    EXPECT_EQ(std::filesystem::file_size(path), 17732u);

    RemoteTable opened;
    // The new, not-written and low-battery flags are not kept in the file. Every entry of the
    // opened table comes back valid and written with those flags clear.
    ASSERT_EQ(loadRemoteFile(path, opened), RemoteFileStatus::Ok);
    EXPECT_EQ(opened.variant, RadexVariant::TwoChannel);
    EXPECT_EQ(opened[1].serial(), 4242u);
    EXPECT_EQ(opened[1].name(), "Garaż");
    for (int n : {0, 1, 2, 340}) {
        EXPECT_TRUE(opened[n].valid() && opened[n].written()) << n;
        EXPECT_FALSE(opened[n].isNew() || opened[n].lowBattery()) << n;
    }
    // The variant is taken from the extension, and the lowercase ".rd4" is still recognised. An
    // extension that is neither kind gives no variant.
    EXPECT_EQ(variantOfRemoteFile("x.rd4"), RadexVariant::FourChannel);
    EXPECT_FALSE(variantOfRemoteFile("x.ct4"));

    // A file of another size changes nothing.
    const auto torn = dir.path() / "torn.RD4";
    // A file one byte short is refused as WrongSize and leaves the previously opened table
    // unchanged.
    std::ofstream(torn, std::ios::binary) << std::string(17731, '\x01');
    EXPECT_EQ(loadRemoteFile(torn, opened), RemoteFileStatus::WrongSize);
    EXPECT_EQ(opened[1].serial(), 4242u);
    EXPECT_EQ(loadRemoteFile(dir.path() / "missing.RD4", opened), RemoteFileStatus::CannotRead);
    EXPECT_EQ(remoteFileMessage(RemoteFileStatus::WrongSize, false), "Nie odczytano danych.");
}

TEST(RemoteFiles, theNameListIsKeptInTheOrderOfTheDecimalSerialNumbers) {
    testing::TempDir dir;
    NameList names;
    // Loading a list that does not exist yet succeeds and gives an empty list.
    ASSERT_TRUE(names.load(dir.path() / "Plt.lst"));  // no list yet: an empty one
    names.set(9, "Dziewięć");
    names.set(10, "Dziesięć");
    names.set(100, "Sto");
    // Setting a serial a second time replaces its name, so the list holds three names, not four.
    names.set(10, "Furtka");
    const auto path = dir.path() / "Plt.lst";
    ASSERT_TRUE(names.save(path));
    // A torn record at the end is passed over.
    std::ofstream(path, std::ios::binary | std::ios::app) << "\x05\x06";

    NameList again;
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(again.size(), 3u);
    EXPECT_EQ(again.nameFor(10), "Furtka");
    // A serial with no name falls back to the default remote name.
    EXPECT_EQ(again.nameFor(11), "Pilot nr    11");
    std::ifstream file(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // "10" < "100" < "9"
    EXPECT_EQ(static_cast<uint8_t>(bytes[8]), 10);
    EXPECT_EQ(static_cast<uint8_t>(bytes[52 + 8]), 100);
    EXPECT_EQ(static_cast<uint8_t>(bytes[104 + 8]), 9);
}

}  // namespace
}  // namespace panlink::receiver
