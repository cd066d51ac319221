#pragma once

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
// Qt: questions are window-modal dialogs over the main window, refreshes and pending messages become signals
// the main window handles from its own event loop.
class ShellServices : public QObject, public UserInterface, public TraceSink {
    Q_OBJECT
public:
    explicit ShellServices(std::unique_ptr<QSettings> settings, QObject* parent = nullptr);
    ~ShellServices() override;

    QSettings& settings() { return *settings_; }
    Engine& engine() { return *engine_; }
    Workspace& ws() { return engine_->workspace(); }
    TSerialPort& port() { return engine_->port(); }
    DirectTransfers& transfers() { return engine_->direct(); }
    DiagnosticTrace& trace() { return trace_; }
    users::UserTable& users() { return users_; }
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
    QWidget* dialogParent() const { return dialogParent_; }

    // Loads the settings the program starts with: the data folder, the built-in passwords, the program users,
    // the port records. Finishes a password change that was interrupted.
    void loadSettings();
    // Writes the port records back.
    void saveSettings();
    // Saves the program users.
    void saveUsers();
    // Logs a user in: the rights of the user enable the commands from now on.
    void logIn(int user);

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
    void closeWindow(Window window) override;
    void requestNewPasswordDialog() override;
    void requestNewPanelPasswordDialog() override;
    void addRecentFile(const std::string& path) override;
    std::string translate(std::string_view text) const override;

    // TraceSink
    void traceLine(std::string_view line) override;

    // Tests answer the questions themselves; null restores the dialogs.
    using QuestionHook = std::function<Answer(const std::string& text, Buttons buttons)>;
    void setQuestionHook(QuestionHook hook) { questionHook_ = std::move(hook); }
    using ChoiceHook = std::function<std::optional<std::size_t>(const std::string& caption,
                                                                const std::vector<std::string>&)>;
    void setChoiceHook(ChoiceHook hook) { choiceHook_ = std::move(hook); }
    using MessageHook = std::function<void(MessageKind kind, const QString& text)>;
    void setMessageHook(MessageHook hook) { messageHook_ = std::move(hook); }

    using TextHook = std::function<std::optional<QString>(const QString& title, const QString& prompt)>;
    void setTextHook(TextHook hook) { textHook_ = std::move(hook); }
    // Asks for a line of text in an input box over `parent` (or hands it to the test's hook); nothing when
    // cancelled.
    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& prompt);

    // Shows a message box over the main window (or hands it to the test's hook).
    void message(MessageKind kind, const QString& text);

signals:
    void refreshRequested(int view);
    // Image bytes [first, first + count) changed and nothing else did.
    void imageRefreshRequested(int first, int count);
    void pendingMessagePosted();
    void windowCloseRequested(int window);
    // The new-password dialog is to open at the next idle moment; `computerFixed` keeps the computer
    // password.
    void newPasswordDialogRequested(bool computerFixed);
    void recentFilesChanged();

private:
    void loadRecentFiles();
    void saveRecentFiles();

    std::unique_ptr<QSettings> settings_;
    DiagnosticTrace trace_;
    QtScheduler scheduler_;
    SystemRandom random_;
    std::unique_ptr<QtSerialDevice> device_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SoundPlayer> sounds_;
    users::UserTable users_;
    std::unique_ptr<SecretStore> secrets_;
    std::unique_ptr<ProposedComputerPassword> proposedPassword_;
    QStringList recentFiles_;
    QPointer<QWidget> dialogParent_;
    QPointer<TFormModProc> modemWindow_;
    QuestionHook questionHook_;
    ChoiceHook choiceHook_;
    MessageHook messageHook_;
    TextHook textHook_;
};

}  // namespace panlink
