/*
 * Tests saving, opening and Save As of data files through the workspace. writeDataFile replaces a
 * file without leaving a temporary behind and keeps the previous file as a .BAK. ws.fileWriteGate
 * makes writes fail after a chosen number of bytes, and ws.userRights decides whether anything may
 * be written. Opening sets the current and event file names, the device kind and the version
 * fields from the record. hasUnsavedChanges and askToSaveChanges compare the workspace with the
 * saved file. The fixture grants all rights, and holds reopens a file with the program password to
 * compare it.
 */
#include <gtest/gtest.h>

#include "core/data_file.h"
#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/file_replace.h"
#include "core/workspace.h"
#include "tests/core/data_file_fixtures.h"
#include "tests/support/test_workspace.h"
#include "users/user_table.h"

namespace panlink {
namespace {

namespace fs = std::filesystem;
namespace rl = record_layout;

class DataFileSave : public ::testing::Test {
protected:
    // Every right is granted, so each test withdraws only the rights it needs to.
    DataFileSave() { ws.userRights = users::right::kAll; }

    fs::path file(std::string_view name) { return ws.dataFolder / name; }

    // Whether the file at the path opens with the program password and holds the record.
    bool holds(const fs::path& path, const DataFileRecord& expected) {
        auto record = std::make_unique<DataFileRecord>();
        // Bytes 0..3 are left out of the comparison.
        return readDataFile(ws, path, ws.programPassword, ReadMode::Quiet, *record) &&
               std::ranges::equal(record->all().subspan(4), expected.all().subspan(4));
    }

    std::vector<fs::path> folderContents() {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(ws.dataFolder))
            names.push_back(entry.path().filename());
        // Sorted, so the expected lists need no order of their own.
        std::ranges::sort(names);
        return names;
    }

