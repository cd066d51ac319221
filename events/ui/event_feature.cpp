// The event list as a feature of the program: "Zdarzenia" and its toolbar button, the single list window in
// the work area, and the list's dialogs for scripts/screenshot.

#include <QMdiSubWindow>
#include <QSettings>

#include "core/device_kind.h"
#include "events/ui/event_windows.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/feature_registry.h"
#include "shell/workbench/workbench.h"

namespace panlink {

namespace {

const QString kEventList = QStringLiteral("events");

QWidget* createEventList(Workbench& workbench) {
    auto* list = new TFormEV(workbench.ws(), &workbench.settings(), workbench.serviceMode());
    list->setAttribute(Qt::WA_DeleteOnClose);
    // The frame takes the list's own size (the remembered one, or a screenful of rows), not its size hint.
    list->setProperty("placedGeometry", list->geometry());
    EngineEvents& events = workbench.events();
    QObject::connect(&events, &EngineEvents::viewChanged, list,
                     [list](View view) { list->refreshView(static_cast<int>(view)); });
    // The list shows the events of the data that was open; a new device closes it.
    QObject::connect(&events, &EngineEvents::closeRequested, list, [list](Window window) {
        if (window != Window::EventList)
            return;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(list->parentWidget()))
            frame->close();
        else
            list->close();
    });
    return list;
}

void placeEventList(Workbench&, QWidget* window, bool created) {
    auto* list = static_cast<TFormEV*>(window);
    if (!created) {
        list->reload();
        return;
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(list->parentWidget())) {
        const QRect placed = list->property("placedGeometry").toRect();
        const QSize frame = sub->size() - list->size();
        sub->setGeometry(QRect(placed.topLeft(), placed.size() + frame));
    }
}

TFormEV* showEventList(Workbench& workbench) {
    return static_cast<TFormEV*>(workbench.showWindow(kEventList));
}

const bool registered = [] {
    registerCommand({.name = "events", .id = CommandId::EventList, .menu = "Centrala", .order = 20,
                     .text = QObject::tr("Zdarzenia"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_L),
                     .run = [](Workbench& w) { showEventList(w); }, .toolbar = 10,
                     .hint = QObject::tr("Lista zdarzeń")});
    registerWindow({.name = kEventList, .create = createEventList, .workArea = true, .shown = placeEventList});
    // The list's dialogs over the list of the data file given to the tool (with its event file beside it).
    registerWindow({.name = "event-filter",
                    .create = [](Workbench& w) -> QWidget* {
                        return new TFormEventSort(showEventList(w)->filter(), w.dialogParent());
                    },
                    .single = false});
    registerWindow({.name = "event-print",
                    .create = [](Workbench& w) -> QWidget* {
                        return new TFormDrukuj(*showEventList(w), w.dialogParent());
                    },
                    .single = false});
    return true;
}();

}  // namespace

}  // namespace panlink
