#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/host.h"
#include "core/qt/qt_scheduler.h"
#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "link/qt/qt_serial_device.h"
#include "link/serial_port.h"
#include "shell/ui/diagnostic_trace.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/workbench.h"
#include "transfer/direct_transfers.h"
#include "users/qt/proposed_password.h"
#include "users/qt/secret_store.h"
#include "users/user_table.h"

class QWidget;

namespace panlink {

class SoundPlayer;
class TFormModProc;

// The window program's host of the engine: the settings, the timers, the working state, the direct port and
// its transfers, the program users and the developer log. It implements the engine's host interfaces with
// Qt (questions are window-modal dialogs over the main window that answer later; refreshes become the typed
// signals of EngineEvents) and is the Workbench the subsystems' windows see.
//
// The serial device and the scheduler are lent by the program (QSerialPort and Qt's timers) or by a test (a
// virtual wire to a simulated panel on a virtual clock).
class ShellServices : public QObject, public UserInterface, public TraceSink, public Workbench {
    Q_OBJECT
public:
    explicit ShellServices(std::unique_ptr<QSettings> settings, QObject* parent = nullptr);
    ShellServices(std::unique_ptr<QSettings> settings, SerialDevice& device, Scheduler& scheduler,
                  QObject* parent = nullptr);
    ~ShellServices() override;

    // Workbench
    QSettings& settings() override { return *settings_; }
    Engine& engine() override { return *engine_; }
    EngineEvents& events() override { return events_; }
    QWidget* dialogParent() const override { return dialogParent_; }
    bool serviceMode() const override { return serviceMode_; }
    QWidget* showWindow(const QString& key) override;
    QWidget* openWindow(const QString& key) const override;
    void addChild(QWidget* window) override;
    users::UserTable& users() override { return users_; }
    void saveUsers() override;
    void logIn(int user) override;
    void message(MessageKind kind, const QString& text) override;
    void showPendingMessage() override { emit pendingMessagePosted(); }
    void restorePosition(QWidget& window, bool resizable) override;
    void savePosition(QWidget& window) override;

    QWidget* windowOf(const QString& key) override;
    // How the main window takes a child into its work area or brings it forward; "/serw".
    enum class ChildStep { Add, Activate };
    void setChildHost(std::function<void(QWidget*, ChildStep)> host) { childHost_ = std::move(host); }
    void setServiceMode(bool on) { serviceMode_ = on; }

    Workspace& ws() { return engine_->workspace(); }
    TSerialPort& port() { return engine_->port(); }
    DirectTransfers& transfers() { return engine_->direct(); }
    DiagnosticTrace& trace() { return trace_; }
    SoundPlayer& sounds() { return *sounds_; }
    ModemSession& modem() { return engine_->modem(); }
    // "DID", kept in the system keyring.
    ProposedComputerPassword& proposedComputerPassword() { return *proposedPassword_; }
    // Tests keep their secrets in memory; the program uses the system keyring.
    void setSecretStore(std::unique_ptr<SecretStore> store);

    // The one modem window over the engine's modem procedure, made the first time it is needed (the "Modem"
    // command and the modem test of the configuration dialog share it). A child of the dialog parent.
    TFormModProc& modemWindow();

    // The window questions and dialogs belong to.
    void setDialogParent(QWidget* window) { dialogParent_ = window; }

    // Loads the settings the program starts with: the data folder, the built-in passwords, the program users,
    // the port records. Finishes a password change that was interrupted.
    void loadSettings();
    // Writes the port records back.
    void saveSettings();

    // Opens the direct port quietly (the start) or with the message of a port that stays closed.
    bool openDirectPort(TSerialPort::OpenFailure failure);

    // The recent data files ("f1" to "f6"), newest first.
    QStringList recentFiles() const { return recentFiles_; }
    // Puts a path first, drops paths whose files are gone and later duplicates, keeps six.
    void addRecent(const QString& path);

    // UserInterface
    void pendingMessageWaiting() override;
    void showMessage(MessageKind kind, const std::string& text) override;
    Answer ask(const std::string& text, Buttons buttons, std::optional<Sound> sound) override;
    std::optional<std::size_t> choose(const std::string& caption, const std::vector<std::string>& items,
                                      std::optional<Sound> sound) override;
    void askThen(const std::string& text, Buttons buttons, std::optional<Sound> sound,
                 std::function<void(Answer)> onAnswer) override;
    void chooseThen(const std::string& caption, const std::vector<std::string>& items,
                    std::optional<Sound> sound,
                    std::function<void(std::optional<std::size_t>)> onChoice) override;
    void refresh(View view) override;
    void refreshImage(ImageRange changed) override;
    void playSound(Sound sound) override;
    bool soundMuted() const override;
    void closeWindow(Window window) override;
    void requestNewPasswordDialog() override;
    void requestNewPanelPasswordDialog() override;
    void addRecentFile(const std::string& path) override;
    std::string translate(std::string_view text) const override;

    // TraceSink
    void traceLine(std::string_view line) override;

    // Tests answer the questions themselves; null restores the dialogs. A question asked without waiting
    // (askThen, chooseThen, askTextThen) gets the hook's answer on a later pass of the event loop, as a
    // person's answer would come, so that tests take the program's real path.
    using QuestionHook = std::function<Answer(const std::string& text, Buttons buttons)>;
    void setQuestionHook(QuestionHook hook) { questionHook_ = std::move(hook); }
    using ChoiceHook = std::function<std::optional<std::size_t>(const std::string& caption,
                                                                const std::vector<std::string>&)>;
    void setChoiceHook(ChoiceHook hook) { choiceHook_ = std::move(hook); }
    using MessageHook = std::function<void(MessageKind kind, const QString& text)>;
    void setMessageHook(MessageHook hook) { messageHook_ = std::move(hook); }

    using TextHook = std::function<std::optional<QString>(const QString& title, const QString& prompt)>;
    void setTextHook(TextHook hook) { textHook_ = std::move(hook); }
    // Asks for a line of text in an input box over `parent` (or hands it to the test's hook) and hands the
    // answer over later, without waiting for it; nothing when cancelled.
    void askTextThen(QWidget* parent, const QString& title, const QString& prompt,
                     std::function<void(const std::optional<QString>&)> onAnswer);

signals:
    // A pending message waits to be shown.
    void pendingMessagePosted();
    // The new-password dialog is to open at the next idle moment; `computerFixed` keeps the computer
    // password.
    void newPasswordDialogRequested(bool computerFixed);
    void recentFilesChanged();

private:
    void loadRecentFiles();
    void saveRecentFiles();

    std::unique_ptr<QSettings> settings_;
    DiagnosticTrace trace_;
    EngineEvents events_;
    std::unique_ptr<QtScheduler> ownScheduler_;
    SystemRandom random_;
    std::unique_ptr<QtSerialDevice> ownDevice_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SoundPlayer> sounds_;
    users::UserTable users_;
    std::unique_ptr<SecretStore> secrets_;
    std::unique_ptr<ProposedComputerPassword> proposedPassword_;
    QStringList recentFiles_;
    QPointer<QWidget> dialogParent_;
    QMap<QString, QPointer<QWidget>> windows_;
    std::function<void(QWidget*, ChildStep)> childHost_;
    bool serviceMode_ = false;
    QuestionHook questionHook_;
    ChoiceHook choiceHook_;
    MessageHook messageHook_;
    TextHook textHook_;
};

}  // namespace panlink
