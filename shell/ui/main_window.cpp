/*
 * Builds the main frame from the feature registry and keeps it in step with the workspace. The
 * constructor makes the frame the services' dialog parent and child host, turns every registered
 * command into a QAction kept in commands_, and builds the registered menus and toolbars. Engine
 * and service signals go to scheduleIdle, whose zero-interval single-shot timer folds a burst of
 * changes into one idlePass that re-derives the enabled, checked and visible states, the caption
 * and the indicators. Start runs firstIdle, an optional login, then finishStart; exit runs
 * closeEvent, exitQuestions, leaveLines and finishExit, which closes again.
 */
#include "shell/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include "commands/command_rules.h"
#include "core/workspace.h"
#include "shell/ui/about_window.h"
#include "shell/ui/frame_parts.h"
#include "shell/ui/shell_commands.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/window_positions.h"

namespace panlink {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The tooltip of a command whose window is not part of this build yet.
QString notBuiltTip(const QString& what) {
    return QObject::tr("%1: ta część programu nie jest jeszcze dostępna.").arg(what);
}

}  // namespace

TForm1::TForm1(ShellServices& services, StartOptions options, QWidget* parent)
    : QMainWindow(parent), services_(services), options_(options) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QApplication::applicationName());
    // Dialogs and windows opened by features get this frame as parent. On Add the child host wraps
    // the window as an MDI child; on any other step it activates the sub-window already wrapping
    // it.
    services_.setDialogParent(this);
    services_.setServiceMode(options_.serviceToolbar);
    services_.setChildHost([this](QWidget* window, ShellServices::ChildStep step) {
        if (step == ShellServices::ChildStep::Add)
            addChild(window);
        else if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            mdi_->setActiveSubWindow(sub);
    });
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);

    // Zero-interval single-shot: several scheduleIdle calls before the event loop runs again start
    // it only once, so they cost a single idlePass.
    idleTimer_ = new QTimer(this);
    idleTimer_->setSingleShot(true);
    idleTimer_->setInterval(0);
    connect(idleTimer_, &QTimer::timeout, this, &TForm1::idlePass);
    messageTimer_ = new QTimer(this);
    messageTimer_->setSingleShot(true);
    // Pending messages come from their own short single-shot timer, so a message posted in the
    // middle of a command is shown only after control is back in the event loop.
    messageTimer_->setInterval(5);
    connect(messageTimer_, &QTimer::timeout, this, &TForm1::showPendingMessage);

    buildCommands();
    const std::map<QString, QMenu*> menus =
        buildRegisteredMenus(*this, services_, commands_, [this] { idlePass(); });
    // The recent-file items hang below a separator added at the end of "Plik", and the list is
    // rebuilt each time that menu is about to show.
    if (const auto file = menus.find(QStringLiteral("Plik")); file != menus.end()) {
        fileMenu_ = file->second;
        recentSeparator_ = fileMenu_->addSeparator();
        connect(fileMenu_, &QMenu::aboutToShow, this, &TForm1::refreshRecentMenu);
    }
    panels_ = new StatusPanels(*statusBar(), this);
    connect(panels_, &StatusPanels::portClicked, this, &TForm1::onPortIndicatorClicked);
    buildRegisteredToolbars(*this, services_, commands_, panels_->bufferGauge(), options_.serviceToolbar);

    EngineEvents& events = services_.events();
    connect(&events, &EngineEvents::viewChanged, this, [this](View view) {
        if (view == View::StatusBar || view == View::Indicators || view == View::Progress)
            refreshIndicators();
        scheduleIdle();
    });
    connect(&events, &EngineEvents::commandsChanged, this, &TForm1::scheduleIdle);
    connect(&events, &EngineEvents::imageRangeChanged, this, &TForm1::scheduleIdle);
    connect(&services_, &ShellServices::pendingMessagePosted, this, [this] { messageTimer_->start(); });
    connect(&services_, &ShellServices::recentFilesChanged, this, &TForm1::refreshRecentMenu);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &TForm1::scheduleIdle);
    connect(&services_, &ShellServices::newPasswordDialogRequested, this, [this](bool computerFixed) {
        // Requests merge until the next idle pass takes them. Once any request asks for a fixed
        // computer password the flag stays true: false then true gives true, and true then false
        // also gives true.
        newPasswordRequest_ = newPasswordRequest_.value_or(false) || computerFixed;
        scheduleIdle();
    });
    // Feature set-up hooks run only after the commands, menus, toolbars and status panels are
    // built.
    for (const auto& setUp : registeredSetUps())
        setUp(services_);

    resize(1024, 700);
    restoreWindowPosition(services_.settings(), *this, true);
    refreshRecentMenu();
    refreshIndicators();

    if (options_.splash) {
        splash_ = new TFormAbout(this);
        splash_->showCentred(this);
    }
    // The start sequence is posted, so it runs from the event loop once construction has returned.
    QTimer::singleShot(0, this, &TForm1::firstIdle);
}

