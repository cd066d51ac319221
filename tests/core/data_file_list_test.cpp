/*
 * Tests how data files become list entries and how the list is rebuilt. An entry is written as one
 * text: a two-hex-digit kind, two 8-byte password fields of 16 hex digits each, then the file
 * name, and fromText reads that text back. rebuildDataFileList fills ws.dataFileList from the data
 * folder with the files that open under the program password or a default password. The rebuild
 * reuses an entry unless the file's stamp shows a change, so the tests rewrite files behind its
 * back and reset modification times. Re-coding and the call-in heading are checked here too.
 */
#include "core/data_file_list.h"

#include <gtest/gtest.h>

#include "core/data_file.h"
#include "core/recode.h"
#include "core/workspace.h"
#include "tests/core/data_file_fixtures.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

namespace fs = std::filesystem;
namespace rl = record_layout;

// An image whose byte i is i (mod 256) behind the tag, so that every field shows where it was taken from.
std::unique_ptr<DataFileRecord> taggedRecord(std::string_view tag, std::string_view moduleTag = {}) {
    // The fill runs first, and the tag then overwrites the leading bytes; with VER.04, bytes 0..5
    // hold the tag and byte 216 holds 0xD8.
    auto record = std::make_unique<DataFileRecord>();
    for (std::size_t i = 0; i < kImageSize; ++i)
        record->at(rl::kWorkImage + i) = static_cast<uint8_t>(i);
    for (std::size_t i = 0; i < tag.size(); ++i)
        record->at(rl::kWorkImage + i) = static_cast<uint8_t>(tag[i]);
    // With all six tag bytes zero, this module tag picks the family, as the RBZ and GSM cases
    // show.
    writeShortString(*record, rl::kModuleTag, rl::kModuleTagSize, moduleTag);
    return record;
}

TEST(DataFileList, entriesTakeFixedPasswordFieldsPerFamily) {
    struct Case {
        std::string tag;
        std::string moduleTag;
        std::string expected;
    };
    // Split into two literals because "\00" would be read as one octal escape; the result is six
    // bytes with a NUL as the fifth.
    const std::string velaTag(
        "Velv\0"
        "0",
        6);
    // Six NULs give no version tag, so only the module tag can choose the family.
    const std::string noTag(6, '\0');
    // Each expected text is the kind, then 16 hex digits of panel password, 16 of computer
    // password, then the name F. Since image byte i holds i mod 256, each password byte shows its
    // source offset: VER.04 takes the panel password from offsets 0xD8..0xDF mod 256 and the
    // computer password from 0xDB..0xE2, and RBZ1.01 gives kind E1, that is 225.
    const Case cases[] = {
        {"VER.04", "", "04D8D9DADBDCDDDEDFDBDCDDDEDFE0E1E2F"},
        {"VER.66", "", "6678797A7B7C7D7E7F7B7C7D7E7F808182F"},
        {velaTag, "", "5098999A9B9C9D9E9F9091929394959697F"},
        {noTag, "RBZ1.01", "E1E0E1E2E3E4E5E6E7E0E1E2E3E4E5E6E7F"},
    };
    for (const Case& c : cases) {
        const auto record = taggedRecord(c.tag, c.moduleTag);
        // F is the file name that goes after the hex fields.
        const auto entry = dataFileListEntry(*record, "F");
        ASSERT_TRUE(entry.has_value()) << c.tag;
        EXPECT_EQ(entry->text(), c.expected) << c.tag;
        // Compares optionals: fromText must give an engaged value equal to the built entry in
        // kind, both passwords and name.
        EXPECT_EQ(DataFileListEntry::fromText(c.expected), entry) << "the stored form reads back";
    }
    EXPECT_FALSE(dataFileListEntry(*taggedRecord(std::string(6, '\0'), "GSM1.2"), "F").has_value())
        << "the GSM module has no password fields";
    // Neither VER.x4, which has a non-digit, nor VER.99 gives an entry.
    EXPECT_FALSE(dataFileListEntry(*taggedRecord("VER.x4"), "F").has_value());
    EXPECT_FALSE(dataFileListEntry(*taggedRecord("VER.99"), "F").has_value());

    // A0..A7 is the panel password as text and 10..17 the computer password as bytes, so byte 7 is
    // 0x17.
    const auto fields = DataFileListEntry::fromText("04A0157E53EA289B9A1011121314151617DOM.CT4");
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->kind, kind::TarnV4);
    EXPECT_EQ(fields->panelPasswordText(), "A0157E53EA289B9A");
    EXPECT_EQ(fields->computerPassword[7], 0x17);
    EXPECT_EQ(fields->fileName, "DOM.CT4");
    // The first text has no name, the second has a non-hex G in the computer password, and the
    // third is one digit short, so its fields run out.
    for (const char* broken :
         {"04A0157E53EA289B9A1011121314151617", "04A0157E53EA289B9A101112131415161GDOM.CT4",
          "4A0157E53EA289B9A1011121314151617"})
        EXPECT_FALSE(DataFileListEntry::fromText(broken).has_value()) << broken;
}

