// The data folder the engine works in: the settings' folder is made when missing, a folder named on the
// command line is taken as it is and nothing else is made before it applies.

#include "core/qt/settings_qt.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "core/path_text.h"
#include "core/qt/path_qt.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

namespace fs = std::filesystem;

TEST(EngineSettings, onlyTheSettingsDataFolderIsMadeAndAnExplicitOneWins) {
    testing::TestWorkspace t;
    testing::TempDir folder;
    QSettings settings(qtPath(folder.path() / "panlink.ini"), QSettings::IniFormat);
    const fs::path fromSettings = folder.path() / pathFromText("Dane z ustawień");
    settings.setValue(QStringLiteral("DataPath"), qtPath(fromSettings));

    loadEngineSettings(settings, t.ws);
    EXPECT_EQ(t.ws.dataFolder, fromSettings);
    EXPECT_TRUE(fs::is_directory(fromSettings)) << "the settings' folder is made when missing";

    fs::remove(fromSettings);
    const fs::path given = folder.path() / "inny folder";
    loadEngineSettings(settings, t.ws, given);
    EXPECT_EQ(t.ws.dataFolder, given);
    EXPECT_FALSE(fs::exists(fromSettings)) << "the settings' folder is not made when another one is given";
    EXPECT_FALSE(fs::exists(given)) << "a folder named on the command line is reported missing, not made";
}

}  // namespace
}  // namespace panlink
