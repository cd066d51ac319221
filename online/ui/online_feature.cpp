// The on-line service as a feature of the program: "On-Line" (Ctrl+I) and its toolbar button open the keypad
// of the current family, which runs the on-line cycle while it shows; the troubles, clock and end-of-on-line
// windows hang off it. The main window's idle pass restarts a stopped cycle.

#include <QAbstractButton>
#include <QPushButton>

#include "engine/engine.h"
#include "online/ui/keypad_window.h"
#include "online/ui/online_dialogs.h"
#include "online/ui/panel_keypads.h"
#include "online/ui/vela_keypad.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/feature_registry.h"
#include "shell/workbench/workbench.h"

namespace panlink {

namespace {

const QString kKeypadTarn = QStringLiteral("keypad-tarn");
const QString kKeypadMira = QStringLiteral("keypad-mira");
const QString kKeypadVela = QStringLiteral("keypad-vela");

QString keypadWindowOf(DeviceKind kind) {
    switch (keypadFamilyOf(kind)) {
        case KeypadFamily::Tarn:
            return kKeypadTarn;
        case KeypadFamily::Mira:
            return kKeypadMira;
        case KeypadFamily::Vela:
            return kKeypadVela;
    }
    return kKeypadTarn;
}

KeypadWindow* showKeypad(Workbench& workbench) {
    return static_cast<KeypadWindow*>(workbench.showWindow(keypadWindowOf(workbench.ws().deviceKind)));
}

void wireOnline(Workbench& workbench) {
    OnlineService& online = workbench.engine().online();
    // "Pozostaw tryb On-Line": the Tarn keypad shows again and the cycle resumes.
    online.showTarnKeypad = [&workbench] { workbench.showWindow(kKeypadTarn); };
    QObject::connect(&workbench.events(), &EngineEvents::idle, &workbench.events(),
                     [&online] { online.idlePass(); });
}

// The keypads are windows of their own rather than children of the main window: the program's services
// delete them before the engine they poll through, whichever window goes first.
const bool registered = [] {
    registerSetUp(wireOnline);
    registerCommand({.name = "online",
                     .id = CommandId::Online,
                     .menu = "Komunikacja",
                     .order = 90,
                     .text = QObject::tr("On-Line"),
                     .shortcut = QKeySequence(Qt::CTRL | Qt::Key_I),
                     .run = [](Workbench& w) { showKeypad(w); },
                     .toolbar = 60,
                     .hint = QObject::tr("Tryb ON-LINE")});
    registerWindow({.name = kKeypadTarn,
                    .create = [](Workbench& w) -> QWidget* { return new TFormKeypad(w, nullptr); }});
    registerWindow({.name = kKeypadMira,
                    .create = [](Workbench& w) -> QWidget* { return new TFormkeypadMira(w, nullptr); }});
    registerWindow({.name = kKeypadVela,
                    .create = [](Workbench& w) -> QWidget* { return new TFormKeypadVela(w, nullptr); }});
    // The windows that hang off a keypad, over the keypad of the current family.
    registerWindow({.name = "troubles",
                    .create = [](Workbench& w) -> QWidget* {
                        KeypadWindow* keypad = showKeypad(w);
                        keypad->troublesButton()->click();
                        return keypad->troublesWindow();
                    },
                    .single = false});
    registerWindow({.name = "clock",
                    .create = [](Workbench& w) -> QWidget* {
                        return new TFormZegar(w.engine().online(), showKeypad(w));
                    },
                    .single = false});
    registerWindow({.name = "online-off",
                    .create = [](Workbench& w) -> QWidget* {
                        return new TFormOnLnOff(w.engine().online(), w.dialogParent());
                    },
                    .single = false});
    return true;
}();

}  // namespace

}  // namespace panlink