    testing::TestWorkspace t;
    Workspace& ws = t.ws;
};

TEST_F(DataFileSave, openingTheBackupMakesTheNormalNameCurrentAndSavingRestoresIt) {
    const auto older = testing::sampleRecord(kind::TarnV4, 1);
    const auto newer = testing::sampleRecord(kind::TarnV4, 2);
    testing::writeRecordFile(file("DOM.CT4"), *newer, ws.programPassword);
    testing::writeRecordFile(file("DOM.CT4.BAK"), *older, ws.programPassword);

    // Opening the backup loads its content under the normal name, so the save below writes
    // DOM.CT4, not DOM.CT4.BAK.
    ASSERT_TRUE(openDataFile(ws, file("DOM.CT4.BAK")));
    EXPECT_EQ(ws.currentFileName, "DOM.CT4");
    EXPECT_EQ(ws.eventFileName, "DOM.ET4");
    // Work image byte 100 is byte kWorkImage + 100 of the older record.
    EXPECT_EQ(ws.workImage.at(100), older->at(rl::kWorkImage + 100));

    ASSERT_EQ(saveDataFile(ws), WriteStatus::Ok);
    EXPECT_TRUE(holds(file("DOM.CT4"), *older)) << "the backup's content is saved under the normal name";
    EXPECT_TRUE(holds(file("DOM.CT4.BAK"), *newer)) << "the previous file became the new backup";
    EXPECT_EQ(folderContents(), (std::vector<fs::path>{"DOM.CT4", "DOM.CT4.BAK"}))
        << "no temporary file left";
    ASSERT_EQ(ws.dataFileList.size(), 1u) << "the list is rebuilt after the save";
    EXPECT_TRUE(ws.dataFileList[0].fileName == "DOM.CT4");
}

TEST_F(DataFileSave, writingWithoutTheSaveRightWritesNothing) {
    ws.userRights = users::right::kAll & ~users::right::kSave;
    const auto record = testing::sampleRecord(kind::TarnV4);
    // The write is refused before any file is touched, so the folder stays empty.
    EXPECT_EQ(writeDataFile(ws, file("X.CT4"), *record, ws.programPassword), WriteStatus::NoSaveRight);
    EXPECT_TRUE(folderContents().empty());
}

// A program password too short to pack with is refused by the packing routine, and the user is told so in a
// box: a trace line alone would leave a save that silently did nothing.
TEST_F(DataFileSave, aProgramPasswordTooShortToPackWithIsReportedInABox) {
    const auto record = testing::sampleRecord(kind::TarnV4);
    // The password has one character, and the box shows the packing routine's own message text.
    EXPECT_EQ(writeDataFile(ws, file("X.CT4"), *record, "7"), WriteStatus::PasswordTooShort);
    EXPECT_TRUE(folderContents().empty());
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_EQ(t.ui.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(t.ui.shown[0].text, "CRCpack call error: Password length is not greater then 2 !");
}

// A full disk or a crash part way through a save leaves the old file readable and the backup as it was.
TEST_F(DataFileSave, aWriteThatFailsPartWayLeavesTheOldFileAndBackup) {
    const auto previous = testing::sampleRecord(kind::TarnV4, 1);
    const auto current = testing::sampleRecord(kind::TarnV4, 2);
    const auto changed = testing::sampleRecord(kind::TarnV4, 3);
    testing::writeRecordFile(file("DOM.CT4"), *current, ws.programPassword);
    testing::writeRecordFile(file("DOM.CT4.BAK"), *previous, ws.programPassword);

    // The write fails before the first byte, after 4096 bytes and after 8192 bytes. The gate
    // receives the bytes written so far and returns whether to go on; with failAt 0 it refuses at
    // once.
    for (const std::size_t failAt : {std::size_t{0}, std::size_t{4096}, std::size_t{8192}}) {
        ws.fileWriteGate = [failAt](std::size_t written, std::size_t) { return written < failAt; };
        EXPECT_EQ(writeDataFile(ws, file("DOM.CT4"), *changed, ws.programPassword), WriteStatus::WriteFailed)
            << failAt;
        EXPECT_TRUE(holds(file("DOM.CT4"), *current)) << failAt;
        EXPECT_TRUE(holds(file("DOM.CT4.BAK"), *previous)) << failAt;
        // No temporary file is left after any of the failures.
        EXPECT_EQ(folderContents(), (std::vector<fs::path>{"DOM.CT4", "DOM.CT4.BAK"})) << failAt;
    }
    EXPECT_TRUE(t.trace.contains("Data file not written")) << "the failure is traced, not shown";
    EXPECT_TRUE(t.ui.shown.empty());
    EXPECT_TRUE(ws.pendingError().empty());

    ws.fileWriteGate = {};
    // With the gate cleared the same write succeeds, and the previous DOM.CT4 becomes the backup.
    EXPECT_EQ(writeDataFile(ws, file("DOM.CT4"), *changed, ws.programPassword), WriteStatus::Ok);
    EXPECT_TRUE(holds(file("DOM.CT4"), *changed));
    EXPECT_TRUE(holds(file("DOM.CT4.BAK"), *current));
}

// A crash leaves at worst a hidden temporary file beside the old one: the data file itself is whole, and a
// later save goes through.
TEST_F(DataFileSave, aLeftoverTemporaryFromACrashChangesNothing) {
    const auto current = testing::sampleRecord(kind::TarnV4, 2);
    testing::writeRecordFile(file("DOM.CT4"), *current, ws.programPassword);
    // The name follows the hidden temporary pattern; its 5000 bytes of 0xEE do not open as a data
    // file.
    testing::writeBytes(file(".DOM.CT4.0.tmp"), std::vector<uint8_t>(5000, 0xEE));

    EXPECT_TRUE(holds(file("DOM.CT4"), *current));
    rebuildDataFileList(ws);
    EXPECT_EQ(ws.dataFileList.size(), 1u) << "the temporary file is no data file";
    const auto changed = testing::sampleRecord(kind::TarnV4, 3);
    // The save succeeds with the leftover file still in place.
    EXPECT_EQ(writeDataFile(ws, file("DOM.CT4"), *changed, ws.programPassword), WriteStatus::Ok);
    EXPECT_TRUE(holds(file("DOM.CT4"), *changed));
}

TEST_F(DataFileSave, aMissingFolderIsReportedAsAValue) {
    const auto record = testing::sampleRecord(kind::TarnV4);
    // The subfolder does not exist, so nothing can be created there.
    EXPECT_EQ(writeDataFile(ws, ws.dataFolder / "brak" / "X.CT4", *record, ws.programPassword),
              WriteStatus::CannotCreate);
    // replaceFile reports the same case through its own outcome type.
    EXPECT_EQ(replaceFile(ws.dataFolder / "brak" / "X", std::vector<uint8_t>{1}, BackupRule::NoBackup),
              ReplaceOutcome::CannotCreate);
}

// A "Zapisz jako..." that fails does not make the data count as saved, in the data
// folder or elsewhere; one that succeeds takes the new name.
TEST_F(DataFileSave, aFailedSaveAsKeepsTheDataUnsavedUnderItsOldName) {
    // The kind is TarnV4 and there is no current file; the .CT4 extension comes from the kind, as
    // NOWY.CT4 shows below.
    ws.deviceKind = kind::TarnV4;
    ws.currentFileName.clear();
    // The gate refuses every write.
    ws.fileWriteGate = [](std::size_t, std::size_t) { return false; };
    SaveAsResult result = saveDataFileAs(ws, file("NOWY"));
    EXPECT_EQ(result.status, WriteStatus::WriteFailed);
    EXPECT_EQ(ws.currentFileName, "");
    // A folder that does not exist also fails; the test only requires a status other than Ok.
    result = saveDataFileAs(ws, ws.dataFolder / "brak" / "NOWY");
    EXPECT_NE(result.status, WriteStatus::Ok);
    EXPECT_EQ(ws.currentFileName, "");
    // Neither failure leaves the target file behind.
    EXPECT_FALSE(fs::exists(file("NOWY.CT4")));

    ws.fileWriteGate = {};
    result = saveDataFileAs(ws, file("NOWY"));
    EXPECT_EQ(result.status, WriteStatus::Ok);
    EXPECT_EQ(ws.currentFileName, "NOWY.CT4");
    // After a good Save As, a failed one keeps both the new data file name and the new event file
    // name.
    ws.fileWriteGate = [](std::size_t, std::size_t) { return false; };
    EXPECT_NE(saveDataFileAs(ws, file("INNY")).status, WriteStatus::Ok);
    EXPECT_EQ(ws.currentFileName, "NOWY.CT4");
    EXPECT_EQ(ws.eventFileName, "NOWY.ET4");
}

TEST_F(DataFileSave, unsavedChangesTestSeesImageByte1000OfTarn6) {
    testing::writeRecordFile(file("T6.CT6"), *testing::sampleRecord(kind::TarnV6), ws.programPassword);
    ASSERT_TRUE(openDataFile(ws, file("T6.CT6")));
    EXPECT_FALSE(hasUnsavedChanges(ws));
    // With nothing changed, no question is asked and Yes is returned.
    EXPECT_EQ(askToSaveChanges(ws), Answer::Yes);
    EXPECT_TRUE(t.ui.questions.empty()) << "no change: no question";

    // Flips one bit of image byte 1000.
    ws.workImage.at(1000) ^= 0x01;
    EXPECT_TRUE(hasUnsavedChanges(ws));
    t.ui.answers = {Answer::Cancel};
    EXPECT_EQ(askToSaveChanges(ws), Answer::Cancel);
    ASSERT_EQ(t.ui.questions.size(), 1u);
    EXPECT_EQ(t.ui.questions[0].text, "Zapisać zmiany do pliku \"T6.CT6\"?");
    EXPECT_EQ(t.ui.questions[0].buttons, Buttons::YesNoCancel);
    // The question comes with the TrTr sound.
    EXPECT_EQ(t.ui.sounds.back(), Sound::TrTr);

    t.ui.answers = {Answer::Yes};
    // Yes saves the file, then returns Yes.
    EXPECT_EQ(askToSaveChanges(ws), Answer::Yes);
    EXPECT_FALSE(hasUnsavedChanges(ws)) << "Yes saved the change";
}

// Without the save right there is no "Zapisać zmiany" whose "Tak" could not save; the
// user is told the changes go and may stay. A save that fails keeps the caller where it is.
TEST_F(DataFileSave, theUnsavedChangesQuestionOnlyOffersWhatCanBeDone) {
    testing::writeRecordFile(file("T6.CT6"), *testing::sampleRecord(kind::TarnV6), ws.programPassword);
    ASSERT_TRUE(openDataFile(ws, file("T6.CT6")));
    ws.workImage.at(1000) ^= 0x01;
    // With only the read right, no save is offered.
    ws.userRights = users::right::kRead;
    // Ok answers the first question and Cancel the second.
    t.ui.answers = {Answer::Ok, Answer::Cancel};
    // Ok means going on without saving, so the call returns No.
    EXPECT_EQ(askToSaveChanges(ws), Answer::No);
    EXPECT_EQ(askToSaveChanges(ws), Answer::Cancel);
    ASSERT_EQ(t.ui.questions.size(), 2u);
    EXPECT_EQ(t.ui.questions[0].text,
              "Zmiany w pliku \"T6.CT6\" nie zostaną zapisane: brak prawa zapisu danych na dysk.\rKontynuować?");
    EXPECT_EQ(t.ui.questions[0].buttons, Buttons::OkCancel);

    ws.userRights = users::right::kAll;
    // The save right is back, but every write is refused.
    ws.fileWriteGate = [](std::size_t, std::size_t) { return false; };
    t.ui.answers = {Answer::Yes};
    // The failed save turns Yes into Cancel, so the caller stays where it is.
    EXPECT_EQ(askToSaveChanges(ws), Answer::Cancel);
    EXPECT_TRUE(hasUnsavedChanges(ws));
    EXPECT_EQ(ws.pendingError(), "Nie zapisano pliku \"T6.CT6\".");
}

TEST_F(DataFileSave, unsavedChangesTestSeesEveryEditOfTheInfoText) {
    auto record = testing::sampleRecord(kind::TarnV4);
    record->at(rl::kInfoText + 51) = 3;  // read as the older layout's lines, the second says three bytes
    testing::writeRecordFile(file("I.CT4"), *record, ws.programPassword);
    ASSERT_TRUE(openDataFile(ws, file("I.CT4")));

    // A free-text edit beyond such a line's length must still count, or it would be lost on exit.
    ws.dataFileRecord.at(rl::kInfoText + 51 + 4) = 'x';
    EXPECT_TRUE(hasUnsavedChanges(ws));
    // Putting the byte back makes the data equal to the file again.
    ws.dataFileRecord.at(rl::kInfoText + 51 + 4) = record->at(rl::kInfoText + 51 + 4);
    EXPECT_FALSE(hasUnsavedChanges(ws));
    // The dial number is compared as well.
    ws.dialNumber = "112";
    EXPECT_TRUE(hasUnsavedChanges(ws));

    // A current file name that cannot be read counts as changed.
    ws.currentFileName = "zniknął.CT4";
    EXPECT_TRUE(hasUnsavedChanges(ws)) << "a current file that cannot be read counts as changed";
}

TEST_F(DataFileSave, openRefusesKindsTheProgramDoesNotServe) {
    // TarnV1 is refused. The workspace is filled beforehand to show that the refusal leaves it
    // alone.
    auto record = testing::sampleRecord(kind::TarnV1);
    testing::writeRecordFile(file("T1.CT1"), *record, ws.programPassword);
    ws.workImage.at(7) = 0x77;
    ws.currentFileName = "poprzedni.CT4";
    EXPECT_FALSE(openDataFile(ws, file("T1.CT1")));
    EXPECT_EQ(
        ws.pendingError(),
        "Plik zawiera dane centrali alarmowej \rw wersji 0.1\rPROGRAM NIE OBSŁUGUJE TEJ WERSJI CENTRALI\r"
        "Otwarcie pliku nie jest możliwe.");
    // The work image and the current name are as they were before the failed open.
    EXPECT_EQ(ws.workImage.at(7), 0x77);
    EXPECT_EQ(ws.currentFileName, "poprzedni.CT4");
}

TEST_F(DataFileSave, openTakesTheVelaRevisionAndTheTarnRevisionByte) {
    auto vela = std::make_unique<DataFileRecord>();
    // Split after \x01 because a hex escape takes every hex digit after it, so "\x010" would be a
    // single escape.
    const std::string tag(
        "Velv\x01"
        "0",
        6);
    for (std::size_t i = 0; i < tag.size(); ++i)
        vela->at(rl::kWorkImage + i) = static_cast<uint8_t>(tag[i]);
    struct Case {
        std::string version;
        uint8_t index;
    };
    // Only 1.08 maps to 8 here; 2.10, 1.45 and the non-number x all give 10.
    for (const Case& c : {Case{"1.08", 8}, Case{"2.10", 10}, Case{"1.45", 10}, Case{"x", 10}}) {
        writeShortString(*vela, rl::kVelaVersionText, rl::kVelaVersionTextSize, c.version);
        testing::writeRecordFile(file("V.CV0"), *vela, ws.programPassword);
        ASSERT_TRUE(openDataFile(ws, file("V.CV0"))) << c.version;
        EXPECT_EQ(ws.deviceKind, kind::Vela);
        EXPECT_EQ(ws.velaVersionText, c.version);
        EXPECT_EQ(ws.velaVersionIndex, c.index)
            << c.version << ": a row the key table lacks is never selected";
        // Vela files leave the revision byte at 0.
        EXPECT_EQ(ws.revisionByte, 0);
    }

    auto tarn = testing::sampleRecord(kind::TarnV4);
    // For Tarn, the revision byte is image byte 767.
    tarn->at(rl::kWorkImage + 767) = 0x42;
    testing::writeRecordFile(file("T.CT4"), *tarn, ws.programPassword);
    ASSERT_TRUE(openDataFile(ws, file("T.CT4")));
    EXPECT_EQ(ws.revisionByte, 0x42);
}

TEST_F(DataFileSave, openFromAnotherFolderMakesItTheEventFolder) {
    // This folder lies outside the data folder.
    testing::TempDir elsewhere;
    testing::writeRecordFile(elsewhere.path() / "OBCY.CM4", *testing::sampleRecord(kind::MiraPlus),
                             ws.programPassword);
    testing::writeRecordFile(file("NASZ.CT5"), *testing::sampleRecord(kind::TarnV5), ws.programPassword);

    EXPECT_EQ(openDataFileCommand(ws, elsewhere.path() / "OBCY.CM4"), OpenCommandResult::OpenedFromElsewhere);
    // The event file goes where the data file came from, with CM4 turned into EM4.
    EXPECT_EQ(eventFilePath(ws), elsewhere.path() / "OBCY.EM4");
    EXPECT_EQ(openDataFileCommand(ws, file("NASZ.CT5")), OpenCommandResult::OpenedFromDataFolder);
    // Opening from the data folder moves the event file back there, with CT5 turned into ET5.
    EXPECT_EQ(eventFilePath(ws), ws.dataFolder / "NASZ.ET5");
}

TEST_F(DataFileSave, saveAsInTheDataFolderCopiesTheEventFileAndSaves) {
    testing::writeRecordFile(file("STARY.CT4"), *testing::sampleRecord(kind::TarnV4), ws.programPassword);
    testing::writeBytes(file("STARY.ET4"), {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(openDataFile(ws, file("STARY.CT4")));
    // A change, so the save has something to write and then clears the unsaved state.
    ws.workImage.at(300) ^= 0xFF;

    // The .txt is dropped, and the name takes the kind's extension, CT4.
    const SaveAsResult result = saveDataFileAs(ws, ws.dataFolder / "NOWY.txt");
    EXPECT_EQ(result.status, WriteStatus::Ok);
    EXPECT_TRUE(result.inDataFolder);
    EXPECT_EQ(result.written, file("NOWY.CT4"));
    EXPECT_EQ(ws.currentFileName, "NOWY.CT4");
    EXPECT_EQ(ws.eventFileName, "NOWY.ET4");
    // The event file is copied byte for byte under the new name.
    EXPECT_EQ(testing::readBytes(file("NOWY.ET4")), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(hasUnsavedChanges(ws));
    // STARY.CT4 and NOWY.CT4 are both listed.
    EXPECT_EQ(ws.dataFileList.size(), 2u);
}

// The event copy replaces an event file that may hold years of history: a disk that fills half-way through
// the copy leaves that history whole and no temporary file behind.
TEST_F(DataFileSave, saveAsEventCopyThatFailsHalfWayLeavesTheTargetWhole) {
    testing::writeRecordFile(file("STARY.CT4"), *testing::sampleRecord(kind::TarnV4), ws.programPassword);
    testing::writeBytes(file("STARY.ET4"), std::vector<uint8_t>(6000, 0x11));
    testing::writeBytes(file("NOWY.ET4"), {7, 7, 7, 7, 7, 7});
    ASSERT_TRUE(openDataFile(ws, file("STARY.CT4")));
    int filesWritten = 0;
    // Counts files by the calls that start at zero bytes. The first file may write freely, the
    // second only its first chunk, and any later file freely again.
    ws.fileWriteGate = [&filesWritten](std::size_t already, std::size_t) {
        if (already == 0)
            ++filesWritten;
        // The data file is written first; the event history follows it only once it is saved.
        return filesWritten != 2 || already == 0;
    };

    // The Save As still succeeds, since the data file itself was written.
    EXPECT_EQ(saveDataFileAs(ws, ws.dataFolder / "NOWY").status, WriteStatus::Ok);
    // The old NOWY.ET4 is still whole.
    EXPECT_EQ(testing::readBytes(file("NOWY.ET4")), (std::vector<uint8_t>{7, 7, 7, 7, 7, 7}));
    // No temporary file remains.
    EXPECT_EQ(folderContents(), (std::vector<fs::path>{"NOWY.CT4", "NOWY.ET4", "STARY.CT4", "STARY.ET4"}));
    EXPECT_TRUE(t.trace.contains("Event file not copied"));
}

TEST_F(DataFileSave, saveAsElsewhereWritesThereAndCopiesTheEventFileOfTheNewName) {
    testing::TempDir elsewhere;
    testing::writeRecordFile(file("DOM.CT4"), *testing::sampleRecord(kind::TarnV4), ws.programPassword);
    testing::writeBytes(file("DOM.ET4"), {9, 9, 9, 9, 9, 9});
    ASSERT_TRUE(openDataFile(ws, file("DOM.CT4")));

    // A different folder with the same base name.
    const SaveAsResult result = saveDataFileAs(ws, elsewhere.path() / "DOM");
    EXPECT_EQ(result.status, WriteStatus::Ok);
    EXPECT_FALSE(result.inDataFolder);
    // The current name stays DOM.CT4.
    EXPECT_EQ(ws.currentFileName, "DOM.CT4");
    EXPECT_EQ(testing::readBytes(elsewhere.path() / "DOM.ET4"), (std::vector<uint8_t>{9, 9, 9, 9, 9, 9}));
    // Builds ws.dataFileRecord from the workspace so holds can compare it with what was written.
    fillRecordFromContainers(ws);
    EXPECT_TRUE(holds(elsewhere.path() / "DOM.CT4", ws.dataFileRecord));
}

}  // namespace
}  // namespace panlink
