// The users editor as user 1 uses it: a password is stored only once it could log in, and closing saves the
// table with its time.

#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "tests/qt/shell/shell_fixture.h"
#include "users/qt/users_settings_qt.h"
#include "users/ui/users_editor.h"

namespace panlink {
namespace {

// A password of 1 to 3 characters can never log in, so it is not stored and the editor says why;
// the saved record carries its time of saving.
TEST(UsersEditor, aPasswordIsStoredOnlyFromFourCharactersAndTheSaveIsStamped) {
    testing::ShellFixture shell;
    TFormProgUser editor(*shell.services, shell.window.get());
    editor.show();
    // User 1 names user 2, who has no password yet.
    editor.table()->item(1, 1)->setText(QStringLiteral("Serwis"));
    editor.table()->setCurrentCell(1, 1);
    editor.selectUser(2);
    QLineEdit* password = editor.passwordEdit();
    ASSERT_TRUE(password->isEnabled());
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("abc"));
    EXPECT_EQ(shell.services->users().users[1].password, "");
    EXPECT_TRUE(editor.passwordNote()->isVisible());
    QTest::keyClick(password, Qt::Key_D);
    EXPECT_EQ(shell.services->users().users[1].password, "abcd");
    EXPECT_FALSE(editor.passwordNote()->isVisible());
    QTest::keyClick(password, Qt::Key_Backspace);
    EXPECT_EQ(shell.services->users().users[1].password, "");

    // Closing saves the table with the time of saving.
    editor.accept();
    const users::UserTable saved = loadProgramUsers(shell.services->settings(), shell.ws());
    const double today =
        static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_GE(saved.savedAt, today - 1);
    EXPECT_LE(saved.savedAt, today + 2);
}

}  // namespace
}  // namespace panlink
