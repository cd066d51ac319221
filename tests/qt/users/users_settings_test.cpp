// The users' table as the program keeps it in its settings.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "core/secrets.h"
#include "tests/support/test_workspace.h"
#include "users/qt/users_settings_qt.h"

namespace panlink {
namespace {

// A key too short to pack with must not leave the passwords in the clear: the built-in key is used, the log
// says so, and a table saved with it comes back whole.
TEST(UsersSettings, aTooShortRecordKeyFallsBackToTheBuiltInKey) {
    for (const char* key : {"x", "", "mole:Quartz"}) {
        SCOPED_TRACE(key);
        QTemporaryDir dir;
        QSettings settings(dir.filePath("panlink.ini"), QSettings::IniFormat);
        settings.setValue("Passwords/UsersRecordKey", QString::fromUtf8(key));
        testing::TestWorkspace t;

        users::UserTable table = loadProgramUsers(settings, t.ws);
        EXPECT_EQ(t.ws.secrets.usersRecordKey, BuiltInSecrets{}.usersRecordKey);
        EXPECT_EQ(t.trace.contains("UsersRecordKey is too short"), std::string_view(key).size() == 1);

        table.users[1].name = "Serwis";
        table.users[1].password = "4321";
        SettingsUserStore store(settings);
        users::saveUsers(t.ws, table, store);
        const QByteArray saved = settings.value("Data").toByteArray();
        EXPECT_FALSE(saved.contains("4321")) << "a password stored in the clear";
        EXPECT_EQ(loadProgramUsers(settings, t.ws).users[1].password, "4321");
    }
}

}  // namespace
}  // namespace panlink
