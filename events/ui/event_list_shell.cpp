#include "events/ui/event_list_shell.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "events/ui/event_windows.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/window_registry.h"

namespace panlink {

TFormEV* showEventList(TForm1& mainWindow, bool serviceColumns) {
    for (QMdiSubWindow* sub : mainWindow.mdiArea()->subWindowList()) {
        if (auto* list = qobject_cast<TFormEV*>(sub->widget())) {
            mainWindow.mdiArea()->setActiveSubWindow(sub);
            list->reload();
            return list;
        }
    }
    auto* list = new TFormEV(mainWindow.services().ws(), &mainWindow.services().settings(), serviceColumns);
    list->setAttribute(Qt::WA_DeleteOnClose);
    // The frame takes the list's own size (the remembered one, or a screenful of rows), not its size hint.
    const QRect placed = list->geometry();
    mainWindow.addChild(list);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(list->parentWidget())) {
        const QSize frame = sub->size() - list->size();
        sub->setGeometry(QRect(placed.topLeft(), placed.size() + frame));
    }
    return list;
}

namespace {

// The windows for scripts/screenshot: the list of the data file given to the tool (with its event file beside
// it), and the two dialogs over it.
const bool registered = [] {
    registerWindow(QStringLiteral("events"),
                   [](WindowContext& c) -> QWidget* { return showEventList(c.mainWindow, true); });
    registerWindow(QStringLiteral("event-filter"), [](WindowContext& c) -> QWidget* {
        return new TFormEventSort(showEventList(c.mainWindow, false)->filter(), &c.mainWindow);
    });
    registerWindow(QStringLiteral("event-print"), [](WindowContext& c) -> QWidget* {
        return new TFormDrukuj(*showEventList(c.mainWindow, false), &c.mainWindow);
    });
    return true;
}();

}  // namespace

}  // namespace panlink
