// The shell's moments (start, idle, exit) and the file commands: "Plik", "Centrala" and "Pomoc" as the
// shell's feature registers them.

#include "shell/ui/shell_commands.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QTimer>

#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/dos_import.h"
#include "core/new_device.h"
#include "core/qt/path_qt.h"
#include "core/tarn_conversion.h"
#include "shell/ui/about_window.h"
#include "shell/ui/diagnostics_window.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "users/ui/new_password_dialog.h"

namespace panlink {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Features receive a Workbench, and the shell's commands rely on it being the ShellServices
// object; the cast is not checked.
ShellServices& shell(Workbench& workbench) {
    return static_cast<ShellServices&>(workbench);
}

void commandOpen(ShellServices& services) {
    Workspace& ws = services.ws();
    // Cancel at the unsaved-changes question leaves the current data untouched and shows no file
    // dialog.
    if (askToSaveChanges(ws) == Answer::Cancel)
        return;
    const QString data = QObject::tr("Dane");
    // The first filter, selected by default, covers all the data kinds including .BAK copies. The
    // dialog starts in the workspace data folder.
    const QStringList filters{
        QObject::tr("Dane Vela/Mira/Tarn") + QStringLiteral(" (*.sad *.c?? *.c??.BAK *.C?? *.C??.BAK)"),
        data + QStringLiteral(" Vela (*.Cv? *.CV?)"),
        data + QStringLiteral(" Mira (*.Cm? *.CM?)"),
        data + QStringLiteral(" Tarn (*.Ct? *.CT?)"),
        data + QStringLiteral(" DOS (*.sad *.prd *.SAD *.PRD)"),
        data + QStringLiteral(" Gatra (*.CF? *.cf?)"),
        data + QStringLiteral(" *.CE? (*.CE? *.ce?)"),
        QStringLiteral("*.* (*)"),
    };
    const QString path =
        QFileDialog::getOpenFileName(services.dialogParent(), QObject::tr("Otwórz plik danych"),
                                     qtPath(ws.dataFolder), filters.join(QStringLiteral(";;")));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        openFileFromMenu(services, path);
}

void commandSave(ShellServices& services) {
    saveDataFile(services.ws());
    // Shows whatever message the save left pending.
    services.showPendingMessage();
}

void commandNewGsm(ShellServices& services) {
    Workspace& ws = services.ws();
    if (askToSaveChanges(ws) == Answer::Cancel)
        return;
    // The direct port is opened, silently, only when a GSM module was selected.
    if (selectGsmModule(ws))
        services.openDirectPort(TSerialPort::OpenFailure::Silent);
    services.showPendingMessage();
    services.refresh(View::StatusBar);
    // The module's window opens (or, open already, takes the template).
    services.refresh(View::Editor);
    services.showWindow(editorWindowFor(ws.deviceKind));
}

void commandDosImport(ShellServices& services) {
    const QString folder = QFileDialog::getExistingDirectory(
        services.dialogParent(), QObject::tr("Katalog danych systemów alarmowych:") + QStringLiteral(" DOS"));
    if (folder.isEmpty())
        return;
    importDosFolder(services.ws(), folder.toStdString());
    rebuildDataFileList(services.ws());
    services.showPendingMessage();
}

void commandConvert(ShellServices& services, bool up) {
    Workspace& ws = services.ws();
    // For up, takes the first target above the current kind; for down, the first target at or
    // below it. It converts once, and with no such target only the message and the refreshes run.
    for (const int target : tarnConversionTargets(ws)) {
        if ((target > ws.deviceKind) == up) {
            convertTarnVersion(ws, target);
            break;
        }
    }
    services.showPendingMessage();
    services.refresh(View::StatusBar);
    services.refresh(View::Editor);
}

// "Konwertuj do wersji +/-": captions and visibility follow the kind each time the menu opens.
void refreshConversionItems(Workbench& workbench, QMenu& menu) {
    Workspace& ws = workbench.ws();
    int up = 0;
    int down = 0;
    // For each side the last matching target wins, and 0 means none. With targets 3 and 5 and kind
    // 4, up is 5 and down is 3.
    for (const int target : tarnConversionTargets(ws))
        (target > ws.deviceKind ? up : down) = target;
    for (QAction* action : menu.actions()) {
        // Only the convertUp and convertDown items are touched; every other item in the menu gets
        // -1 and is skipped.
        const int target = action->objectName() == QLatin1String("convertUp")     ? up
                           : action->objectName() == QLatin1String("convertDown") ? down
                                                                                  : -1;
        if (target < 0)
            continue;
        // A side with no target hides its item.
        action->setVisible(target != 0);
        if (target != 0) {
            // The caption's words in the user's language, the version number as it stands.
            const std::string caption = tarnConversionCaption(target);
            // Splits off the trailing digits. For "abc 12" the last non-digit is at index 3, so
            // "abc " is translated and "12" is appended. An all-digit caption gives npos + 1 = 0,
            // so the whole caption counts as the number.
            const std::size_t number = caption.find_last_not_of("0123456789") + 1;
            action->setText(qs(ws.tr(caption.substr(0, number)) + caption.substr(number)));
        }
    }
}

void commandDiagnostics(Workbench& workbench) {
    workbench.showWindow(QStringLiteral("diagnostics"));
}

// Registers this file's menus, commands, menu hook and window once, when the static is
// initialised.
const bool registered = [] {
    registerMenu({"Plik", QObject::tr("&Plik"), 10});
    registerMenu({"Plik/Nowy", QObject::tr("Nowy"), 40});
    registerMenu({"Plik/Konfiguracja", QObject::tr("Konfiguracja"), 50});
    registerMenu({"Centrala", QObject::tr("&Centrala"), 20});
    registerMenu({"Pomoc", QObject::tr("Po&moc"), 40});

    registerCommand({.name = "open", .id = CommandId::Open, .menu = "Plik", .order = 10,
                     .text = QObject::tr("Otwórz..."), .shortcut = Qt::Key_F3,
                     .run = [](Workbench& w) { commandOpen(shell(w)); }});
    registerCommand({.name = "save", .id = CommandId::Save, .menu = "Plik", .order = 20,
                     .text = QObject::tr("Zapisz"), .shortcut = Qt::Key_F2,
                     .run = [](Workbench& w) { commandSave(shell(w)); }});
    registerCommand({.name = "saveAs", .id = CommandId::SaveAs, .menu = "Plik", .order = 30,
                     .text = QObject::tr("Zapisz jako..."), .shortcut = QKeySequence(Qt::SHIFT | Qt::Key_F2),
                     .run = [](Workbench& w) { saveFileAsWithDialog(shell(w)); }});
    // The new-device items take orders 10, 11, 12 and onward in table order. Each is named "new"
    // plus its tag and carries that tag into its command.
    int order = 10;
    for (const NewDeviceItem& item : kNewDeviceItems) {
        const int tag = item.tag;
        registerCommand({.name = QStringLiteral("new%1").arg(tag), .id = CommandId::NewDevice,
                         .menu = "Plik/Nowy", .order = order++, .text = qs(std::string(item.caption)),
                         .run = [tag](Workbench& w) { selectNewDeviceFromMenu(shell(w), tag); }});
    }
    registerCommand({.name = "newGsm", .id = CommandId::NewGsm, .menu = "Plik/Nowy", .order = 110,
                     .text = QObject::tr("Moduł GSM"), .run = [](Workbench& w) { commandNewGsm(shell(w)); }});
    registerCommand({.name = "dosImport", .id = CommandId::DosImport, .menu = "Plik/Konfiguracja", .order = 30,
                     .text = QObject::tr("Importuj dane DOS"),
                     .run = [](Workbench& w) { commandDosImport(shell(w)); }});
    registerCommand({.name = "exit", .id = CommandId::Exit, .menu = "Plik", .order = 60, .separatorBefore = true,
                     .text = QObject::tr("Wyjście"), .shortcut = QKeySequence(Qt::ALT | Qt::Key_X),
                     .run = [](Workbench& w) { w.dialogParent()->close(); }, .toolbar = 100,
                     .hint = QObject::tr("Wyjście z programu"), .toolbarGap = true});

    registerCommand({.name = "editor", .id = CommandId::Editor, .menu = "Centrala", .order = 10,
                     .text = QObject::tr("Dane"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_D),
                     .run = [](Workbench& w) { w.showWindow(editorWindowFor(w.ws().deviceKind)); }});
    registerCommand({.name = "convertUp", .id = CommandId::ConvertUp, .menu = "Centrala", .order = 30,
                     .separatorBefore = true, .text = QObject::tr("Konwertuj do wersji +"),
                     .run = [](Workbench& w) { commandConvert(shell(w), true); }});
    registerCommand({.name = "convertDown", .id = CommandId::ConvertDown, .menu = "Centrala", .order = 40,
                     .text = QObject::tr("Konwertuj do wersji -"),
                     .run = [](Workbench& w) { commandConvert(shell(w), false); }});
    registerMenuHook({"Centrala", refreshConversionItems});

    registerCommand({.name = "about", .id = CommandId::About, .menu = "Pomoc", .order = 10,
                     .text = QObject::tr("O programie..."), .run = [](Workbench& w) {
                         auto* about = new TFormAbout(w.dialogParent());
                         about->setAttribute(Qt::WA_DeleteOnClose);
                         about->showCentred(w.dialogParent());
                     }});
    registerCommand({.name = "help", .id = CommandId::Help, .menu = "Pomoc", .order = 20,
                     .text = QObject::tr("Pomoc"), .shortcut = Qt::Key_F1,
                     .run = [](Workbench& w) { showHelp(w.dialogParent()); }});

    // Placed on the service toolbar and in no menu.
    registerCommand({.name = "diagnostics", .id = CommandId::Diagnostics, .order = 2, .text = QObject::tr("Testy"),
                     .run = commandDiagnostics, .serviceBar = true});
    registerWindow({.name = "diagnostics", .create = [](Workbench& w) -> QWidget* {
                        auto* window = new TFormDiag(shell(w), w.dialogParent());
                        // The diagnostics window can open the event list through the workbench.
                        window->showEventList = [&w] { w.showWindow(QStringLiteral("events")); };
                        // Each idle pass refreshes the window's indicators while it is visible.
                        // The connection uses the window as its context, so it ends when the
                        // window is destroyed.
                        QObject::connect(&w.events(), &EngineEvents::idle, window, [window] {
                            if (window->isVisible())
                                window->refreshIndicators();
                        });
                        return window;
                    }});
    return true;
}();

}  // namespace

