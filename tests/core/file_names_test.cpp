// Data folders and file names outside ASCII, and files held open by another program: the same behaviour on
// Linux and Windows (these tests also run in the Windows build under Wine).

#include <gtest/gtest.h>

#include <algorithm>

#include "core/data_file.h"
#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/file_replace.h"
#include "core/path_text.h"
#include "core/recode.h"
#include "core/workspace.h"
#include "tests/core/data_file_fixtures.h"
#include "tests/support/test_workspace.h"
#include "users/user_table.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace panlink {
namespace {

namespace fs = std::filesystem;

// The names as a user types them (UTF-8), and as the folder lists them.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(pathText(entry.path().filename()));
    std::ranges::sort(names);
    return names;
}

class FileNames : public ::testing::Test {
protected:
    FileNames() {
        ws.userRights = users::right::kAll;
        // A data folder the way an installer names it on a Polish Windows: "C:\Dane ąęśż\".
        ws.dataFolder = t.root / pathFromText("Dane ąęśż");
        fs::create_directories(ws.dataFolder);
    }

    bool holds(const fs::path& path, const DataFileRecord& expected) {
        auto record = std::make_unique<DataFileRecord>();
        return readDataFile(ws, path, ws.programPassword, ReadMode::Quiet, *record) &&
               std::ranges::equal(record->all().subspan(4), expected.all().subspan(4));
    }

    testing::TestWorkspace t;
    Workspace& ws = t.ws;
};

TEST(PathText, utf8RoundTripsThroughPaths) {
    for (const std::string name : {"Sklep Łódź.CT4", "ąęśżźćńół ĄĘŚŻŹĆŃÓŁ.ET6", "plain.CM2", "日本.CV0"}) {
        const fs::path path = pathFromText(name);
        EXPECT_EQ(pathText(path), name);
        EXPECT_EQ(pathText(path.filename()), name);
        const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
        EXPECT_EQ(pathText(pathFromText("Dane ąęśż") / path), "Dane ąęśż" + separator + name);
    }
    EXPECT_EQ(pathText(pathFromText("Sklep Łódź.CT4").stem()), "Sklep Łódź");
    EXPECT_EQ(pathText(pathFromText("Sklep Łódź.CT4").extension()), ".CT4");
}