TForm1::~TForm1() {
    // Cleared so the services stop calling into a frame that is being destroyed.
    services_.setChildHost({});
    services_.setDialogParent(nullptr);
}

// --- Commands, menus and toolbars from the registry ---

void TForm1::buildCommands() {
    for (const RegisteredCommand& registered : registeredCommands()) {
        // Each FrameCommand keeps a pointer to its registry entry, so the registered commands must
        // stay in place for as long as the frame lives.
        auto* action = new QAction(registeredText(registered.text), this);
        action->setObjectName(registered.name);
        if (!registered.shortcut.isEmpty())
            action->setShortcut(registered.shortcut);
        action->setCheckable(static_cast<bool>(registered.checked));
        // A command naming a missing part stays disabled for good, because enabled() returns false
        // for it and idlePass never turns it back on.
        if (!registered.missing.isEmpty()) {
            action->setToolTip(notBuiltTip(registeredText(registered.missing)));
            action->setStatusTip(notBuiltTip(registeredText(registered.missing)));
            action->setEnabled(false);
        }
        const QString name = registered.name;
        // The action calls trigger by name, so a menu click goes through the same enabled check as
        // a direct call to trigger.
        connect(action, &QAction::triggered, this, [this, name] { trigger(name); });
        commands_[registered.name] = FrameCommand{&registered, action};
    }
}

QAction* TForm1::commandAction(const QString& name) const {
    const auto found = commands_.find(name);
    return found == commands_.end() ? nullptr : found->second.action;
}

CommandContext TForm1::commandContext() const {
    // The context records whether the current device kind has an editor window; an empty window
    // name means it has none.
    const bool editor = !editorWindowFor(services_.ws().deviceKind).isEmpty();
    return services_.engine().panelCommands().context(editor);
}

bool TForm1::enabled(const FrameCommand& command, const CommandContext& context) const {
    return command.registered->missing.isEmpty() && command.registered->run &&
           commandEnabled(command.registered->id, context);
}

// Returns false for an unknown name or for a command the current context disables. Otherwise it
// runs the command and schedules an idle pass to reflect its effects.
bool TForm1::trigger(const QString& name) {
    const auto found = commands_.find(name);
    if (found == commands_.end() || !enabled(found->second, commandContext()))
        return false;
    found->second.registered->run(services_);
    scheduleIdle();
    return true;
}

void TForm1::addChild(QWidget* window) {
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    sub->show();
}

// --- The status bar ---

void TForm1::onPortIndicatorClicked() {
    // Closing or opening the port under a transfer would abandon it.
    if (commandEnabled(CommandId::PortIndicator, commandContext()))
        portIndicatorClicked(services_);
    scheduleIdle();
}

void TForm1::refreshIndicators() {
    panels_->refresh(services_);
}

QString TForm1::portIndicatorText() const {
    return panels_->portText();
}

QString TForm1::modelIndicatorText() const {
    return panels_->modelText();
}

void TForm1::refreshRecentMenu() {
    // Old recent actions are removed and deleted later, because one of them may be the action
    // whose triggered signal led to this refresh.
    for (QAction* action : std::as_const(recentActions_)) {
        fileMenu_->removeAction(action);
        action->deleteLater();
    }
    recentActions_.clear();
    const QStringList files = services_.recentFiles();
    recentSeparator_->setVisible(!files.isEmpty());
    const bool allowed = commandEnabled(CommandId::OpenRecent, commandContext());
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        auto* action =
            new QAction(QStringLiteral("&%1 : %2").arg(i + 1).arg(QFileInfo(path).fileName()), this);
        action->setToolTip(path);
        action->setStatusTip(path);
        action->setEnabled(allowed);
        connect(action, &QAction::triggered, this, [this, path] {
            // The rule is checked again at click time, since the state may have changed after the
            // menu was built.
            if (commandEnabled(CommandId::OpenRecent, commandContext()))
                openRecentFile(services_, path);
        });
        fileMenu_->addAction(action);
        recentActions_ << action;
    }
}

