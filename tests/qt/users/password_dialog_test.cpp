/*
 * Tests the login password dialog and the users editor against the user table of a ShellFixture.
 * Entries are typed and confirmed one at a time, and outcomes are read back as a user number or
 * -1. The editor changes the table directly as boxes are checked and writes it to the "Data"
 * setting when accepted.
 */
#include "users/ui/password_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "tests/qt/shell/shell_fixture.h"
#include "users/login.h"
#include "users/ui/users_editor.h"

namespace panlink {
namespace {

using testing::ShellFixture;

TEST(PasswordDialog, loginEntriesAsTheUserTypesThem) {
    ShellFixture shell;
    users::UserTable& table = shell.services->users();
    // users[0] is user 1: the table index is one below the user number, as the outcome 2 for
    // users[1] shows.
    table.users[0].password = "szef1";
    table.users[2] = {"ab", "Krótki", users::right::kRead};
    table.users[3] = {"wspólne", "Czwarty", 0};
    // users[1] and users[3] share a password, so the lookup must choose between them.
    table.users[1] = {"wspólne", "Drugi", 0};
    users::PasswordDialogRules rules(table, "7260");

    // A two-character password never logs in, and the third wrong entry closes the dialog with -1.
    TFormHaslo dialog(*shell.services, rules);
    // Three failures in a row: too short, empty, and wrong.
    for (const char* entry : {"ab", "", "zle"}) {
        dialog.entry()->setText(QString::fromUtf8(entry));
        dialog.confirm();
    }
    EXPECT_EQ(dialog.outcome(), -1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // The lower-numbered of two users with one password is greeted by name.
    TFormHaslo second(*shell.services, rules);
    second.entry()->setText(QStringLiteral("wspólne"));
    second.confirm();
    EXPECT_EQ(second.outcome(), 2);
    EXPECT_EQ(second.promptLabel()->text(), "Witam użytkownika:");
    EXPECT_EQ(second.entry()->text(), "Drugi");
    EXPECT_EQ(second.entry()->echoMode(), QLineEdit::Normal);
    // Acceptance follows the greeting after a delay, so the test waits up to 3 s.
    EXPECT_TRUE(ShellFixture::waitUntil([&] { return second.result() == QDialog::Accepted; }, 3000));
}

TEST(UsersEditor, onlyUserOneEditsAndRightsFollowTheBoxes) {
    ShellFixture shell;
    users::UserTable& table = shell.services->users();
    table.users[1] = {"serwis", "Serwisant", users::right::kRead};
    {
        TFormProgUser editor(*shell.services);
        // selectUser takes the user number, so 2 addresses users[1].
        editor.selectUser(2);
        // The box of "zapis danych na dysk" (the save right) is the sixth shown.
        QCheckBox* save = editor.rightBoxes()[5];
        EXPECT_EQ(save->text(), "zapis danych na dysk");
        ASSERT_TRUE(save->isEnabled());
        save->setChecked(true);
        // Checking a box updates the table at once, adding the save right to the read right.
        EXPECT_EQ(table.users[1].rights, users::right::kRead | users::right::kSave);
        editor.selectUser(1);
        EXPECT_FALSE(editor.rightBoxes()[0]->isEnabled()) << "user 1 keeps every right";
        editor.accept();
    }
    // Saved on closing.
    ShellFixture::waitUntil([] { return true; }, 0);
    const auto stored = shell.services->settings().value("Data").toByteArray();
    EXPECT_EQ(stored.size(), static_cast<qsizetype>(users::kStoredTableSize));

    // As user 2 the editor is read-only: right boxes are disabled and the name cell in row 1,
    // column 1 is not editable.
    shell.services->logIn(2);
    TFormProgUser readOnly(*shell.services);
    readOnly.selectUser(2);
    EXPECT_FALSE(readOnly.rightBoxes()[5]->isEnabled());
    EXPECT_FALSE(readOnly.table()->item(1, 1)->flags() & Qt::ItemIsEditable);
}

}  // namespace
}  // namespace panlink