TEST(DataFileList, listsTheDataFilesThatOpenWithTheProgramPassword) {
    testing::TestWorkspace t;
    Workspace& ws = t.ws;
    // The same record goes under several names and passwords, so only the name and the password
    // decide what is listed.
    const auto tarn = taggedRecord("VER.04");
    testing::writeRecordFile(ws.dataFolder / "B.CT4", *tarn, ws.programPassword);
    // This file is packed with the second default password yet is listed, so the rebuild also
    // tries the defaults. VER.64 gives kind 64 with the same password offsets as VER.66.
    testing::writeRecordFile(ws.dataFolder / "a.cm4", *taggedRecord("VER.64"),
                             ws.secrets.defaultFilePasswords[1]);
    // A foreign password keeps this file out of the list.
    testing::writeRecordFile(ws.dataFolder / "C.CT4", *tarn, "obce hasło");
    // Both this backup and the .wzr file below open with the program password, yet neither is
    // listed.
    testing::writeRecordFile(ws.dataFolder / "D.CT4.BAK", *tarn, ws.programPassword);
    testing::writeRecordFile(ws.dataFolder / "E.wzr", *tarn, ws.programPassword);
    // This file opens, but GSM has no password fields, so it gives no entry.
    testing::writeRecordFile(ws.dataFolder / "F.CF4", *taggedRecord(std::string(6, '\0'), "GSM1.2"),
                             ws.programPassword);
    // A directory with a data-file name must be skipped, not opened.
    fs::create_directory(ws.dataFolder / "G.CT4");
    // The rebuild must replace the list, not add to it, so this stale entry must go.
    ws.dataFileList = {DataFileListEntry{kind::TarnV4, {}, {}, "stale"}};

    rebuildDataFileList(ws);
    std::vector<std::string> texts;
    for (const DataFileListEntry& entry : ws.dataFileList)
        texts.push_back(entry.text());
    EXPECT_EQ(texts, (std::vector<std::string>{"04D8D9DADBDCDDDEDFDBDCDDDEDFE0E1E2B.CT4",
                                               "6478797A7B7C7D7E7F7B7C7D7E7F808182a.cm4"}));
    EXPECT_TRUE(ws.pendingError().empty()) << "files that do not open are left out without a word";

    // Appending a subfolder that does not exist leaves the data folder path pointing nowhere.
    ws.dataFolder /= "brak";
    rebuildDataFileList(ws);
    EXPECT_TRUE(ws.dataFileList.empty()) << "a missing data folder gives an empty list";
}

TEST(Recode, repacksEveryPackedLayoutThatOpensWithTheOldPasswordOrTheFirstDefault) {
    testing::TestWorkspace t;
    Workspace& ws = t.ws;
    const auto record = testing::sampleRecord(kind::TarnV4);
    // There are five files: old password, first default, foreign password, a 9730-byte older
    // layout under the old password, and 100 unpacked bytes. The first, second and fourth are
    // re-coded, and all five are counted.
    testing::writeRecordFile(ws.dataFolder / "A.CT4", *record, "stare");
    testing::writeRecordFile(ws.dataFolder / "B.CT4", *record, ws.secrets.defaultFilePasswords[0]);
    testing::writeRecordFile(ws.dataFolder / "C.CT4", *record, "obce");
    testing::writeBytes(ws.dataFolder / "D.CT3", testing::packed(std::vector<uint8_t>(9730, 5), "stare"));
    testing::writeBytes(ws.dataFolder / "E.CT4", std::vector<uint8_t>(100, 1));
    // The foreign file is read now to show later that not one byte of it changed.
    const auto untouched = testing::readBytes(ws.dataFolder / "C.CT4");

    const RecodeResult result = recodeDataFiles(ws, "stare", "nowe!");
    EXPECT_EQ(result.rewritten, 3u);
    EXPECT_EQ(result.files, 5u);
    EXPECT_TRUE(t.trace.contains("Re-code: 3/5"));

    for (const char* name : {"A.CT4", "B.CT4", "D.CT3"}) {
        auto read = std::make_unique<DataFileRecord>();
        // A quiet read makes a failure show only as false, with no pending message.
        EXPECT_TRUE(readDataFile(ws, ws.dataFolder / name, "nowe!", ReadMode::Quiet, *read)) << name;
    }
    EXPECT_EQ(testing::readBytes(ws.dataFolder / "C.CT4"), untouched);
    EXPECT_FALSE(fs::exists(ws.dataFolder / "A.CT4.BAK"))
        << "a re-coded file keeps no copy under the old password";
}

}  // namespace
}  // namespace panlink

