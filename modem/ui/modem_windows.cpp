// The modem windows scripts/screenshot can render.

#include <QObject>

#include "modem/modem_list.h"
#include "modem/ui/modem_details_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/window_registry.h"

namespace panlink {
namespace {

// Runs during static initialisation, putting "modem-details" in the window registry. The factory
// reads its own ModemList from modem.ini in the program folder and passes a callback that ignores
// the settings. It deletes the list on the dialog's destroyed signal, so the list lives exactly as
// long as the dialog.
const bool registered = [] {
    registerWindow(QStringLiteral("modem-details"), [](WindowContext& c) -> QWidget* {
        auto* list = new ModemList(c.services.ws().programFolder / "modem.ini");
        auto* dialog = new ModemDetailsDialog(
            c.services.port().modemSettings, *list, [](LinkSettings&) {}, &c.mainWindow);
        QObject::connect(dialog, &QObject::destroyed, [list] { delete list; });
        return dialog;
    });
    return true;
}();

}  // namespace
}  // namespace panlink
