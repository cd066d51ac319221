// The radio base window as a feature of the program: "Kontroler Systemu Bezprzewodowego" in "Plik/Nowy",
// the editor of kinds 225-239 ("Dane" opens it, and so does opening a radio base data file), and the
// new-device dialog for scripts/screenshot.

#include <QMdiSubWindow>

#include "core/data_file_open.h"
#include "core/device_kind.h"
#include "engine/engine.h"
#include "modules/radiobase/hubra_memory.h"
#include "modules/radiobase/ui/hubra_window.h"
#include "modules/radiobase/ui/new_device_dialog.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/feature_registry.h"
#include "shell/workbench/workbench.h"

namespace panlink {

namespace {

const QString kRadioBaseWindow = QStringLiteral("radiobase");

void commandNewRadioBase(Workbench& workbench) {
    askToSaveChangesThen(workbench.ws(), [&workbench](Answer answer) {
        if (answer == Answer::Cancel)
            return;
        Workspace& ws = workbench.ws();
        // Both images, the names and the current file cleared; kind 225 on the base's line speed.
        radiobase::selectRadioBase(ws);
        Engine& engine = workbench.engine();
        engine.openDirectPort(TSerialPort::OpenFailure::Silent);
        engine.port().refreshIndicators();
        ws.ui().refresh(View::StatusBar);
        // The other editors close; an open radio base window takes the cleared data.
        ws.ui().refresh(View::Editor);
        workbench.showWindow(kRadioBaseWindow);
    });
}

// Opening a radio base data file opens the window, as it opens a family's editor.
void openForRadioBaseData(Workbench& workbench) {
    QObject::connect(&workbench.events(), &EngineEvents::viewChanged, &workbench.events(),
                     [&workbench](View view) {
                         if (view == View::Editor && isRadioBase(workbench.ws().deviceKind) &&
                             !workbench.openWindow(kRadioBaseWindow))
                             workbench.showWindow(kRadioBaseWindow);
                     });
}

const bool registered = [] {
    registerCommand({.name = "newRadioBase", .id = CommandId::NewRadioBase, .menu = "Plik/Nowy", .order = 120,
                     .text = QObject::tr("Kontroler Systemu Bezprzewodowego"), .run = commandNewRadioBase});
    registerEditor({isRadioBase, kRadioBaseWindow});
    registerSetUp(openForRadioBaseData);
    registerWindow({.name = kRadioBaseWindow,
                    .create = [](Workbench& w) -> QWidget* {
                        if (!isRadioBase(w.ws().deviceKind))
                            radiobase::selectRadioBase(w.ws());
                        return new TFormRbz(w);
                    },
                    .workArea = true,
                    .shown =
                        [](Workbench&, QWidget* window, bool created) {
                            if (created && window->parentWidget() != nullptr)
                                window->parentWidget()->showMaximized();
                        }});
    // The new-device dialog over the window (a device heard, when the screenshot's simulated base offers one).
    registerWindow({.name = QStringLiteral("radiobase-nowe"),
                    .create = [](Workbench& w) -> QWidget* {
                        auto* window = qobject_cast<TFormRbz*>(w.showWindow(kRadioBaseWindow));
                        if (window == nullptr)
                            return nullptr;
                        return window->newDeviceDialog() ? window->newDeviceDialog() : window->openNewDeviceDialog();
                    },
                    .single = false});
    return true;
}();

}  // namespace

}  // namespace panlink