// --- Idle pass, messages, start ---

void TForm1::scheduleIdle() {
    // A timer that is already running is left alone, so a burst of calls does not keep postponing
    // the pass.
    if (!idleTimer_->isActive())
        idleTimer_->start();
}

void TForm1::showPendingMessage() {
    // Takes at most one pending message per call and does nothing when none is waiting.
    const auto message = services_.ws().takePendingMessage();
    if (!message)
        return;
    services_.playSound(Sound::Ding);
    services_.message(message->kind, qs(message->text));
    scheduleIdle();
}

void TForm1::firstIdle() {
    if (firstIdleDone_)
        return;
    firstIdleDone_ = true;
    if (splash_)
        splash_->close();
    // When login is asked for and a login hook is registered, the hook reports the user to
    // finishStart. Otherwise the start goes on as user 0.
    if (options_.login && registeredLogin()) {
        registeredLogin()(services_, [this](int user) { finishStart(user); });
        return;
    }
    finishStart(0);
}

void TForm1::finishStart(int user) {
    // A negative user means no password was given: the frame reports failure and quits from the
    // event loop.
    if (user < 0) {
        loggedIn_ = false;
        emit startFinished(false);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }
    // User 0 starts without logging anyone in; only a positive user is logged in.
    if (user > 0)
        services_.logIn(user);
    loggedIn_ = true;
    startWithTemplate(services_);
    emit startFinished(true);
    idlePass();
}

void TForm1::idlePass() {
    // Guards against re-entry, for example when something run inside the pass calls idlePass
    // again.
    if (inIdle_)
        return;
    inIdle_ = true;
    Workspace& ws = services_.ws();
    const CommandContext context = commandContext();
    for (auto& [name, command] : commands_) {
        const bool on = enabled(command, context);
        if (command.action->isEnabled() != on)
            command.action->setEnabled(on);
        if (command.registered->checked)
            command.action->setChecked(command.registered->checked(services_));
        if (command.registered->visible)
            command.action->setVisible(command.registered->visible(services_));
    }
    const bool recent = commandEnabled(CommandId::OpenRecent, context);
    for (QAction* action : std::as_const(recentActions_))
        action->setEnabled(recent);
    keepPanelParity(services_);

    // The caption is the application name, followed by the current file's base name when there is
    // one; "abc.c12" adds " - abc".
    QString caption = QApplication::applicationName();
    if (!ws.currentFileName.empty())
        caption += QStringLiteral(" - ") + QFileInfo(qs(ws.currentFileName)).completeBaseName();
    if (windowTitle() != caption)
        setWindowTitle(caption);

    refreshIndicators();
    emit services_.events().idle();
    if (newPasswordRequest_) {
        const bool computerFixed = *newPasswordRequest_;
        // The request is cleared before the dialog is posted, so one request opens one dialog, and
        // that dialog opens outside the pass.
        newPasswordRequest_.reset();
        QTimer::singleShot(0, this,
                           [this, computerFixed] { openNewPasswordDialog(services_, computerFixed); });
    }
    if (ws.transferState() == TransferState::Idle)
        ws.modemOverRs = false;
    inIdle_ = false;
}

// --- Files and exit ---

void TForm1::openFile(const QString& path) {
    openFileFromMenu(services_, path);
}

void TForm1::saveAs(const QString& chosen) {
    saveFileAs(services_, chosen);
}

bool TForm1::exitQuestions() {
    return askBeforeExit(services_);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Once finishExit has approved the exit, or when no user logged in, the window closes without
    // any questions.
    if (exitApproved_ || !loggedIn_) {
        event->accept();
        return;
    }
    // A second close while the line is being left changes nothing: the first one finishes the exit.
    event->ignore();
    if (exiting_ || !exitQuestions())
        return;
    // Set only after the questions pass, so a refused question leaves the next close free to ask
    // again.
    exiting_ = true;
    // The line is hung up before the program goes; the exit finishes when the port is done.
    leaveLines(services_, [this] { finishExit(); });
}

void TForm1::finishExit() {
    setWindowTitle(QApplication::applicationName());
    saveWindowPosition(services_.settings(), *this);
    services_.saveSettings();
    // Settings are saved before the flag is set and the close is posted. That posted close then
    // passes closeEvent at once.
    exitApproved_ = true;
    QTimer::singleShot(0, this, &QWidget::close);
}

}  // namespace panlink
