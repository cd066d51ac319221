// The Gatra window as a feature of the program: the editor of kind 244 ("Dane" and "Moduł GSM" open it, and
// so does opening a Gatra data file), and its pages for scripts/screenshot, one name per page of each
// variant.

#include <QMdiSubWindow>

#include "core/device_kind.h"
#include "core/new_device.h"
#include "modules/gsm/ui/gatra_window.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/feature_registry.h"
#include "shell/workbench/workbench.h"

namespace panlink {

namespace {

const QString kGatraWindow = QStringLiteral("gatra");

// "gatra-<page>": the window on one page of a variant, shown as data of that version would show it.
const struct {
    const char* name;
    const char* version;
    const char* page;
} kPages[] = {
    {"gatra-ustawienia", "4.09", "Gatra"},
    {"gatra-powiadamianie", "4.09", "Powiadamianie"},
    {"gatra-sterowanie", "4.09", "Sterowanie/Wejścia/Wyjścia"},
    {"gatra-403-ustawienia", "4.03", "Gatra"},
    {"gatra-403-powiadamianie", "4.03", "Powiadamianie"},
    {"gatra-403-sterowanie", "4.03", "Sterowanie/Wejścia/Wyjścia"},
    {"gatra-s1", "1.10", "Gatra S1"},
    {"gatra-s1-105", "1.05", "Gatra S1"},
    {"gatra-s2", "2.10", "Gatra S2"},
    {"gatra-s2-wejscia", "2.10", "Wejścia/Wyjścia/Powiadamianie"},
    {"gatra-s2-209-wejscia", "2.09", "Wejścia/Wyjścia/Powiadamianie"},
};

// Opening a Gatra data file opens the module's window, as it opens a family's editor.
void openForModuleData(Workbench& workbench) {
    QObject::connect(&workbench.events(), &EngineEvents::viewChanged, &workbench.events(),
                     [&workbench](View view) {
                         if (view == View::Editor && isGsm(workbench.ws().deviceKind) &&
                             !workbench.openWindow(kGatraWindow))
                             workbench.showWindow(kGatraWindow);
                     });
}

const bool registered = [] {
    registerEditor({isGsm, kGatraWindow});
    registerSetUp(openForModuleData);
    registerWindow({.name = kGatraWindow,
                    .create = [](Workbench& w) -> QWidget* { return new TFormGatra(w); },
                    .workArea = true,
                    .shown =
                        [](Workbench&, QWidget* window, bool created) {
                            if (created && window->parentWidget() != nullptr)
                                window->parentWidget()->showMaximized();
                        }});
    for (const auto& page : kPages) {
        registerWindow({.name = QString::fromLatin1(page.name),
                        .create = [page](Workbench& w) -> QWidget* {
                            if (!isGsm(w.ws().deviceKind))
                                selectGsmModule(w.ws());
                            auto* window = qobject_cast<TFormGatra*>(w.showWindow(kGatraWindow));
                            if (window == nullptr)
                                return nullptr;
                            window->adaptToVersion(page.version);
                            window->showPage(QString::fromUtf8(page.page));
                            return window;
                        },
                        .single = false});
    }
    return true;
}();

}  // namespace

}  // namespace panlink
