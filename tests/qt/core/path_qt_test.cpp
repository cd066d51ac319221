// Paths between Qt and the engine keep every letter: a data folder from the settings or a file from a dialog
// names the same file in the engine and in Qt.

#include "core/qt/path_qt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "core/path_text.h"
#include "core/qt/settings_qt.h"
#include "tests/core/data_file_fixtures.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

namespace fs = std::filesystem;

TEST(PathQt, settingsAndDialogPathsReachTheEngineWhole) {
    testing::TempDir folder;
    const QString dataPath = qtPath(folder.path()) + QStringLiteral("/Dane ąęśż");
    const fs::path data = dataFolderFromSetting(dataPath, folder.path());
    EXPECT_EQ(pathText(data), dataPath.toStdString());
    EXPECT_EQ(qtPath(data), dataPath);

    // The engine writes a file under a name with Polish letters; Qt finds it under the same name, and the
    // name a dialog would return leads the engine back to it.
    fs::create_directories(data);
    testing::writeBytes(data / pathFromText("Sklep Łódź.CT4"), {1, 2, 3});
    const QString chosen = QDir(dataPath).filePath(QStringLiteral("Sklep Łódź.CT4"));
    EXPECT_EQ(QFileInfo(chosen).size(), 3);
    EXPECT_EQ(testing::readBytes(filesystemPath(chosen)), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(QDir(dataPath).entryList(QDir::Files), QStringList{QStringLiteral("Sklep Łódź.CT4")});

    const QString empty;
    EXPECT_EQ(dataFolderFromSetting(empty, data), data / "Dane");
}

// A program installed where nothing can be written (a system-wide package) keeps its data in the user's own
// folder; a writable program folder, or a folder the settings name, is used as it is.
TEST(PathQt, theDataFolderFallsBackToTheUsersOwnWhenTheProgramsCannotBeWritten) {
    testing::TempDir home;
    const QString none;
    EXPECT_EQ(startingDataFolder(none, home.path() / "program", home.path() / "user"),
              home.path() / "program" / "Dane");
    EXPECT_TRUE(fs::is_directory(home.path() / "program" / "Dane"));
    // Not even the superuser can make folders under /proc.
    const fs::path locked = "/proc/self/panlink-program";
    EXPECT_EQ(startingDataFolder(none, locked, home.path() / "user"), home.path() / "user" / "Dane");
    EXPECT_TRUE(fs::is_directory(home.path() / "user" / "Dane"));
    const QString named = qtPath(home.path() / "named");
    EXPECT_EQ(startingDataFolder(named, locked, home.path() / "user"), home.path() / "named");
}

}  // namespace
}  // namespace panlink
