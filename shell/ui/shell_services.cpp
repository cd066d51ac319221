/*
 * Adapts the engine's host interfaces to Qt and gives the subsystems' windows their shared
 * services. The program's constructor builds its own Qt scheduler and serial device, while the
 * test constructor borrows both; in either case the engine is built last, over them, and the
 * destructor takes it down before the device. Questions, choices and text prompts run through
 * hooks when a test has set them. Otherwise they open dialogs over the dialog parent, either
 * blocking (ask, choose) or handing the answer to a callback later. Single windows are created on
 * demand through the feature registry and remembered under their key. The recent-file list is
 * mirrored in the settings keys f1 to f6.
 */
#include "shell/ui/shell_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "core/data_file_list.h"
#include "core/qt/settings_qt.h"
#include "link/qt/link_settings_qt.h"
#include "link/qt/port_map.h"
#include "modem/ui/modem_window.h"
#include "shell/ui/file_choice_dialog.h"
#include "shell/ui/sound_player.h"
#include "shell/ui/window_positions.h"
#include "shell/workbench/feature_registry.h"
#include "users/password_change.h"
#include "users/qt/users_settings_qt.h"

namespace panlink {

namespace {

// The number of recent-file keys, f1 up to f6, that are read and written.
constexpr int kRecentCount = 6;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The fallback after the switch covers values outside the enumeration, which get a lone OK.
QMessageBox::StandardButtons standardButtons(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return QMessageBox::Ok;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesCancel:
            return QMessageBox::Yes | QMessageBox::Cancel;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Yes, No and OK keep their meaning; any other value, including Cancel and NoButton from a box
// closed without a standard button, counts as Cancel.
Answer answerOf(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Ok:
            return Answer::Ok;
        default:
            return Answer::Cancel;
    }
}

// Only the buttons the box actually has get the Polish captions. The box deletes itself on close
// unless the caller switches that off, as ask() does.
QMessageBox* questionBox(QWidget* parent, const QString& text, Buttons buttons) {
    auto* box = new QMessageBox(QMessageBox::Question, QApplication::applicationName(), text,
                                standardButtons(buttons), parent);
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {
        {QMessageBox::Yes, QObject::tr("Tak")},
        {QMessageBox::No, QObject::tr("Nie")},
        {QMessageBox::Cancel, QObject::tr("Anuluj")}};
    for (const auto& [button, caption] : captions) {
        if (QAbstractButton* shown = box->button(button))
            shown->setText(caption);
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

QStringList qtItems(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items)
        list << qs(item);
    return list;
}

}  // namespace

ShellServices::ShellServices(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), sounds_(std::make_unique<SoundPlayer>()) {
    ownScheduler_ = std::make_unique<QtScheduler>();
    ownDevice_ = std::make_unique<QtSerialDevice>(PortMap(settings_.get()));
    // The engine holds this object for two of its host interfaces, plus the scheduler, the random
    // source and the device, so all of them must outlive the engine.
    engine_ = std::make_unique<Engine>(HostServices{this, this, ownScheduler_.get(), &random_}, *ownDevice_);
    // One keyring entry per settings file, so that a test or a demo never meets an installer's secrets.
    setSecretStore(
        std::make_unique<KeychainSecretStore>(QStringLiteral("Orvex panlink ") + settings_->fileName()));
}

// The device and scheduler are borrowed, so ownScheduler_ and ownDevice_ stay null and the caller
// must keep both alive past this object.
ShellServices::ShellServices(std::unique_ptr<QSettings> settings, SerialDevice& device, Scheduler& scheduler,
                             QObject* parent)
    : QObject(parent), settings_(std::move(settings)), sounds_(std::make_unique<SoundPlayer>()) {
    engine_ = std::make_unique<Engine>(HostServices{this, this, &scheduler, &random_}, device);
    setSecretStore(
        std::make_unique<KeychainSecretStore>(QStringLiteral("Orvex panlink ") + settings_->fileName()));
}

// The proposed password is rebuilt over each new store so that it reads and writes the store now
// in use; its trace lines go to the developer log.
void ShellServices::setSecretStore(std::unique_ptr<SecretStore> store) {
    secrets_ = std::move(store);
    proposedPassword_ = std::make_unique<ProposedComputerPassword>(
        *settings_, *secrets_, [this](const QString& line) { trace_.append(line); });
}

ShellServices::~ShellServices() {
    // The single windows show the engine's state; those left without a parent go before it. The engine
    // holds timers in the scheduler and a listener in the device; it goes next.
    for (const QPointer<QWidget>& window : std::as_const(windows_))
        delete window.data();
    engine_.reset();
    // In the test constructor this is null and the reset does nothing.
    ownDevice_.reset();
}

// The engine settings come first so that the workspace is filled before the users and port
// records. The interrupted recode runs last, once the workspace and the user store are both
// available.
void ShellServices::loadSettings() {
    loadEngineSettings(*settings_, ws());
    users_ = loadProgramUsers(*settings_, ws());
    port().directSettings = loadLinkSettings(*settings_, PortRole::Direct).settings;
    port().modemSettings = loadLinkSettings(*settings_, PortRole::Modem).settings;
    loadRecentFiles();
    SettingsUserStore store(*settings_);
    users::resumeInterruptedRecode(ws(), store);
}

void ShellServices::saveSettings() {
    saveLinkSettings(*settings_, PortRole::Direct, port().directSettings);
    saveLinkSettings(*settings_, PortRole::Modem, port().modemSettings);
    saveRecentFiles();
    settings_->sync();
}

// For example, 1900-01-01 00:00 local time is stored as 2.0, and noon on 1899-12-31 as 1.5.
void ShellServices::saveUsers() {
    // The record keeps when it was saved, as days (and their fraction) since 1899-12-30, local time.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    users_.savedAt = static_cast<double>(epoch.msecsTo(QDateTime::currentDateTime())) / 86'400'000.0;
    SettingsUserStore store(*settings_);
    users::saveUsers(ws(), users_, store);
    settings_->sync();
}

// User n takes the rights of table entry n-1; for example, user 3 reads users[2].rights. Numbers
// outside 1 to kUserCount get no rights, and user 1 always gets every right whatever the table
// holds. The signal lets menus re-check what they enable.
void ShellServices::logIn(int user) {
    ws().currentUser = user;
    ws().userRights = user >= 1 && user <= static_cast<int>(users::kUserCount)
                          ? users_.users[static_cast<std::size_t>(user - 1)].rights
                          : 0;
    if (user == 1)
        ws().userRights = users::right::kAll;
    emit events_.commandsChanged();
}

// The indicators are refreshed whether or not the port opened, so a failed open also shows as
// closed.
bool ShellServices::openDirectPort(TSerialPort::OpenFailure failure) {
    const bool opened = engine_->openDirectPort(failure);
    port().refreshIndicators();
    return opened;
}

// The hook is looked up again when the deferred call runs, so a hook cleared in between yields no
// answer. Without a hook the input box falls back to the dialog parent, and a cancel hands over
// nullopt.
void ShellServices::askTextThen(QWidget* parent, const QString& title, const QString& prompt,
                                std::function<void(const std::optional<QString>&)> onAnswer) {
    if (textHook_) {
        QTimer::singleShot(0, this, [this, title, prompt, onAnswer = std::move(onAnswer)] {
            onAnswer(textHook_ ? textHook_(title, prompt) : std::nullopt);
        });
        return;
    }
    auto* dialog = new QInputDialog(parent ? parent : dialogParent_.data());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    dialog->setInputMode(QInputDialog::TextInput);
    connect(dialog, &QDialog::finished, this, [dialog, onAnswer = std::move(onAnswer)](int result) {
        onAnswer(result == QDialog::Accepted ? std::optional<QString>(dialog->textValue()) : std::nullopt);
    });
    dialog->open();
}

// Relies on the "modem-window" registration creating a TFormModProc; any other result would be
// dereferenced as null.
TFormModProc& ShellServices::modemWindow() {
    return *qobject_cast<TFormModProc*>(windowOf(QStringLiteral("modem-window")));
}

// The QPointer turns null when its window is deleted, so a closed and deleted single window reads
// as not open and is made anew by windowOf.
QWidget* ShellServices::openWindow(const QString& key) const {
    return windows_.value(key).data();
}

// An already open window is returned first. Unknown keys or registrations without a factory give
// null, and only windows registered as single are remembered, so the others are created afresh on
// every call.
QWidget* ShellServices::windowOf(const QString& key) {
    if (QWidget* open = openWindow(key))
        return open;
    const RegisteredWindow* registered = findWindow(key);
    if (!registered || !registered->create)
        return nullptr;
    QWidget* window = registered->create(*this);
    if (window && registered->single)
        windows_[key] = window;
    return window;
}

// Whether the window is new must be decided before windowOf, which would otherwise have just
// stored it.
QWidget* ShellServices::showWindow(const QString& key) {
    const bool created = !openWindow(key);
    QWidget* window = windowOf(key);
    if (!window)
        return nullptr;
    const RegisteredWindow* registered = findWindow(key);
    // Work-area windows go to the main window's host, with Add for a new one and Activate for an
    // existing one. Without a host, only a new one is shown; an existing one is left as it is.
    const bool child = registered->workArea;
    if (child && childHost_)
        childHost_(window, created ? ChildStep::Add : ChildStep::Activate);
    else if (child && created)
        window->show();
    // A window with its own way of showing (the modem window follows its procedure) shows itself.
    if (registered->shown)
        registered->shown(*this, window, created);
    else if (!child) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    return window;
}

void ShellServices::addChild(QWidget* window) {
    if (childHost_) {
        childHost_(window, ChildStep::Add);
        return;
    }
    window->show();
}

void ShellServices::restorePosition(QWidget& window, bool resizable) {
    restoreWindowPosition(*settings_, window, resizable);
}

void ShellServices::savePosition(QWidget& window) {
    saveWindowPosition(*settings_, window);
}

// Empty keys are skipped, so gaps close up: if only f1 and f3 are set, the list has two entries.
void ShellServices::loadRecentFiles() {
    recentFiles_.clear();
    for (int i = 1; i <= kRecentCount; ++i) {
        const QString path = settings_->value(QStringLiteral("f%1").arg(i)).toString();
        if (!path.isEmpty())
            recentFiles_ << path;
    }
}

// Keys beyond the list's length are removed so that a shorter list leaves no stale entries in the
// settings.
void ShellServices::saveRecentFiles() {
    for (int i = 1; i <= kRecentCount; ++i) {
        const QString key = QStringLiteral("f%1").arg(i);
        if (i <= recentFiles_.size())
            settings_->setValue(key, recentFiles_[i - 1]);
        else
            settings_->remove(key);
    }
}

// For example, with [a, b, c] all still on disk, adding b gives [b, a, c]. The new path is kept
// even if its file does not exist, while older entries whose files are gone are dropped. The
// result is written out at once and announced.
void ShellServices::addRecent(const QString& path) {
    QStringList list{path};
    for (const QString& entry : std::as_const(recentFiles_)) {
        if (QFileInfo::exists(entry) && !list.contains(entry))
            list << entry;
    }
    while (list.size() > kRecentCount)
        list.removeLast();
    recentFiles_ = list;
    saveRecentFiles();
    emit recentFilesChanged();
}

void ShellServices::pendingMessageWaiting() {
    emit pendingMessagePosted();
}

// With a message hook set, no box appears and the hook alone receives the raw text.
void ShellServices::message(MessageKind kind, const QString& text) {
    if (messageHook_) {
        messageHook_(kind, text);
        return;
    }
    const QString title = kind == MessageKind::Information ? tr("Informacja")
                          : kind == MessageKind::Warning   ? tr("Ostrzeżenie")
                                                           : tr("Błąd");
    // Texts of the system break lines with a carriage return.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The box does not wait for its OK: messages come from protocols while bytes and timers keep arriving.
    const QMessageBox::Icon icon = kind == MessageKind::Information ? QMessageBox::Information
                                   : kind == MessageKind::Warning   ? QMessageBox::Warning
                                                                    : QMessageBox::Critical;
    auto* box = new QMessageBox(icon, title, shown, QMessageBox::Ok, dialogParent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Without a dialog parent there is no window to be modal to, so the box blocks the whole
    // application instead.
    box->setWindowModality(dialogParent_ ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

void ShellServices::showMessage(MessageKind kind, const std::string& text) {
    message(kind, qs(text));
}

// The sound plays even when a hook answers. The answer comes from a nested event loop, so timers
// and port bytes keep being handled while the box is up.
Answer ShellServices::ask(const std::string& text, Buttons buttons, std::optional<Sound> sound) {
    if (sound)
        playSound(*sound);
    if (questionHook_)
        return questionHook_(text, buttons);
    QString shown = qs(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox* box = questionBox(dialogParent_, shown, buttons);
    // Self-deletion is switched off so that exec can return first and the box is deleted here
    // afterwards.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    const int button = box->exec();
    delete box;
    return answerOf(button);
}

void ShellServices::askThen(const std::string& text, Buttons buttons, std::optional<Sound> sound,
                            std::function<void(Answer)> onAnswer) {
    if (sound)
        playSound(*sound);
    if (questionHook_) {
        QTimer::singleShot(0, this, [this, text, buttons, onAnswer = std::move(onAnswer)] {
            onAnswer(questionHook_ ? questionHook_(text, buttons) : Answer::Cancel);
        });
        return;
    }
    QString shown = qs(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox* box = questionBox(dialogParent_, shown, buttons);
    box->setWindowModality(Qt::WindowModal);
    connect(box, &QMessageBox::finished, this, [box, onAnswer = std::move(onAnswer)](int) {
        // The answer is taken from the button that was clicked rather than from the dialog's
        // result code.
        onAnswer(answerOf(box->standardButton(box->clickedButton())));
    });
    box->open();
}

std::optional<std::size_t> ShellServices::choose(const std::string& caption,
                                                 const std::vector<std::string>& items,
                                                 std::optional<Sound> sound) {
    if (sound)
        playSound(*sound);
    if (choiceHook_)
        return choiceHook_(caption, items);
    // The list dialog lives on the stack for the length of its blocking exec; a negative chosen
    // row means nothing was picked.
    TFormIdList dialog(qs(caption), qtItems(items), dialogParent_);
    dialog.exec();
    const int row = dialog.chosenRow();
    return row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row));
}

void ShellServices::chooseThen(const std::string& caption, const std::vector<std::string>& items,
                               std::optional<Sound> sound,
                               std::function<void(std::optional<std::size_t>)> onChoice) {
    if (sound)
        playSound(*sound);
    if (choiceHook_) {
        QTimer::singleShot(0, this, [this, caption, items, onChoice = std::move(onChoice)] {
            onChoice(choiceHook_ ? choiceHook_(caption, items) : std::nullopt);
        });
        return;
    }
    // The dialog deletes itself after finished, so the row has to be read inside the handler.
    auto* dialog = new TFormIdList(qs(caption), qtItems(items), dialogParent_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [dialog, onChoice = std::move(onChoice)](int) {
        const int row = dialog->chosenRow();
        onChoice(row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row)));
    });
    dialog->open();
}

void ShellServices::refresh(View view) {
    // A change of the transfer state changes what is enabled, not what the pages show.
    if (view == View::Commands) {
        emit events_.commandsChanged();
        return;
    }
    emit events_.viewChanged(view);
}

void ShellServices::refreshImage(ImageRange changed) {
    // The engine's range is narrowed to int for the signal's arguments.
    emit events_.imageRangeChanged(static_cast<int>(changed.first), static_cast<int>(changed.count));
}

void ShellServices::playSound(Sound sound) {
    sounds_->play(sound);
}

bool ShellServices::soundMuted() const {
    return sounds_->muted();
}

void ShellServices::closeWindow(Window window) {
    emit events_.closeRequested(window);
}

void ShellServices::requestNewPasswordDialog() {
    // false lets the computer password change as well; the panel variant below sends true to keep
    // it fixed.
    emit newPasswordDialogRequested(false);
}

void ShellServices::requestNewPanelPasswordDialog() {
    emit newPasswordDialogRequested(true);
}

void ShellServices::addRecentFile(const std::string& path) {
    addRecent(QString::fromStdString(path));
}

std::string ShellServices::translate(std::string_view text) const {
    // The texts are the program's own Polish texts; a language module replaces them through Qt's translator.
    return QCoreApplication::translate("panlink", std::string(text).c_str()).toStdString();
}

void ShellServices::traceLine(std::string_view line) {
    // The view's length is passed explicitly because a string_view need not end with a terminating
    // zero.
    trace_.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

}  // namespace panlink
