// The shell's and the users' windows for scripts/screenshot.

#include "shell/ui/about_window.h"
#include "shell/ui/config_dialog.h"
#include "shell/ui/diagnostics_window.h"
#include "shell/ui/file_choice_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/window_registry.h"
#include "users/login.h"
#include "users/ui/new_password_dialog.h"
#include "users/ui/password_dialog.h"
#include "users/ui/users_editor.h"

namespace panlink {

namespace {

users::PasswordDialogRules& screenshotRules(ShellServices& services) {
    static users::PasswordDialogRules rules(services.users(), services.ws().secrets.initialMainUserPassword);
    return rules;
}

const bool registered = [] {
    registerWindow(QStringLiteral("main"), [](WindowContext& c) -> QWidget* { return &c.mainWindow; });
    registerWindow(QStringLiteral("login"), [](WindowContext& c) -> QWidget* {
        return new TFormHaslo(c.services, screenshotRules(c.services), &c.mainWindow);
    });
    registerWindow(QStringLiteral("config"),
                   [](WindowContext& c) -> QWidget* { return new TFormConfig(c.services, &c.mainWindow); });
    registerWindow(QStringLiteral("diagnostics"),
                   [](WindowContext& c) -> QWidget* { return c.mainWindow.diagnostics(); });
    registerWindow(QStringLiteral("users"),
                   [](WindowContext& c) -> QWidget* { return new TFormProgUser(c.services, &c.mainWindow); });
    registerWindow(QStringLiteral("new-password"), [](WindowContext& c) -> QWidget* {
        Workspace& ws = c.services.ws();
        return new TFormNewPswd(ws, proposeNewPasswords(ws, {}, false), &c.mainWindow);
    });
    registerWindow(QStringLiteral("about"),
                   [](WindowContext& c) -> QWidget* { return new TFormAbout(&c.mainWindow); });
    registerWindow(QStringLiteral("idlist"), [](WindowContext& c) -> QWidget* {
        return new TFormIdList(QObject::tr("Odebrano zgłoszenie centrali") + QLatin1Char(':'),
                               {QStringLiteral("sklep"), QStringLiteral("szkoła"), QStringLiteral("żabka")},
                               &c.mainWindow);
    });
    return true;
}();

}  // namespace

}  // namespace panlink