// Open, save (with the ".BAK" copy), list, save under another name and re-code a file whose folder and name
// carry Polish letters: every name on the disk is exactly the one the user gave.
TEST_F(FileNames, polishNamesOpenSaveListAndRecode) {
    const fs::path shop = ws.dataFolder / pathFromText("Sklep Łódź.CT4");
    const auto first = testing::sampleRecord(kind::TarnV4, 1);
    ASSERT_EQ(writeDataFile(ws, shop, *first, ws.programPassword), WriteStatus::Ok);
    testing::writeBytes(ws.dataFolder / pathFromText("Sklep Łódź.ET4"), {1, 2, 3, 4, 5, 6});

    ASSERT_TRUE(openDataFile(ws, shop)) << ws.pendingError();
    EXPECT_EQ(ws.currentFileName, "Sklep Łódź.CT4");
    EXPECT_EQ(ws.eventFileName, "Sklep Łódź.ET4");
    EXPECT_EQ(eventFilePath(ws), ws.dataFolder / pathFromText("Sklep Łódź.ET4"));

    ws.workImage.at(300) ^= 0xFF;
    EXPECT_TRUE(hasUnsavedChanges(ws));
    ASSERT_EQ(saveDataFile(ws), WriteStatus::Ok);
    EXPECT_FALSE(hasUnsavedChanges(ws));
    EXPECT_TRUE(holds(fs::path(shop) += ".BAK", *first));
    ASSERT_EQ(ws.dataFileList.size(), 1u);
    EXPECT_EQ(ws.dataFileList[0].fileName, "Sklep Łódź.CT4");

    const SaveAsResult copy = saveDataFileAs(ws, ws.dataFolder / pathFromText("Łąka"));
    ASSERT_EQ(copy.status, WriteStatus::Ok);
    EXPECT_EQ(ws.currentFileName, "Łąka.CT4");
    EXPECT_EQ(testing::readBytes(ws.dataFolder / pathFromText("Łąka.ET4")),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(namesIn(ws.dataFolder), (std::vector<std::string>{"Sklep Łódź.CT4", "Sklep Łódź.CT4.BAK",
                                                                "Sklep Łódź.ET4", "Łąka.CT4", "Łąka.ET4"}));

    const RecodeResult recoded = recodeDataFiles(ws, ws.programPassword, "4321");
    EXPECT_EQ(recoded.files, 2u) << "the data files, not the backup copy";
    EXPECT_EQ(recoded.rewritten, 2u);
    ws.programPassword = "4321";
    fillRecordFromContainers(ws);
    EXPECT_TRUE(holds(shop, ws.dataFileRecord));
    EXPECT_TRUE(openDataFile(ws, ws.dataFolder / pathFromText("Łąka.CT4")));

    // A missing file is named whole in the message.
    const fs::path missing = ws.dataFolder / pathFromText("Brak ż.CT4");
    EXPECT_FALSE(openDataFile(ws, missing));
    EXPECT_EQ(ws.pendingError(), "Nie znaleziono pliku \"" + pathText(missing) + "\".");
}

#ifdef _WIN32
// Holds a file open the way most programs do: reading, sharing reads only.
class HeldOpen {
public:
    explicit HeldOpen(const fs::path& path)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};
#endif

// Saving a file that another program has open: on Windows the save is refused with a message naming the
// file, and the file, its ".BAK" copy and the folder stay exactly as they were; on Linux the save goes
// through and the other program keeps reading the old content.
TEST_F(FileNames, aFileOpenInAnotherProgramLosesNothing) {
    const fs::path shop = ws.dataFolder / pathFromText("Sklep Łódź.CT4");
    const auto previous = testing::sampleRecord(kind::TarnV4, 1);
    const auto current = testing::sampleRecord(kind::TarnV4, 2);
    const auto changed = testing::sampleRecord(kind::TarnV4, 3);
    testing::writeRecordFile(fs::path(shop) += ".BAK", *previous, ws.programPassword);
    testing::writeRecordFile(shop, *current, ws.programPassword);
    const std::vector<uint8_t> currentBytes = testing::readBytes(shop);

#ifdef _WIN32
    {
        HeldOpen other(shop);
        ASSERT_TRUE(other.ok());
        EXPECT_EQ(writeDataFile(ws, shop, *changed, ws.programPassword), WriteStatus::InUse);
        EXPECT_EQ(ws.pendingError(),
                  "Nie zapisano pliku \"" + pathText(shop) + "\". Plik jest otwarty w innym programie.");
        EXPECT_EQ(testing::readBytes(shop), currentBytes);
        EXPECT_TRUE(holds(fs::path(shop) += ".BAK", *previous));
        EXPECT_EQ(namesIn(ws.dataFolder), (std::vector<std::string>{"Sklep Łódź.CT4", "Sklep Łódź.CT4.BAK"}))
            << "no temporary file left";
        EXPECT_EQ(replaceFile(shop, std::vector<uint8_t>{1}, BackupRule::NoBackup), ReplaceOutcome::InUse);
        EXPECT_EQ(testing::readBytes(shop), currentBytes);
    }
    ws.takePendingMessage();
    EXPECT_EQ(writeDataFile(ws, shop, *changed, ws.programPassword), WriteStatus::Ok) << "closed: saved";
#else
    std::ifstream other(shop, std::ios::binary);
    ASSERT_TRUE(other);
    EXPECT_EQ(writeDataFile(ws, shop, *changed, ws.programPassword), WriteStatus::Ok);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(other), std::istreambuf_iterator<char>()),
              currentBytes);
#endif
    EXPECT_TRUE(holds(shop, *changed));
    EXPECT_TRUE(holds(fs::path(shop) += ".BAK", *current));
    EXPECT_TRUE(ws.pendingError().empty());
}

}  // namespace
}  // namespace panlink
