// The receiver window as a feature of the program: "Odbiornik radiowy Radex" in "Plik/Nowy" opens it; the
// teaching dialog is a screenshot name of its own.

#include <QMdiSubWindow>

#include "modules/receiver/ui/new_remote_dialog.h"
#include "modules/receiver/ui/receiver_window.h"
#include "shell/workbench/feature_registry.h"
#include "shell/workbench/workbench.h"

namespace panlink {

namespace {

// The command, the window registration and the teaching dialog's lookup all use this one name.
const QString kReceiverWindow = QStringLiteral("receiver");

// Runs once during static initialisation, registering the command and both windows before the
// program uses the registry.
const bool registered = [] {
    registerCommand({.name = "newReceiver", .id = CommandId::NewReceiver, .menu = "Plik/Nowy", .order = 100,
                     .separatorBefore = true, .text = QObject::tr("Odbiornik radiowy Radex"),
                     .run = [](Workbench& w) { w.showWindow(kReceiverWindow); }});
    registerWindow({.name = kReceiverWindow,
                    .create = [](Workbench& w) -> QWidget* { return new TFormRadio(w); },
                    .workArea = true,
                    .shown =
                        [](Workbench&, QWidget* window, bool created) {
                            // The frame is maximized only when the window is first created, not
                            // each time it is shown again.
                            if (created && window->parentWidget() != nullptr)
                                window->parentWidget()->showMaximized();
                        }});
    registerWindow({.name = QStringLiteral("receiver-nowy"),
                    .create = [](Workbench& w) -> QWidget* {
                        // Shows, or creates, the receiver window first. The teaching dialog
                        // returned is its open one, or a new one; none is returned while the link
                        // is busy.
                        auto* window = qobject_cast<TFormRadio*>(w.showWindow(kReceiverWindow));
                        if (window == nullptr)
                            return nullptr;
                        return window->teachingDialog() ? window->teachingDialog() : window->openTeaching();
                    },
                    .single = false});
    return true;
}();

}  // namespace

}  // namespace panlink
