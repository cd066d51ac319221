// The program users as a feature: the login at start, "Zmiana hasła" and "Użytkownicy programu", and the
// users' windows for scripts/screenshot.

#include "core/workspace.h"
#include "shell/workbench/feature_registry.h"
#include "shell/workbench/workbench.h"
#include "users/new_passwords.h"
#include "users/ui/new_password_dialog.h"
#include "users/ui/password_dialog.h"
#include "users/ui/users_editor.h"

namespace panlink {
namespace {

void commandUsers(Workbench& workbench) {
    // The editor opens window-modal through open(), which returns at once; WA_DeleteOnClose frees
    // it after it closes.
    auto* editor = new TFormProgUser(workbench, workbench.dialogParent());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::WindowModal);
    // The rights of the logged-in user may have changed with the table.
    QObject::connect(editor, &QDialog::finished, editor, [&workbench] { workbench.logIn(workbench.ws().currentUser); });
    editor->open();
}

// Runs while the program's static objects are set up, registering the login hook, two commands
// under Plik/Konfiguracja and three windows.
const bool registered = [] {
    registerLogin([](Workbench& w, std::function<void(int)> done) {
        // done is passed on to askPasswordThen, which calls it with the logged-in user or -1.
        askPasswordThen(w, w.dialogParent(), std::move(done));
    });
    registerCommand({.name = "changePassword", .id = CommandId::ChangePassword, .menu = "Plik/Konfiguracja",
                     .order = 10, .text = QObject::tr("Zmiana hasła"), .run = [](Workbench& w) {
                         // The result of changePassword is not used; showPendingMessage runs
                         // either way.
                         changePassword(w, w.dialogParent());
                         w.showPendingMessage();
                     }});
    registerCommand({.name = "users", .id = CommandId::Users, .menu = "Plik/Konfiguracja", .order = 20,
                     .text = QObject::tr("Użytkownicy programu"), .run = commandUsers});

    registerWindow({.name = "login",
                    .create = [](Workbench& w) -> QWidget* { return loginDialog(w, w.dialogParent()); },
                    .single = false});
    registerWindow({.name = "users",
                    .create = [](Workbench& w) -> QWidget* { return new TFormProgUser(w, w.dialogParent()); },
                    .single = false});
    registerWindow({.name = "new-password",
                    .create = [](Workbench& w) -> QWidget* {
                        Workspace& ws = w.ws();
                        // Built from the workspace with a proposal from proposeNewPasswords,
                        // unlike the login and users windows, which take the Workbench.
                        return new TFormNewPswd(ws, proposeNewPasswords(ws, {}, false), w.dialogParent());
                    },
                    .single = false});
    return true;
}();

}  // namespace
}  // namespace panlink
