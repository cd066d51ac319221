// The modem and the local connections as features of the program: "Modem", "Połącz lokalnie z..." and
// "Zakończ komunikację", the modem window, and the windows scripts/screenshot renders.

#include <QObject>

#include "engine/engine.h"
#include "modem/modem_list.h"
#include "modem/ui/local_connection_window.h"
#include "modem/ui/modem_details_dialog.h"
#include "modem/ui/modem_window.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/feature_registry.h"
#include "shell/workbench/workbench.h"

namespace panlink {
namespace {

// The registry name under which the modem window is created and shown.
const QString kModemWindow = QStringLiteral("modem-window");

// Declared ahead because commandModem passes it as a callback before its definition.
void startModem(Workbench& workbench);

void commandModem(Workbench& workbench) {
    Workspace& ws = workbench.ws();
    ModemSession& modem = workbench.engine().modem();
    // Each run clears modemOverRs first; that flag also decides whether Zakończ komunikację is
    // visible.
    ws.modemOverRs = false;
    // A modem window that is showing or waits in the tray only comes to the front.
    if (modem.windowVisible() || modem.trayIconVisible()) {
        workbench.showWindow(kModemWindow);
        return;
    }
    // The direct cable is hung up and closed before the modem port opens.
    TSerialPort& port = workbench.engine().port();
    if (ws.directPortOpen) {
        // Starting waits for the close callback, so the modem port opens only after the direct
        // cable has been hung up and closed.
        port.hangUpAndClose([&workbench] { startModem(workbench); });
        return;
    }
    startModem(workbench);
}

void startModem(Workbench& workbench) {
    // If the modem port does not open, nothing further happens here.
    if (!workbench.engine().openModemPort(TSerialPort::OpenFailure::Report))
        return;
    // The procedure shows its window as it goes.
    workbench.windowOf(kModemWindow);
    workbench.engine().modem().start(workbench.engine().port().modemSettings);
}

QWidget* createModemWindow(Workbench& workbench) {
    auto* window = new TFormModProc(workbench.ws(), workbench.engine().modem(), workbench.dialogParent());
    // Views are forwarded as ints; commandsChanged redraws View::Commands. The window is the
    // context of both connections, so they end when it is destroyed.
    const auto redraw = [window](View view) { window->refreshView(static_cast<int>(view)); };
    QObject::connect(&workbench.events(), &EngineEvents::viewChanged, window, redraw);
    QObject::connect(&workbench.events(), &EngineEvents::commandsChanged, window,
                     [redraw] { redraw(View::Commands); });
    return window;
}

// Where it waits (hidden to its icon or behind other windows), the modem window comes to the front.
void showModemWindow(Workbench& workbench, QWidget* window, bool) {
    ModemSession& modem = workbench.engine().modem();
    // restore() runs first; the window is shown again only if the session then says it should be
    // visible.
    modem.restore();
    if (!window->isVisible() && modem.windowVisible())
        window->show();
    window->raise();
    window->activateWindow();
}

const bool registered = [] {
    registerMenu({"Komunikacja/Połącz lokalnie z...", QObject::tr("Połącz lokalnie z..."), 40});
    registerCommand({.name = "modem", .id = CommandId::Modem, .menu = "Komunikacja", .order = 30,
                     .text = QObject::tr("Modem"), .shortcut = QKeySequence(Qt::ALT | Qt::Key_T),
                     .run = commandModem, .toolbar = 70, .hint = QObject::tr("Modem"),
                     .checked = [](Workbench& w) { return w.ws().modemPortOpen; }});
    registerCommand({.name = "localTarn", .id = CommandId::LocalTarn, .menu = "Komunikacja/Połącz lokalnie z...",
                     .order = 10, .text = QObject::tr("Tarn (RS-232, bez użycia manipulatora)"),
                     .shortcut = QKeySequence(Qt::CTRL | Qt::Key_1),
                     .run = [](Workbench& w) { commandLocalTarn(w.dialogParent(), w.engine()); }});
    registerCommand({.name = "localMira", .id = CommandId::LocalMira, .menu = "Komunikacja/Połącz lokalnie z...",
                     .order = 20, .text = QObject::tr("Mira - RS232(TTL)"),
                     .shortcut = QKeySequence(Qt::CTRL | Qt::Key_6), .run = [](Workbench& w) {
                         commandLocalStart(w.dialogParent(), w.engine(), LocalStart::Family::Mira);
                     }});
    registerCommand({.name = "localVela", .id = CommandId::LocalVela, .menu = "Komunikacja/Połącz lokalnie z...",
                     .order = 30, .text = QObject::tr("Vela - RS232(TTL)"),
                     .shortcut = QKeySequence(Qt::CTRL | Qt::Key_5), .run = [](Workbench& w) {
                         commandLocalStart(w.dialogParent(), w.engine(), LocalStart::Family::Vela);
                     }});
    registerCommand({.name = "endSession", .id = CommandId::EndSession, .menu = "Komunikacja", .order = 50,
                     .text = QObject::tr("Zakończ komunikację"),
                     .run = [](Workbench& w) { w.engine().modem().endCommunication(); },
                     .visible = [](Workbench& w) { return w.ws().modemOverRs; }});

    registerWindow({.name = kModemWindow, .create = createModemWindow, .shown = showModemWindow});
    registerSetUp([](Workbench& workbench) {
        // A close request for the service prompt goes to closeServicePrompt, which never creates a
        // prompt.
        QObject::connect(&workbench.events(), &EngineEvents::closeRequested, workbench.dialogParent(),
                         [&workbench](Window window) {
                             if (window == Window::ServicePrompt)
                                 closeServicePrompt(workbench.dialogParent());
                         });
    });

    // Windows for scripts/screenshot.
    registerWindow({.name = "modem-details", .create = [](Workbench& w) -> QWidget* {
                        // Each dialog gets its own list, deleted when the dialog is destroyed; the
                        // tester is a non-empty do-nothing function, so Testuj is enabled but has
                        // no effect.
                        auto* list = new ModemList(w.ws().programFolder / "modem.ini");
                        auto* dialog = new ModemDetailsDialog(
                            w.engine().port().modemSettings, *list, [](LinkSettings&) {}, w.dialogParent());
                        QObject::connect(dialog, &QObject::destroyed, [list] { delete list; });
                        return dialog;
                    },
                    .single = false});
    registerWindow({.name = "local-tarn", .create = [](Workbench& w) -> QWidget* {
                        return new TFormRsCon(w.engine().localTarnWizard(), w.dialogParent());
                    },
                    .single = false});
    registerWindow({.name = "service-prompt", .create = [](Workbench& w) -> QWidget* {
                        LocalStart& start = w.engine().localStart();
                        auto* prompt = new ServiceFunctionPrompt(start, w.dialogParent());
                        prompt->show(QString::fromStdString(start.promptText(LocalStart::Family::Vela)));
                        // Only the box is returned; the prompt stays alive as a child of the
                        // dialog parent.
                        return prompt->box();
                    },
                    .single = false});
    return true;
}();

}  // namespace
}  // namespace panlink