void openFileFromMenu(ShellServices& services, const QString& path) {
    Workspace& ws = services.ws();
    const std::filesystem::path file = filesystemPath(path);
    // A failed open only shows its message; the event folder and the recent list stay as they
    // were.
    if (!openDataFile(ws, file)) {
        services.showPendingMessage();
        return;
    }
    // A file inside the data folder clears eventFolder and joins the recent list. A file elsewhere
    // sets eventFolder to its own folder, so /x/y/abc.c12 gives /x/y, and it is not added to the
    // recent list.
    if (isInDataFolder(ws, file)) {
        ws.eventFolder.clear();
        services.addRecent(path);
    } else {
        ws.eventFolder = file.parent_path();
    }
    services.refresh(View::StatusBar);
    services.refresh(View::Editor);
    services.refresh(View::EventList);
}

void openRecentFile(ShellServices& services, const QString& path) {
    // Any answer other than Cancel goes on to open the file.
    if (askToSaveChanges(services.ws()) != Answer::Cancel)
        openFileFromMenu(services, path);
}

void saveFileAs(ShellServices& services, const QString& chosen) {
    Workspace& ws = services.ws();
    // Without the save right, or with an empty name from a cancelled dialog, nothing is written
    // and no message is shown.
    if (!(ws.userRights & users::right::kSave) || chosen.isEmpty())
        return;
    const SaveAsResult result = saveDataFileAs(ws, filesystemPath(chosen));
    // Only a successful save inside the data folder adds the path the save reports as written to
    // the recent list.
    if (result.status == WriteStatus::Ok && result.inDataFolder)
        services.addRecent(qtPath(result.written));
    services.showPendingMessage();
}

