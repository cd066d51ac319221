#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <map>
#include <optional>

#include "commands/command_context.h"
#include "shell/ui/frame_parts.h"

class QAction;
class QMdiArea;
class QMenu;
class QTimer;

namespace panlink {

class ShellServices;
class TFormAbout;

// How the main window starts.
struct StartOptions {
    bool serviceToolbar = false;  // "/serw"
    bool login = true;            // ask for the program password at the first idle pass
    bool splash = true;           // show the about window while starting
};

// `TForm1`: the frame around every other window. It knows no feature: its menus and toolbars are built
// from the commands the features registered, its idle pass applies the enabling table to them, and the
// subsystems' windows live in its work area. It also keeps the status bar, shows the pending messages, and
// runs the start and the exit.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(ShellServices& services, StartOptions options = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    QAction* commandAction(const QString& name) const;
    // Runs a command as its menu item would (nothing when it is disabled).
    bool trigger(const QString& name);

    // Runs the idle pass now (tests; the program runs it on a zero-timer after events).
    void idlePass();
    // Whether the program password was given (false ends the program).
    bool loggedIn() const { return loggedIn_; }

    QMdiArea* mdiArea() const { return mdi_; }
    ShellServices& services() { return services_; }
    // The recent-file items as the "Plik" menu shows them.
    QList<QAction*> recentFileActions() const { return recentActions_; }
    QString portIndicatorText() const;
    QString modelIndicatorText() const;

    // The file commands behind the menus, also used by tests and scripts/screenshot.
    void openFile(const QString& path);
    void saveAs(const QString& chosen);
    bool exitQuestions();

signals:
    // The program password was asked at start: true when given.
    void startFinished(bool loggedIn);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CommandContext commandContext() const;
    bool enabled(const FrameCommand& command, const CommandContext& context) const;
    void buildCommands();
    void addChild(QWidget* window);
    void scheduleIdle();
    void firstIdle();
    void finishStart(int user);
    void showPendingMessage();
    void refreshIndicators();
    void refreshRecentMenu();
    void onPortIndicatorClicked();
    void finishExit();

    ShellServices& services_;
    StartOptions options_;
    QMdiArea* mdi_ = nullptr;
    FrameCommands commands_;
    QMenu* fileMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    QList<QAction*> recentActions_;
    StatusPanels* panels_ = nullptr;
    QTimer* idleTimer_ = nullptr;
    QTimer* messageTimer_ = nullptr;
    QPointer<TFormAbout> splash_;
    bool inIdle_ = false;
    bool firstIdleDone_ = false;
    bool loggedIn_ = false;
    bool exitApproved_ = false;
    bool exiting_ = false;
    // The new-password dialog asked for by a transfer, opened by the next idle pass.
    std::optional<bool> newPasswordRequest_;
};

}  // namespace panlink
