// The shell's windows for scripts/screenshot.

#include "shell/ui/about_window.h"
#include "shell/ui/config_dialog.h"
#include "shell/ui/file_choice_dialog.h"
#include "shell/ui/shell_services.h"
#include "shell/workbench/feature_registry.h"

namespace panlink {

namespace {

// The lambda runs during static initialisation, so these windows are in the registry before main()
// starts; the bool only gives the call a place to run.
const bool registered = [] {
    // "main" builds nothing: it hands back the existing dialog parent, so rendering it shows the
    // main window itself.
    registerWindow({.name = "main", .create = [](Workbench& w) { return w.dialogParent(); }, .single = false});
    registerWindow({.name = "config",
                    .create = [](Workbench& w) -> QWidget* {
                        // Requires that the Workbench passed in really is a ShellServices, since
                        // static_cast does not check the type.
                        return new TFormConfig(static_cast<ShellServices&>(w), w.dialogParent());
                    },
                    .single = false});
    registerWindow({.name = "about",
                    .create = [](Workbench& w) -> QWidget* { return new TFormAbout(w.dialogParent()); },
                    .single = false});
    // With single false, each showWindow() of these names creates a new window instead of bringing
    // an open one forward.
    registerWindow({.name = "idlist",
                    .create = [](Workbench& w) -> QWidget* {
                        // The caption gets a colon appended, and the list starts with three fixed
                        // entries.
                        return new TFormIdList(QObject::tr("Odebrano zgłoszenie centrali") + QLatin1Char(':'),
                                               {QStringLiteral("sklep"), QStringLiteral("szkoła"),
                                                QStringLiteral("żabka")},
                                               w.dialogParent());
                    },
                    .single = false});
    return true;
}();

}  // namespace

}  // namespace panlink