void saveFileAsWithDialog(ShellServices& services) {
    Workspace& ws = services.ws();
    // The dialog starts at the current file name inside the data folder.
    const QString start = qtPath(ws.dataFolder / pathFromText(ws.currentFileName));
    const QString chosen =
        QFileDialog::getSaveFileName(services.dialogParent(), QObject::tr("Zapisz jako..."), start,
                                     QObject::tr("Dane centrali alarmowej") + QStringLiteral(" (*.c*)"));
    saveFileAs(services, chosen);
}

void selectNewDeviceFromMenu(ShellServices& services, int tag) {
    Workspace& ws = services.ws();
    // The radio receiver window is marked closed before the kind changes.
    ws.markWindowClosed(Window::RadioReceiver);
    selectNewDevice(ws, tag);
    services.refresh(View::StatusBar);
    services.refresh(View::Editor);
    // The pending message is shown only when an error or info text is waiting.
    if (!ws.pendingError().empty() || !ws.pendingInfo().empty())
        services.showPendingMessage();
}

void startWithTemplate(ShellServices& services) {
    // The program starts without a question: the template is the starting point, not a change.
    selectNewDeviceFromMenu(services, kind::TarnV4);
    Workspace& ws = services.ws();
    // A port that fails to open at start reports nothing.
    services.openDirectPort(TSerialPort::OpenFailure::Silent);
    rebuildDataFileList(ws);
    ws.trace("File List count: " + std::to_string(ws.dataFileList.size()));
}

