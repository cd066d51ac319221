// "Komunikacja" as the shell offers it: the port settings, the direct port, and the panel commands that read,
// write, read events and cancel on whichever line they take.

#include "commands/panel_commands.h"
#include "shell/ui/config_dialog.h"
#include "shell/ui/shell_commands.h"
#include "shell/ui/shell_services.h"
#include "shell/workbench/feature_registry.h"

namespace panlink {

namespace {

ShellServices& shell(Workbench& workbench) {
    return static_cast<ShellServices&>(workbench);
}

void showPortSettings(ShellServices& services, bool directWasOpen, bool modemWasOpen);

void commandPortSettings(ShellServices& services) {
    TSerialPort& port = services.port();
    Workspace& ws = services.ws();
    const bool directWasOpen = ws.directPortOpen;
    const bool modemWasOpen = ws.modemPortOpen;
    // The open port is hung up and closed first (a closed one goes at once); the dialog shows after it.
    port.hangUpAndClose([&services, directWasOpen, modemWasOpen] {
        showPortSettings(services, directWasOpen, modemWasOpen);
    });
}

void showPortSettings(ShellServices& services, bool directWasOpen, bool modemWasOpen) {
    auto* dialog = new TFormConfig(services, services.dialogParent());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The ports come back as they were once the dialog closes.
    QObject::connect(dialog, &QDialog::finished, &services, [&services, directWasOpen, modemWasOpen] {
        TSerialPort& port = services.port();
        if (directWasOpen)
            services.openDirectPort(TSerialPort::OpenFailure::Report);
        else if (modemWasOpen)
            port.openPort(PortRole::Modem, TSerialPort::OpenFailure::Report);
        port.refreshIndicators();
    });
    dialog->open();
}

void commandRs232(ShellServices& services) {
    Workspace& ws = services.ws();
    if (ws.modemPortOpen) {
        services.showWindow(QStringLiteral("modem-window"));
        return;
    }
    if (!ws.directPortOpen)
        services.openDirectPort(TSerialPort::OpenFailure::Report);
}

void commandRead(Workbench& workbench) {
    PanelCommands& commands = workbench.engine().panelCommands();
    commands.report(commands.read());
    workbench.showPendingMessage();
}

void commandWrite(Workbench& workbench) {
    PanelCommands& commands = workbench.engine().panelCommands();
    commands.report(commands.write());
    workbench.showPendingMessage();
}

void commandReadEvents(Workbench& workbench) {
    PanelCommands& commands = workbench.engine().panelCommands();
    // The events are kept beside the data file: without one the installer saves first, then the read runs.
    if (workbench.ws().currentFileName.empty()) {
        const PanelCommands::Refusal refused = commands.readEvents();
        workbench.askThen(refused.text, Buttons::YesCancel, std::nullopt, [&workbench](Answer answer) {
            if (answer != Answer::Yes)
                return;
            saveFileAsWithDialog(shell(workbench));
            if (!workbench.ws().currentFileName.empty())
                commandReadEvents(workbench);
        });
        return;
    }
    workbench.showWindow(QStringLiteral("events"));
    commands.report(commands.readEvents());
    workbench.showPendingMessage();
}

// The modem procedure's hooks into the program: the number it asks for, the kind a session brings, the
// on-line windows it closes.
void wireModem(Workbench& workbench) {
    ShellServices& services = shell(workbench);
    ModemSession& modem = services.modem();
    modem.askDialNumber = [&services](const ModemSession::DialNumberAnswer& answer) {
        QWidget* over = services.modem().windowVisible() ? services.openWindow(QStringLiteral("modem-window")) : nullptr;
        services.askTextThen(over, QObject::tr("Numer telefonu"), QObject::tr("Numer telefonu centrali:"),
                             [answer](const std::optional<QString>& typed) {
                                 answer(typed ? std::optional<std::string>(typed->toStdString()) : std::nullopt);
                             });
    };
    // A session with a panel of another kind makes it the current kind: the status bar, the commands and the
    // editor follow at once.
    modem.takeKind = [&services] {
        services.refresh(View::StatusBar);
        services.refresh(View::Editor);
    };
    modem.closeOnlineWindows = [&services] {
        for (const Window window : {Window::KeypadTarnMira, Window::KeypadVela, Window::LocalTarnConnection})
            services.closeWindow(window);
    };
}

const bool registered = [] {
    registerSetUp(wireModem);
    registerMenu({"Komunikacja", QObject::tr("&Komunikacja"), 30});
    registerCommand({.name = "portSettings", .id = CommandId::PortSettings, .menu = "Komunikacja", .order = 10,
                     .text = QObject::tr("Konfiguracja"), .run = [](Workbench& w) { commandPortSettings(shell(w)); },
                     .toolbar = 80, .hint = QObject::tr("Konfiguracja")});
    registerCommand({.name = "rs232", .id = CommandId::Rs232, .menu = "Komunikacja", .order = 20,
                     .text = QObject::tr("RS-232"), .shortcut = QKeySequence(Qt::ALT | Qt::Key_R),
                     .run = [](Workbench& w) { commandRs232(shell(w)); },
                     .checked = [](Workbench& w) { return w.ws().directPortOpen; }});
    registerCommand({.name = "read", .id = CommandId::Read, .menu = "Komunikacja", .order = 60,
                     .separatorBefore = true, .text = QObject::tr("Odczyt"),
                     .shortcut = QKeySequence(Qt::CTRL | Qt::Key_O), .run = commandRead, .toolbar = 20,
                     .hint = QObject::tr("Odczyt")});
    registerCommand({.name = "write", .id = CommandId::Write, .menu = "Komunikacja", .order = 70,
                     .text = QObject::tr("Zapis"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Z),
                     .run = commandWrite, .toolbar = 30, .hint = QObject::tr("Zapis")});
    registerCommand({.name = "readEvents", .id = CommandId::ReadEvents, .menu = "Komunikacja", .order = 80,
                     .text = QObject::tr("Odczyt zdarzeń"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_E),
                     .run = commandReadEvents, .toolbar = 50, .hint = QObject::tr("Odczyt zdarzeń")});
    registerCommand({.name = "cancel", .id = CommandId::Cancel, .text = QObject::tr("Przerwij transmisję"),
                     .run = [](Workbench& w) { w.engine().panelCommands().cancel(); }, .toolbar = 40,
                     .hint = QObject::tr("Przerwij transmisję")});
    return true;
}();

}  // namespace

}  // namespace panlink