namespace panlink {
namespace {

// The rebuild after a save opens only the changed files; a changed password or a removed file is noticed.
TEST(DataFileList, aRebuildNoticesChangedRemovedAndReKeyedFiles) {
    testing::TestWorkspace t;
    Workspace& ws = t.ws;
    // All rights are set, since writeDataFile needs the save right.
    ws.userRights = 0xFFFF;
    testing::writeRecordFile(ws.dataFolder / "A.CT4", *taggedRecord("VER.04"), ws.programPassword);
    testing::writeRecordFile(ws.dataFolder / "B.CT5", *taggedRecord("VER.05"), ws.programPassword);
    rebuildDataFileList(ws);
    ASSERT_EQ(ws.dataFileList.size(), 2u);

    // A save within the file system's clock tick keeps the modification time: the list still sees it.
    const auto before = fs::last_write_time(ws.dataFolder / "A.CT4");
    auto changed = taggedRecord("VER.06");
    ASSERT_EQ(writeDataFile(ws, ws.dataFolder / "A.CT4", *changed, ws.programPassword), WriteStatus::Ok);
    fs::last_write_time(ws.dataFolder / "A.CT4", before);
    // B.CT5 is removed outright, so its entry must drop out.
    fs::remove(ws.dataFolder / "B.CT5");
    rebuildDataFileList(ws);
    ASSERT_EQ(ws.dataFileList.size(), 1u);
    EXPECT_EQ(ws.dataFileList[0].kind, kind::TarnV6) << ws.dataFileList[0].text();

    // The files stay the same but the password changes; cached entries must not be reused, because
    // the files no longer open.
    ws.programPassword = "inne hasło";
    rebuildDataFileList(ws);
    EXPECT_TRUE(ws.dataFileList.empty()) << "the files no longer open with the program password";
}

// Another program may rewrite a data file within one tick of its modification time and leave the time as it
// was (FAT sticks tick in two seconds): the list still notices, by the change time and the file's identity,
// whether the file was rewritten in place or replaced by a rename. A file modified within the last tick is
// never taken from the cache, since even those may not tell.
TEST(DataFileList, aFileRewrittenByAnotherProgramWithinOneTickIsNoticed) {
    enum class Rewrite { InPlace, ByRename };
    for (const Rewrite rewrite : {Rewrite::InPlace, Rewrite::ByRename}) {
        SCOPED_TRACE(static_cast<int>(rewrite));
        testing::TestWorkspace t;
        Workspace& ws = t.ws;
        const fs::path file = ws.dataFolder / "A.CT4";
        testing::writeRecordFile(file, *taggedRecord("VER.04"), ws.programPassword);
        // Setting the time an hour back makes the file count as settled, so its entry may come
        // from the cache on the next rebuild.
        const auto anHourAgo = fs::last_write_time(file) - std::chrono::hours(1);
        fs::last_write_time(file, anHourAgo);
        rebuildDataFileList(ws);
        ASSERT_EQ(ws.dataFileList.size(), 1u);
        ASSERT_EQ(ws.dataFileList[0].kind, 0x04);

        // In the rename case the new content is written to A.tmp, which then replaces A.CT4.
        const fs::path written = rewrite == Rewrite::InPlace ? file : ws.dataFolder / "A.tmp";
        testing::writeRecordFile(written, *taggedRecord("VER.06"), ws.programPassword);
        if (rewrite == Rewrite::ByRename)
            fs::rename(written, file);
        // Both ways end with the earlier modification time, so only the stamp's other fields can
        // show the change.
        fs::last_write_time(file, anHourAgo);
        rebuildDataFileList(ws);
        ASSERT_EQ(ws.dataFileList.size(), 1u);
        EXPECT_EQ(ws.dataFileList[0].kind, 0x06) << ws.dataFileList[0].text();
    }

    testing::TestWorkspace t;
    const fs::path file = t.ws.dataFolder / "B.CT4";
    testing::writeRecordFile(file, *taggedRecord("VER.04"), t.ws.programPassword);
    // fileStamp gives an empty value for a missing file, so this checks the stamp exists before
    // its fields are read.
    ASSERT_TRUE(fileStamp(file));
    EXPECT_FALSE(fileStamp(file)->settled) << "modified within the last tick";
    // Three seconds back clears the two-second tick, so the stamp now counts as settled.
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::seconds(3));
    EXPECT_TRUE(fileStamp(file)->settled);
    // A file written by writeRecordFile has rl::kSize bytes.
    EXPECT_EQ(fileStamp(file)->size, rl::kSize);
    EXPECT_FALSE(fileStamp(t.ws.dataFolder / "missing.CT4"));
}

// The file choice window of a call-in: a radio base (kind 225) is a device, anything else a panel, and the
// files are listed without their extension.
TEST(DataFileList, theFileChoiceHeadingAndNamesOfACallIn) {
    testing::TestWorkspace t;
    EXPECT_EQ(fileChoiceHeading(t.ws, 225), "Odebrano zgłoszenie urządzenia");
    EXPECT_EQ(fileChoiceHeading(t.ws, 0x06), "Odebrano zgłoszenie centrali:");
    DataFileListEntry entry;
    // Only the last extension is dropped: Sklep.v2.CT6 shows as Sklep.v2, and a name without a dot
    // is shown whole.
    entry.fileName = "Sklep.v2.CT6";
    EXPECT_EQ(entry.shownName(), "Sklep.v2");
    entry.fileName = "bez";
    EXPECT_EQ(entry.shownName(), "bez");
}

}  // namespace
}  // namespace panlink