void keepPanelParity(ShellServices& services) {
    Workspace& ws = services.ws();
    TSerialPort& port = services.port();
    // Even parity is set only on an open, direct line with no transfer running. The current kind
    // must be a panel, the line must be on no parity, and the radio receiver must not hold a claim
    // on the port.
    if (port.isOpen() && port.openRole() == PortRole::Direct && ws.transferState() == TransferState::Idle &&
        port.claimant() != Claimant::RadioReceiver && isPanel(ws.deviceKind) &&
        port.currentLine().parity == Parity::None) {
        port.setParity(static_cast<uint8_t>(Parity::Even));
    }
}

void portIndicatorClicked(ShellServices& services) {
    Workspace& ws = services.ws();
    // While the modem holds the port, the click brings up the modem window. Otherwise it toggles
    // the direct port.
    if (ws.modemPortOpen) {
        services.showWindow(QStringLiteral("modem-window"));
        return;
    }
    if (ws.directPortOpen)
        services.port().hangUpAndClose();
    else
        services.openDirectPort(TSerialPort::OpenFailure::Report);
}

void openNewPasswordDialog(ShellServices& services, bool computerFixed) {
    // The last proposal may have to come from the keyring first; the dialog opens when it is known.
    services.proposedComputerPassword().load([&services, computerFixed](const QString& last) {
        Workspace& ws = services.ws();
        const NewPasswordProposal proposal = proposeNewPasswords(ws, last.toStdString(), computerFixed);
        auto* dialog = new TFormNewPswd(ws, proposal, services.dialogParent());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        // On save, the next proposal is stored when there is one, and the editor is refreshed.
        QObject::connect(dialog, &TFormNewPswd::saved, &services, [&services](const NewPasswordsStored& stored) {
            if (stored.nextProposal)
                services.proposedComputerPassword().store(qs(*stored.nextProposal));
            services.refresh(View::Editor);
            // The new passwords go to the panel at once, as "Zapis" would write them.
            QTimer::singleShot(0, &services, [&services] {
                if (auto* frame = qobject_cast<TForm1*>(services.dialogParent()))
                    frame->trigger(QStringLiteral("write"));
            });
        });
        dialog->open();
    });
}

bool askBeforeExit(ShellServices& services) {
    Workspace& ws = services.ws();
    // Returning false here leaves the frame's exiting_ unset, so a later close asks again.
    if (isSessionState(ws.transferState()) && !ws.modemOverRs) {
        // The session is ended from the modem window first; it comes to the front, centred on the main window.
        if (QWidget* window = services.showWindow(QStringLiteral("modem-window")); window && services.dialogParent()) {
            QRect frame = window->frameGeometry();
            frame.moveCenter(services.dialogParent()->frameGeometry().center());
            window->move(frame.topLeft());
        }
        return false;
    }
    const QString name = QApplication::applicationName();
    std::string question = ws.tr("Czy na pewno chcesz zamknąć program ");
    // The "GE" edition gets a question of its own; every other edition gets the program name
    // appended.
    if (ws.edition.code == "GE")
        question = ws.tr("Czy na pewno chcesz zamknąć program?");
    else
        question += " " + name.toStdString() + "? \r";
    if (services.ask(question, Buttons::YesNo, Sound::Ding) != Answer::Yes)
        return false;
    ws.markWindowClosed(Window::RadioReceiver);
    // Cancel at the save question stops the exit.
    if (askToSaveChanges(ws) == Answer::Cancel)
        return false;
    // Data read from a panel but never saved to a file brings one more question. If the answer is
    // Yes and the Save As leaves no file name, for example because the dialog was cancelled, the
    // exit stops.
    if (ws.currentFileName.empty() && ws.readFromPanel) {
        if (services.ask(ws.tr("Zapisać odczytane dane na dysku? "), Buttons::YesNo, std::nullopt) == Answer::Yes) {
            saveFileAsWithDialog(services);
            if (ws.currentFileName.empty())
                return false;
        }
    }
    return true;
}

void leaveLines(ShellServices& services, std::function<void()> done) {
    TSerialPort& port = services.port();
    // With the port closed, done runs at once, before leaveLines returns.
    if (!port.isOpen()) {
        done();
        return;
    }
    // A Tarn on the cable leaves its on-line mode with the program: the keypad's cycle stops first. (Only a
    // Tarn has that mode; a module or a Mira on the cable is not sent the text.)
    if (services.ws().directPortOpen && isTarn(services.ws().deviceKind)) {
        services.engine().online().close();
        services.engine().online().sendExitDownload();
    }
    // Any transfer is cancelled. The port is hung up and closed 500 ms later, and done is passed
    // on to run when the close completes.
    services.transfers().cancel();
    // The port is captured by reference, so the services' port must still exist when the timer
    // fires.
    services.ws().scheduler()->runAfter(Millis(500), [&port, done = std::move(done)] {
        port.hangUpAndClose(done);
    });
}

}  // namespace panlink
