#include "shell/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/dos_import.h"
#include "core/new_device.h"
#include "core/qt/path_qt.h"
#include "core/tarn_conversion.h"
#include "core/workspace.h"
#include "editors/ui/editor_windows.h"
#include "events/ui/event_list_shell.h"
#include "modem/modem_session.h"
#include "modem/ui/local_connection_window.h"
#include "modem/ui/modem_window.h"
#include "shell/ui/about_window.h"
#include "shell/ui/config_dialog.h"
#include "shell/ui/diagnostics_window.h"
#include "shell/ui/help_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/sound_player.h"
#include "shell/ui/window_positions.h"
#include "users/ui/new_password_dialog.h"
#include "users/ui/password_dialog.h"
#include "users/ui/users_editor.h"
#include "users/user_table.h"

namespace panlink {

namespace {

namespace right = users::right;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The tooltip of a command whose window is not part of this build yet.
QString notBuiltTip(const QString& what) {
    return QObject::tr("%1: ta część programu nie jest jeszcze dostępna.").arg(what);
}

bool isDirectPanelKind(DeviceKind k) {
    return (k >= 0x01 && k <= 0x0F) || (k >= 0x64 && k <= 0x6F);
}

}  // namespace

TForm1::TForm1(ShellServices& services, StartOptions options, QWidget* parent)
    : QMainWindow(parent), services_(services), options_(options) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QApplication::applicationName());
    services_.setDialogParent(this);
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);

    idleTimer_ = new QTimer(this);
    idleTimer_->setSingleShot(true);
    idleTimer_->setInterval(0);
    connect(idleTimer_, &QTimer::timeout, this, &TForm1::idlePass);
    messageTimer_ = new QTimer(this);
    messageTimer_->setSingleShot(true);
    messageTimer_->setInterval(5);
    connect(messageTimer_, &QTimer::timeout, this, &TForm1::showPendingMessage);

    buildCommands();
    buildMenus();
    buildToolbars();
    buildStatusBar();

    // The log always exists, so the protocols' trace is kept whether the window shows or not.
    diagnostics_ = new TFormDiag(services_, this);
    diagnostics_->showEventList = [this] { showEventList(*this, options_.serviceToolbar); };

    connect(&services_, &ShellServices::refreshRequested, this, &TForm1::onRefresh);
    connect(&services_, &ShellServices::imageRefreshRequested, this, &TForm1::onImageRefresh);
    connect(&services_, &ShellServices::pendingMessagePosted, this, [this] { messageTimer_->start(); });
    connect(&services_, &ShellServices::recentFilesChanged, this, &TForm1::refreshRecentMenu);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &TForm1::scheduleIdle);
    connect(&services_, &ShellServices::windowCloseRequested, this, [this](int window) {
        // Subsystem windows name the engine window they are with the property "panlinkWindow".
        for (QMdiSubWindow* sub : mdi_->subWindowList()) {
            const QVariant shown = sub->widget() ? sub->widget()->property("panlinkWindow") : QVariant();
            if (shown.isValid() && shown.toInt() == window)
                sub->close();
        }
    });
    wireModem();
    connect(&services_, &ShellServices::windowCloseRequested, this, [this](int window) {
        if (window == static_cast<int>(Window::ServicePrompt))
            closeServicePrompt(this);
    });
    connect(&services_, &ShellServices::newPasswordDialogRequested, this, [this](bool computerFixed) {
        newPasswordRequest_ = newPasswordRequest_.value_or(false) || computerFixed;
        scheduleIdle();
    });

    resize(1024, 700);
    restoreWindowPosition(services_.settings(), *this, true);
    refreshRecentMenu();
    refreshIndicators();

    if (options_.splash) {
        splash_ = new TFormAbout(this);
        splash_->showCentred(this);
    }
    QTimer::singleShot(0, this, &TForm1::firstIdle);
}

TForm1::~TForm1() {
    services_.setDialogParent(nullptr);
}

QAction* TForm1::addCommand(const QString& id, const QString& text, const QKeySequence& shortcut,
                            std::function<void()> run, std::function<bool()> enabled,
                            const QString& missing) {
    auto* action = new QAction(text, this);
    action->setObjectName(id);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    Command command{action, std::move(run), std::move(enabled), missing};
    if (!missing.isEmpty()) {
        action->setToolTip(notBuiltTip(missing));
        action->setStatusTip(notBuiltTip(missing));
        action->setEnabled(false);
    }
    connect(action, &QAction::triggered, this, [this, id] { trigger(id); });
    commands_[id] = std::move(command);
    return action;
}

QAction* TForm1::commandAction(const QString& id) const {
    const auto found = commands_.find(id);
    return found == commands_.end() ? nullptr : found->second.action;
}

bool TForm1::trigger(const QString& id) {
    const auto found = commands_.find(id);
    if (found == commands_.end())
        return false;
    const Command& command = found->second;
    if (!command.missing.isEmpty() || !command.run || (command.enabled && !command.enabled()))
        return false;
    command.run();
    scheduleIdle();
    return true;
}

void TForm1::buildCommands() {
    Workspace& ws = services_.ws();
    const auto has = [&ws](uint16_t bits) { return (ws.userRights & bits) == bits; };
    const auto state = [&ws] { return ws.transferState(); };
    const auto idleOrSession = [state] {
        return state() == TransferState::Idle || state() == TransferState::ModemReady;
    };
    const auto readAllowed = [=, &ws] { return has(right::kRead) && idleOrSession(); };

    // "Plik"
    addCommand("open", tr("Otwórz..."), Qt::Key_F3, [this] { commandOpen(); });
    addCommand(
        "save", tr("Zapisz"), Qt::Key_F2, [this] { commandSave(); },
        [=, &ws] { return has(right::kSave) && !ws.currentFileName.empty(); });
    addCommand(
        "saveAs", tr("Zapisz jako..."), QKeySequence(Qt::SHIFT | Qt::Key_F2), [this] { commandSaveAs(); },
        [=] { return has(right::kSave); });
    for (const NewDeviceItem& item : kNewDeviceItems) {
        const int tag = item.tag;
        addCommand(
            QStringLiteral("new%1").arg(tag), qs(std::string(item.caption)), {},
            [this, tag] { commandNew(tag); }, idleOrSession);
    }
    addCommand("newReceiver", tr("Odbiornik radiowy Radex"), {}, {}, {}, tr("Odbiornik radiowy"));
    addCommand(
        "newGsm", tr("Moduł GSM"), {}, [this] { commandNewGsm(); },
        [state] { return state() == TransferState::Idle; });
    addCommand(
        "newRadioBase", tr("Kontroler Systemu Bezprzewodowego"), {}, [this] { commandNewRadioBase(); },
        [state] { return state() == TransferState::Idle; });
    addCommand(
        "changePassword", tr("Zmiana hasła"), {}, [this] { commandChangePassword(); },
        [state] { return state() == TransferState::Idle; });
    addCommand("users", tr("Użytkownicy programu"), {}, [this] { commandUsers(); });
    addCommand(
        "dosImport", tr("Importuj dane DOS"), {}, [this] { commandDosImport(); },
        [=] { return has(right::kSave); });
    addCommand("exit", tr("Wyjście"), QKeySequence(Qt::ALT | Qt::Key_X), [this] { close(); });

    // "Centrala"
    addCommand(
        "editor", tr("Dane"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { showTarnEditor(*this); },
        [&ws] { return isTarn(ws.deviceKind); });
    addCommand(
        "events", tr("Zdarzenia"), QKeySequence(Qt::CTRL | Qt::Key_L),
        [this] { showEventList(*this, options_.serviceToolbar); },
        [=, &ws] { return has(right::kEvents) && !isGsm(ws.deviceKind); });
    convertUp_ = addCommand("convertUp", tr("Konwertuj do wersji +"), {}, [this] { commandConvert(true); });
    convertDown_ =
        addCommand("convertDown", tr("Konwertuj do wersji -"), {}, [this] { commandConvert(false); });

    // "Komunikacja"
    addCommand(
        "portSettings", tr("Konfiguracja"), {}, [this] { commandPortSettings(); },
        [=] { return has(right::kPorts) && state() == TransferState::Idle; });
    addCommand(
        "rs232", tr("RS-232"), QKeySequence(Qt::ALT | Qt::Key_R), [this] { commandRs232(); },
        [&ws] { return isDirectPanelKind(ws.deviceKind); });
    commandAction("rs232")->setCheckable(true);
    addCommand(
        "modem", tr("Modem"), QKeySequence(Qt::ALT | Qt::Key_T), [this] { commandModem(); },
        [=, &ws] { return has(right::kModem) && !ws.modemOverRs && !isGsm(ws.deviceKind); });
    commandAction("modem")->setCheckable(true);
    addCommand(
        "localTarn", tr("Tarn (RS-232, bez użycia manipulatora)"), QKeySequence(Qt::CTRL | Qt::Key_1),
        [this] { commandLocalTarn(this, services_.engine()); },
        [&ws] {
            return isTarn(ws.deviceKind) && ws.directPortOpen && ws.transferState() == TransferState::Idle;
        });
    addCommand(
        "localMira", tr("Mira - RS232(TTL)"), QKeySequence(Qt::CTRL | Qt::Key_6),
        [this] { commandLocalStart(this, services_.engine(), LocalStart::Family::Mira); },
        [&ws] { return !ws.modemPortOpen; });
    addCommand(
        "localVela", tr("Vela - RS232(TTL)"), QKeySequence(Qt::CTRL | Qt::Key_5),
        [this] { commandLocalStart(this, services_.engine(), LocalStart::Family::Vela); },
        [&ws] { return !ws.modemPortOpen; });
    addCommand(
        "endSession", tr("Zakończ komunikację"), {}, [this] { services_.modem().endCommunication(); },
        [&ws] { return ws.modemOverRs; });
    addCommand(
        "read", tr("Odczyt"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { commandRead(); },
        [=, &ws] { return readAllowed() && !isGsm(ws.deviceKind) && !isRadioBase(ws.deviceKind); });
    addCommand(
        "write", tr("Zapis"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { commandWrite(); },
        [=, &ws] {
            return readAllowed() && has(right::kWrite) && !isGsm(ws.deviceKind) &&
                   !isRadioBase(ws.deviceKind);
        });
    addCommand(
        "readEvents", tr("Odczyt zdarzeń"), QKeySequence(Qt::CTRL | Qt::Key_E),
        [this] { commandReadEvents(); },
        [=, &ws] {
            return has(right::kEvents) && idleOrSession() && !isGsm(ws.deviceKind) &&
                   !isRadioBase(ws.deviceKind);
        });
    addCommand(
        "online", tr("On-Line"), QKeySequence(Qt::CTRL | Qt::Key_I), {},
        [=, &ws] { return readAllowed() && !isGsm(ws.deviceKind) && !isRadioBase(ws.deviceKind); },
        tr("Tryb ON-LINE"));
    addCommand(
        "cancel", tr("Przerwij transmisję"), {}, [this] { commandCancel(); },
        [state] { return isCancelEnabled(state()); });

    // "Pomoc"
    addCommand("about", tr("O programie..."), {}, [this] { commandAbout(); });
    addCommand("help", tr("Pomoc"), Qt::Key_F1, [this] { commandHelp(); });

    // Service toolbar and printing.
    addCommand("hexTable", tr("Tablica HEX"), {}, [this] { showMemoryTable(*this); });
    addCommand("diagnostics", tr("Testy"), {}, [this] { commandDiagnostics(); });
    addCommand(
        "print", tr("Wydruk"), {}, {},
        [=, &ws] { return has(right::kPrint) && !isGsm(ws.deviceKind) && !isRadioBase(ws.deviceKind); },
        tr("Wydruki"));
}

void TForm1::buildMenus() {
    fileMenu_ = menuBar()->addMenu(tr("&Plik"));
    fileMenu_->addAction(commandAction("open"));
    fileMenu_->addAction(commandAction("save"));
    fileMenu_->addAction(commandAction("saveAs"));
    QMenu* newMenu = fileMenu_->addMenu(tr("Nowy"));
    for (const NewDeviceItem& item : kNewDeviceItems)
        newMenu->addAction(commandAction(QStringLiteral("new%1").arg(item.tag)));
    newMenu->addSeparator();
    newMenu->addAction(commandAction("newReceiver"));
    newMenu->addAction(commandAction("newGsm"));
    newMenu->addAction(commandAction("newRadioBase"));
    QMenu* configMenu = fileMenu_->addMenu(tr("Konfiguracja"));
    configMenu->addAction(commandAction("changePassword"));
    configMenu->addAction(commandAction("users"));
    configMenu->addAction(commandAction("dosImport"));
    fileMenu_->addSeparator();
    fileMenu_->addAction(commandAction("exit"));
    recentSeparator_ = fileMenu_->addSeparator();
    connect(fileMenu_, &QMenu::aboutToShow, this, [this] {
        idlePass();
        refreshRecentMenu();
    });

    panelMenu_ = menuBar()->addMenu(tr("&Centrala"));
    panelMenu_->addAction(commandAction("editor"));
    panelMenu_->addAction(commandAction("events"));
    panelMenu_->addSeparator();
    panelMenu_->addAction(convertUp_);
    panelMenu_->addAction(convertDown_);
    connect(panelMenu_, &QMenu::aboutToShow, this, &TForm1::refreshConversionItems);

    QMenu* linkMenu = menuBar()->addMenu(tr("&Komunikacja"));
    linkMenu->addAction(commandAction("portSettings"));
    linkMenu->addAction(commandAction("rs232"));
    linkMenu->addAction(commandAction("modem"));
    QMenu* local = linkMenu->addMenu(tr("Połącz lokalnie z..."));
    local->addAction(commandAction("localTarn"));
    local->addAction(commandAction("localMira"));
    local->addAction(commandAction("localVela"));
    linkMenu->addAction(commandAction("endSession"));
    linkMenu->addSeparator();
    linkMenu->addAction(commandAction("read"));
    linkMenu->addAction(commandAction("write"));
    linkMenu->addAction(commandAction("readEvents"));
    linkMenu->addAction(commandAction("online"));
    connect(linkMenu, &QMenu::aboutToShow, this, &TForm1::idlePass);

    QMenu* helpMenu = menuBar()->addMenu(tr("Po&moc"));
    helpMenu->addAction(commandAction("about"));
    helpMenu->addAction(commandAction("help"));

    printMenu_ = new QMenu(this);
    for (const QString& text : {tr("Opcje / Strefy"), tr("Wejścia / Wyjścia"), tr("Monitorowanie"),
                                tr("Powiadamianie telefoniczne"), tr("Wybierz...")}) {
        QAction* item = printMenu_->addAction(text);
        item->setEnabled(false);
        item->setToolTip(notBuiltTip(tr("Wydruki")));
    }
}

void TForm1::buildToolbars() {
    QToolBar* bar = addToolBar(tr("Narzędzia"));
    bar->setObjectName(QStringLiteral("mainToolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setMovable(false);
    const auto add = [&](const QString& id, const QString& hint) {
        QAction* action = commandAction(id);
        bar->addAction(action);
        if (!action->toolTip().contains(QLatin1Char(':')))
            action->setToolTip(hint);
        action->setStatusTip(action->toolTip());
    };
    add("events", tr("Lista zdarzeń"));
    add("read", tr("Odczyt"));
    add("write", tr("Zapis"));
    add("cancel", tr("Przerwij transmisję"));
    add("readEvents", tr("Odczyt zdarzeń"));
    add("online", tr("Tryb ON-LINE"));
    add("modem", tr("Modem"));
    add("portSettings", tr("Konfiguracja"));
    auto* printButton = new QToolButton(bar);
    printButton->setDefaultAction(commandAction("print"));
    printButton->setMenu(printMenu_);
    printButton->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addWidget(printButton);
    bar->addSeparator();
    QAction* exitAction = commandAction("exit");
    bar->addAction(exitAction);
    exitAction->setToolTip(tr("Wyjście z programu"));

    serviceBar_ = addToolBar(tr("Serwis"));
    serviceBar_->setObjectName(QStringLiteral("serviceToolbar"));
    serviceBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    serviceBar_->addAction(commandAction("hexTable"));
    serviceBar_->addAction(commandAction("diagnostics"));
    bufferGauge_ = new QProgressBar(serviceBar_);
    bufferGauge_->setRange(0, 512);
    bufferGauge_->setFormat(QStringLiteral("%v"));
    bufferGauge_->setMaximumWidth(140);
    bufferGauge_->setToolTip(tr("Zajętość bufora"));
    serviceBar_->addWidget(bufferGauge_);
    serviceBar_->setVisible(options_.serviceToolbar);
}

void TForm1::buildStatusBar() {
    portIndicator_ = new QLabel(this);
    portIndicator_->setObjectName(QStringLiteral("portIndicator"));
    portIndicator_->setMinimumWidth(130);
    portIndicator_->setAlignment(Qt::AlignCenter);
    portIndicator_->setFrameShape(QFrame::Panel);
    portIndicator_->setFrameShadow(QFrame::Sunken);
    portIndicator_->setAutoFillBackground(true);
    portIndicator_->installEventFilter(this);
    modelIndicator_ = new QLabel(this);
    modelIndicator_->setObjectName(QStringLiteral("modelIndicator"));
    modelIndicator_->setMinimumWidth(110);
    modelIndicator_->setFrameShape(QFrame::Panel);
    modelIndicator_->setFrameShadow(QFrame::Sunken);
    progress_ = new QProgressBar(this);
    progress_->setMaximumWidth(260);
    progress_->setTextVisible(true);
    progress_->setVisible(false);
    hintLine_ = new QLabel(this);
    statusBar()->addWidget(portIndicator_);
    statusBar()->addWidget(modelIndicator_);
    statusBar()->addWidget(progress_);
    statusBar()->addWidget(hintLine_, 1);
    // Hints of several lines do not fit the line; they show as tooltips only.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
        hintLine_->setText(text.contains(QLatin1Char('\n')) ? QString() : text);
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == portIndicator_) {
        if (event->type() == QEvent::MouseButtonPress) {
            portPressed_ = true;
            refreshIndicators();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && portPressed_) {
            portPressed_ = false;
            onPortIndicatorClicked();
            refreshIndicators();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::scheduleIdle() {
    if (!idleTimer_->isActive())
        idleTimer_->start();
}

void TForm1::onRefresh(int view) {
    switch (static_cast<View>(view)) {
        case View::StatusBar:
        case View::Indicators:
        case View::Progress:
            refreshIndicators();
            break;
        default:
            break;
    }
    // Subsystem windows redraw what concerns them.
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        QWidget* child = sub->widget();
        if (child && child->metaObject()->indexOfMethod("refreshView(int)") >= 0)
            QMetaObject::invokeMethod(child, "refreshView", Qt::DirectConnection, Q_ARG(int, view));
    }
    scheduleIdle();
}

void TForm1::onImageRefresh(int first, int count) {
    // A window that can follow a range of the image refreshes just that; the others refresh as for any
    // change of the editor's data.
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        QWidget* child = sub->widget();
        if (!child)
            continue;
        if (child->metaObject()->indexOfMethod("refreshImageRange(int,int)") >= 0) {
            QMetaObject::invokeMethod(child, "refreshImageRange", Qt::DirectConnection, Q_ARG(int, first),
                                      Q_ARG(int, count));
        } else if (child->metaObject()->indexOfMethod("refreshView(int)") >= 0) {
            QMetaObject::invokeMethod(child, "refreshView", Qt::DirectConnection,
                                      Q_ARG(int, static_cast<int>(View::Editor)));
        }
    }
    scheduleIdle();
}

void TForm1::showPendingMessage() {
    const auto message = services_.ws().takePendingMessage();
    if (!message)
        return;
    services_.playSound(Sound::Ding);
    services_.message(message->kind == MessageKind::Information ? MessageKind::Information : message->kind,
                      qs(message->text));
    scheduleIdle();
}

void TForm1::firstIdle() {
    if (firstIdleDone_)
        return;
    firstIdleDone_ = true;
    if (splash_)
        splash_->close();
    if (options_.login) {
        const int user = askPassword(services_, this);
        if (user < 0) {
            loggedIn_ = false;
            emit startFinished(false);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return;
        }
        services_.logIn(user);
    }
    loggedIn_ = true;
    commandNew(kind::TarnV4);
    Workspace& ws = services_.ws();
    // The program starts without a question: the template is the starting point, not a change.
    if (!portOpenedAtStart_) {
        portOpenedAtStart_ = true;
        services_.openDirectPort(TSerialPort::OpenFailure::Silent);
        rebuildDataFileList(ws);
        ws.trace("File List count: " + std::to_string(ws.dataFileList.size()));
    }
    emit startFinished(true);
    idlePass();
}

void TForm1::idlePass() {
    if (inIdle_)
        return;
    inIdle_ = true;
    Workspace& ws = services_.ws();
    TSerialPort& port = services_.port();

    for (auto& [id, command] : commands_) {
        const bool enabled =
            command.missing.isEmpty() && command.run && (!command.enabled || command.enabled());
        if (command.action->isEnabled() != enabled)
            command.action->setEnabled(enabled);
    }
    commandAction("events")->setEnabled(commandAction("readEvents")->isEnabled() &&
                                        commands_["events"].missing.isEmpty());
    commandAction("rs232")->setChecked(ws.directPortOpen);
    commandAction("modem")->setChecked(ws.modemPortOpen);
    commandAction("endSession")->setVisible(ws.modemOverRs);

    // A panel on an idle direct line is spoken to with even parity.
    if (port.isOpen() && port.openRole() == PortRole::Direct && ws.transferState() == TransferState::Idle &&
        !ws.isWindowOpen(Window::RadioReceiver) && isPanel(ws.deviceKind) &&
        port.currentLine().parity == Parity::None) {
        port.setParity(static_cast<uint8_t>(Parity::Even));
    }

    QString caption = QApplication::applicationName();
    if (!ws.currentFileName.empty())
        caption += QStringLiteral(" - ") + QFileInfo(qs(ws.currentFileName)).completeBaseName();
    if (windowTitle() != caption)
        setWindowTitle(caption);

    refreshIndicators();
    if (diagnostics_)
        diagnostics_->refreshIndicators();
    if (newPasswordRequest_) {
        const bool computerFixed = *newPasswordRequest_;
        newPasswordRequest_.reset();
        QTimer::singleShot(0, this, [this, computerFixed] { openNewPasswordDialog(computerFixed); });
    }
    if (ws.transferState() == TransferState::Idle)
        ws.modemOverRs = false;
    inIdle_ = false;
}

void TForm1::refreshIndicators() {
    const TSerialPort& port = services_.port();
    const LinkIndicators& indicators = port.indicators();
    const Workspace& ws = services_.ws();
    QString text = qs(indicators.portText);
    if (text.isEmpty())
        text = qs(port.directSettings.port.portName.text());
    portIndicator_->setText(text.isEmpty() ? tr("Port") : text);
    QPalette palette = portIndicator_->palette();
    QColor colour = palette.color(QPalette::Window);
    QColor textColour = QColor(128, 128, 128);
    if (portPressed_) {
        colour = QColor(255, 255, 0);
        textColour = Qt::black;
    } else if (ws.modemPortOpen) {
        colour = QColor(0, 128, 255);
        textColour = Qt::white;
    } else if (ws.directPortOpen) {
        colour = QColor(0, 160, 0);
        textColour = Qt::white;
    }
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, textColour);
    portIndicator_->setPalette(palette);
    modelIndicator_->setText(qs(modelText(ws.edition, ws.deviceKind, ws.velaVersionText)));

    const ProgressBar& bar = indicators.progress;
    const bool busy = ws.transferState() != TransferState::Idle &&
                      ws.transferState() != TransferState::ModemReady && !indicators.progressCaption.empty();
    progress_->setVisible(busy);
    if (busy) {
        progress_->setRange(0, std::max(1, bar.maximum));
        progress_->setValue(std::clamp(bar.position, 0, std::max(1, bar.maximum)));
        progress_->setFormat(qs(indicators.progressCaption) + QStringLiteral("%p%"));
    }
    bufferGauge_->setValue(static_cast<int>(std::min<std::size_t>(indicators.bufferFill, 512)));
}

QString TForm1::portIndicatorText() const {
    return portIndicator_->text();
}

QString TForm1::modelIndicatorText() const {
    return modelIndicator_->text();
}

void TForm1::onPortIndicatorClicked() {
    Workspace& ws = services_.ws();
    if (ws.modemPortOpen) {
        showModemWindow();
        scheduleIdle();
        return;
    }
    if (ws.directPortOpen)
        services_.port().close();
    else
        services_.openDirectPort(TSerialPort::OpenFailure::Report);
    scheduleIdle();
}

QList<QAction*> TForm1::recentFileActions() const {
    return recentActions_;
}

void TForm1::refreshRecentMenu() {
    for (QAction* action : std::as_const(recentActions_)) {
        fileMenu_->removeAction(action);
        action->deleteLater();
    }
    recentActions_.clear();
    const QStringList files = services_.recentFiles();
    recentSeparator_->setVisible(!files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        auto* action =
            new QAction(QStringLiteral("&%1 : %2").arg(i + 1).arg(QFileInfo(path).fileName()), this);
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, [this, path] {
            if (askToSaveChanges(services_.ws()) != Answer::Cancel)
                openFile(path);
        });
        fileMenu_->addAction(action);
        recentActions_ << action;
    }
}

void TForm1::refreshConversionItems() {
    const std::vector<int> targets = tarnConversionTargets(services_.ws());
    const int current = services_.ws().deviceKind;
    int up = 0;
    int down = 0;
    for (const int target : targets) {
        if (target > current)
            up = target;
        else
            down = target;
    }
    convertUp_->setVisible(up != 0);
    convertDown_->setVisible(down != 0);
    if (up)
        convertUp_->setText(qs(tarnConversionCaption(up)));
    if (down)
        convertDown_->setText(qs(tarnConversionCaption(down)));
}

void TForm1::addChild(QWidget* window) {
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    sub->show();
}

// --- Files ---

void TForm1::openFile(const QString& path) {
    Workspace& ws = services_.ws();
    const std::filesystem::path file = filesystemPath(path);
    if (!openDataFile(ws, file)) {
        messageTimer_->start();
        return;
    }
    if (isInDataFolder(ws, file)) {
        ws.eventFolder.clear();
        services_.addRecent(path);
    } else {
        ws.eventFolder = file.parent_path();
    }
    onRefresh(static_cast<int>(View::StatusBar));
    onRefresh(static_cast<int>(View::Editor));
    onRefresh(static_cast<int>(View::EventList));
}

void TForm1::commandOpen() {
    Workspace& ws = services_.ws();
    if (askToSaveChanges(ws) == Answer::Cancel)
        return;
    const QString data = tr("Dane");
    const QStringList filters{
        tr("Dane Vela/Mira/Tarn") + QStringLiteral(" (*.sad *.c?? *.c??.BAK *.C?? *.C??.BAK)"),
        data + QStringLiteral(" Vela (*.Cv? *.CV?)"),
        data + QStringLiteral(" Mira (*.Cm? *.CM?)"),
        data + QStringLiteral(" Tarn (*.Ct? *.CT?)"),
        data + QStringLiteral(" DOS (*.sad *.prd *.SAD *.PRD)"),
        data + QStringLiteral(" Gatra (*.CF? *.cf?)"),
        data + QStringLiteral(" *.CE? (*.CE? *.ce?)"),
        QStringLiteral("*.* (*)"),
    };
    const QString path = QFileDialog::getOpenFileName(this, tr("Otwórz plik danych"), qtPath(ws.dataFolder),
                                                      filters.join(QStringLiteral(";;")));
    if (!path.isEmpty())
        openFile(path);
}

void TForm1::commandSave() {
    Workspace& ws = services_.ws();
    if (!(ws.userRights & users::right::kSave))
        return;
    saveDataFile(ws);
    messageTimer_->start();
}

void TForm1::saveAs(const QString& chosen) {
    Workspace& ws = services_.ws();
    if (!(ws.userRights & users::right::kSave) || chosen.isEmpty())
        return;
    const SaveAsResult result = saveDataFileAs(ws, filesystemPath(chosen));
    if (result.status == WriteStatus::Ok && result.inDataFolder)
        services_.addRecent(qtPath(result.written));
    messageTimer_->start();
}

void TForm1::commandSaveAs() {
    Workspace& ws = services_.ws();
    const QString start = qtPath(ws.dataFolder / pathFromText(ws.currentFileName));
    const QString chosen = QFileDialog::getSaveFileName(
        this, tr("Zapisz jako..."), start, tr("Dane centrali alarmowej") + QStringLiteral(" (*.c*)"));
    saveAs(chosen);
}

void TForm1::commandNew(int tag) {
    Workspace& ws = services_.ws();
    ws.markWindowClosed(Window::RadioReceiver);
    selectNewDevice(ws, tag);
    onRefresh(static_cast<int>(View::StatusBar));
    onRefresh(static_cast<int>(View::Editor));
    if (!ws.pendingError().empty() || !ws.pendingInfo().empty())
        messageTimer_->start();
}

void TForm1::commandNewGsm() {
    Workspace& ws = services_.ws();
    if (askToSaveChanges(ws) == Answer::Cancel)
        return;
    if (selectGsmModule(ws))
        services_.openDirectPort(TSerialPort::OpenFailure::Silent);
    messageTimer_->start();
    onRefresh(static_cast<int>(View::StatusBar));
}

void TForm1::commandNewRadioBase() {
    Workspace& ws = services_.ws();
    if (askToSaveChanges(ws) == Answer::Cancel)
        return;
    ws.clearContainers();
    forgetCurrentFile(ws);
    ws.deviceKind = kind::RadioBase;
    services_.openDirectPort(TSerialPort::OpenFailure::Silent);
    onRefresh(static_cast<int>(View::StatusBar));
}

void TForm1::commandDosImport() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Katalog danych systemów alarmowych:") + QStringLiteral(" DOS"));
    if (folder.isEmpty())
        return;
    importDosFolder(services_.ws(), folder.toStdString());
    rebuildDataFileList(services_.ws());
    messageTimer_->start();
}

void TForm1::commandConvert(bool up) {
    Workspace& ws = services_.ws();
    for (const int target : tarnConversionTargets(ws)) {
        if ((target > ws.deviceKind) == up) {
            convertTarnVersion(ws, target);
            break;
        }
    }
    messageTimer_->start();
    onRefresh(static_cast<int>(View::StatusBar));
    onRefresh(static_cast<int>(View::Editor));
}

// --- Ports and transfers ---

void TForm1::commandPortSettings() {
    TSerialPort& port = services_.port();
    Workspace& ws = services_.ws();
    const bool directWasOpen = ws.directPortOpen;
    const bool modemWasOpen = ws.modemPortOpen;
    if (port.isOpen())
        port.close();
    TFormConfig dialog(services_, this);
    dialog.exec();
    if (directWasOpen)
        services_.openDirectPort(TSerialPort::OpenFailure::Report);
    else if (modemWasOpen)
        port.openPort(PortRole::Modem, TSerialPort::OpenFailure::Report);
    port.refreshIndicators();
}

void TForm1::commandModem() {
    Workspace& ws = services_.ws();
    ModemSession& modem = services_.modem();
    ws.modemOverRs = false;
    // A modem window that is showing or waits in the tray only comes to the front.
    if (modem.windowVisible() || modem.trayIconVisible()) {
        showModemWindow();
        return;
    }
    if (!services_.engine().openModemPort(TSerialPort::OpenFailure::Report)) {
        scheduleIdle();
        return;
    }
    services_.modemWindow();
    modem.start(services_.port().modemSettings);
}

void TForm1::showModemWindow(bool centred) {
    ModemSession& modem = services_.modem();
    modem.restore();
    TFormModProc& window = services_.modemWindow();
    if (!window.isVisible() && modem.windowVisible())
        window.show();
    if (centred) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(frameGeometry().center());
        window.move(frame.topLeft());
    }
    window.raise();
    window.activateWindow();
}

void TForm1::wireModem() {
    ModemSession& modem = services_.modem();
    modem.askDialNumber = [this]() -> std::optional<std::string> {
        QWidget* over = services_.modem().windowVisible() ? static_cast<QWidget*>(&services_.modemWindow())
                                                          : static_cast<QWidget*>(this);
        const std::optional<QString> typed =
            services_.askText(over, tr("Numer telefonu"), tr("Numer telefonu centrali:"));
        if (!typed)
            return std::nullopt;
        return typed->toStdString();
    };
    // A session with a panel of another kind makes it the current kind: the status bar, the commands and the
    // editor follow at once.
    modem.takeKind = [this] {
        onRefresh(static_cast<int>(View::StatusBar));
        onRefresh(static_cast<int>(View::Editor));
    };
    modem.closeOnlineWindows = [this] {
        for (const Window window : {Window::KeypadTarnMira, Window::KeypadVela, Window::LocalTarnConnection})
            services_.closeWindow(window);
    };
}

void TForm1::commandRs232() {
    Workspace& ws = services_.ws();
    if (ws.modemPortOpen) {
        showModemWindow();
        return;
    }
    if (!ws.directPortOpen)
        services_.openDirectPort(TSerialPort::OpenFailure::Report);
}

namespace {

// The reason a direct-cable command did not start, as the installer reads it.
void reportRefusal(Workspace& ws, DirectTransfers::Refusal refusal) {
    switch (refusal) {
        case DirectTransfers::Refusal::None:
        case DirectTransfers::Refusal::Busy:
            return;
        case DirectTransfers::Refusal::NotTarn:
            ws.setPendingError(ws.tr("Przez kabel RS-232 odczyt i zapis są możliwe tylko dla central Tarn."));
            return;
        case DirectTransfers::Refusal::PortClosed:
            ws.setPendingError(ws.tr("Port RS-232 jest zamknięty."));
            return;
        case DirectTransfers::Refusal::NoSuchKeypad:
            return;
    }
}

// The reason a command inside a session did not start: the current kind is no panel a session serves.
void reportSessionRefusal(Workspace& ws, SessionCommands::Refusal refusal) {
    if (refusal == SessionCommands::Refusal::NotPanel)
        ws.setPendingError(
            ws.tr("Ta operacja w sesji modemowej jest możliwa tylko dla central Tarn, Mira i Vela."));
}

}  // namespace

void TForm1::commandRead() {
    Workspace& ws = services_.ws();
    if (isSessionState(ws.transferState())) {
        reportSessionRefusal(ws, services_.engine().sessionCommands().run(SessionCommands::Command::Read));
        messageTimer_->start();
        return;
    }
    if (!ws.directPortOpen)
        services_.openDirectPort(TSerialPort::OpenFailure::Report);
    reportRefusal(ws, services_.transfers().read());
    messageTimer_->start();
}

void TForm1::commandWrite() {
    Workspace& ws = services_.ws();
    if (isSessionState(ws.transferState())) {
        reportSessionRefusal(ws, services_.engine().sessionCommands().run(SessionCommands::Command::Write));
        messageTimer_->start();
        return;
    }
    if (!ws.directPortOpen)
        services_.openDirectPort(TSerialPort::OpenFailure::Report);
    reportRefusal(ws, services_.transfers().write());
    messageTimer_->start();
}

void TForm1::commandReadEvents() {
    Workspace& ws = services_.ws();
    // The events are kept beside the data file, so a read needs one.
    if (ws.currentFileName.empty()) {
        if (ws.ui().ask(ws.tr("Przed odczytem zdarzeń zapisz dane centrali na dysku!"), Buttons::YesCancel,
                        std::nullopt) != Answer::Yes)
            return;
        commandSaveAs();
        if (ws.currentFileName.empty())
            return;
    }
    showEventList(*this, options_.serviceToolbar);
    if (isSessionState(ws.transferState())) {
        reportSessionRefusal(ws,
                             services_.engine().sessionCommands().run(SessionCommands::Command::ReadEvents));
        messageTimer_->start();
        return;
    }
    if (!ws.directPortOpen)
        services_.openDirectPort(TSerialPort::OpenFailure::Report);
    reportRefusal(ws, services_.transfers().readEvents());
    messageTimer_->start();
}

void TForm1::commandCancel() {
    Workspace& ws = services_.ws();
    ws.markWindowClosed(Window::KeypadTarnMira);
    ws.markWindowClosed(Window::KeypadVela);
    if (isModemState(ws.transferState()) || ws.transferState() == TransferState::AwaitPanelSession ||
        ws.modemOverRs || ws.modemPortOpen)
        services_.engine().sessionCommands().cancel();
    else
        services_.transfers().cancel();
    services_.port().refreshIndicators();
}

// --- Users, help, service ---

void TForm1::openNewPasswordDialog(bool computerFixed) {
    // The last proposal may have to come from the keyring first; the dialog opens when it is known.
    services_.proposedComputerPassword().load([this, computerFixed](const QString& last) {
        Workspace& ws = services_.ws();
        const NewPasswordProposal proposal = proposeNewPasswords(ws, last.toStdString(), computerFixed);
        auto* dialog = new TFormNewPswd(ws, proposal, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        connect(dialog, &TFormNewPswd::saved, this, [this](const NewPasswordsStored& stored) {
            if (stored.nextProposal)
                services_.proposedComputerPassword().store(qs(*stored.nextProposal));
            onRefresh(static_cast<int>(View::Editor));
            QTimer::singleShot(0, this, [this] { trigger(QStringLiteral("write")); });
        });
        dialog->open();
    });
}

void TForm1::commandChangePassword() {
    changePassword(services_, this);
    messageTimer_->start();
}

void TForm1::commandUsers() {
    TFormProgUser editor(services_, this);
    editor.exec();
    services_.saveUsers();
    services_.logIn(services_.ws().currentUser);
}

void TForm1::commandAbout() {
    auto* about = new TFormAbout(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->showCentred(this);
}

void TForm1::commandHelp() {
    showHelp(this);
}

void TForm1::commandDiagnostics() {
    diagnostics_->show();
    diagnostics_->raise();
    services_.ws().markWindowOpen(Window::Diagnostics);
}

// --- Exit ---

bool TForm1::exitQuestions() {
    Workspace& ws = services_.ws();
    if (isSessionState(ws.transferState()) && !ws.modemOverRs) {
        // The session is ended from the modem window first.
        showModemWindow(true);
        return false;
    }
    const QString name = QApplication::applicationName();
    std::string question = ws.tr("Czy na pewno chcesz zamknąć program ");
    if (ws.edition.code == "GE")
        question = ws.tr("Czy na pewno chcesz zamknąć program?");
    else
        question += " " + name.toStdString() + "? \r";
    if (services_.ask(question, Buttons::YesNo, Sound::Ding) != Answer::Yes)
        return false;
    ws.markWindowClosed(Window::RadioReceiver);
    if (askToSaveChanges(ws) == Answer::Cancel)
        return false;
    if (ws.currentFileName.empty() && ws.readFromPanel) {
        if (services_.ask(ws.tr("Zapisać odczytane dane na dysku? "), Buttons::YesNo, std::nullopt) ==
            Answer::Yes) {
            commandSaveAs();
            if (ws.currentFileName.empty())
                return false;
        }
    }
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (exitApproved_) {
        event->accept();
        return;
    }
    if (!loggedIn_) {
        event->accept();
        return;
    }
    if (!exitQuestions()) {
        event->ignore();
        return;
    }
    exitApproved_ = true;
    event->ignore();
    // The line is hung up before the program goes; the close completes when the port is done.
    TSerialPort& port = services_.port();
    if (port.isOpen()) {
        services_.transfers().cancel();
        services_.ws().scheduler()->runAfter(
            Millis(500), [this, &port] { port.hangUpAndClose([this] { finishExit(); }); });
    } else {
        finishExit();
    }
}

void TForm1::finishExit() {
    setWindowTitle(QApplication::applicationName());
    saveWindowPosition(services_.settings(), *this);
    services_.saveSettings();
    QTimer::singleShot(0, this, &QWidget::close);
}

}  // namespace panlink
