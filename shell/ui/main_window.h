#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/host.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace panlink {

class ShellServices;
class TFormAbout;
class TFormDiag;

// How the main window starts.
struct StartOptions {
    bool serviceToolbar = false;  // "/serw"
    bool login = true;            // ask for the program password at the first idle pass
    bool splash = true;           // show the about window while starting
};

// `TForm1`: the frame around every other window. It renders the working state, keeps the commands in line
// with the transfer state, the ports and the rights of the logged-in user, and calls the engine operations.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(ShellServices& services, StartOptions options = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // One row of the command table: the action that shows it in menus and toolbars, what it runs, and when it
    // is enabled. A command whose subsystem is not built yet names it in `missing` and stays disabled.
    struct Command {
        QAction* action = nullptr;
        std::function<void()> run;
        std::function<bool()> enabled;
        QString missing;
    };
    QAction* commandAction(const QString& id) const;
    // Runs a command as its menu item would (nothing when it is disabled).
    bool trigger(const QString& id);

    // Runs the idle pass now (tests; the program runs it on a zero-timer after events).
    void idlePass();
    // Whether the program password was given (false ends the program).
    bool loggedIn() const { return loggedIn_; }

    QMdiArea* mdiArea() const { return mdi_; }
    ShellServices& services() { return services_; }
    // The recent-file items as the "Plik" menu shows them.
    QList<QAction*> recentFileActions() const;
    QString portIndicatorText() const;
    QString modelIndicatorText() const;
    TFormDiag* diagnostics() const { return diagnostics_; }
    // Started with "/serw": the service toolbar and the service pages of the editors show.
    bool serviceMode() const { return options_.serviceToolbar; }

    // Adds a subsystem window as an MDI child and shows it.
    void addChild(QWidget* window);

    // The commands behind the menus, also used by tests.
    void openFile(const QString& path);
    void saveAs(const QString& chosen);
    bool exitQuestions();

signals:
    // The program password was asked at start: true when given.
    void startFinished(bool loggedIn);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCommands();
    void buildMenus();
    void buildToolbars();
    void buildStatusBar();
    QAction* addCommand(const QString& id, const QString& text, const QKeySequence& shortcut,
                        std::function<void()> run, std::function<bool()> enabled = {},
                        const QString& missing = {});
    void scheduleIdle();
    void firstIdle();
    void onRefresh(int view);
    void onImageRefresh(int first, int count);
    void showPendingMessage();
    void refreshIndicators();
    void refreshRecentMenu();
    void refreshConversionItems();
    void onPortIndicatorClicked();
    void finishExit();

    void commandOpen();
    void commandSave();
    void commandSaveAs();
    void commandNew(int tag);
    void commandNewGsm();
    void commandNewRadioBase();
    void commandDosImport();
    void commandConvert(bool up);
    void commandPortSettings();
    void commandRs232();
    void commandModem();
    void wireModem();
    // Shows the modem window where it waits (hidden to its icon or behind other windows), centred on the main
    // window when asked.
    void showModemWindow(bool centred = false);
    void commandRead();
    void commandWrite();
    void commandReadEvents();
    void commandCancel();
    void openNewPasswordDialog(bool computerFixed);
    void commandChangePassword();
    void commandUsers();
    void commandAbout();
    void commandHelp();
    void commandDiagnostics();

    ShellServices& services_;
    StartOptions options_;
    QMdiArea* mdi_ = nullptr;
    std::map<QString, Command> commands_;
    QMenu* fileMenu_ = nullptr;
    QMenu* panelMenu_ = nullptr;
    QMenu* printMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    QList<QAction*> recentActions_;
    QAction* convertUp_ = nullptr;
    QAction* convertDown_ = nullptr;
    QToolBar* serviceBar_ = nullptr;
    QProgressBar* bufferGauge_ = nullptr;
    QLabel* portIndicator_ = nullptr;
    QLabel* modelIndicator_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* hintLine_ = nullptr;
    QTimer* idleTimer_ = nullptr;
    QTimer* messageTimer_ = nullptr;
    QPointer<TFormAbout> splash_;
    TFormDiag* diagnostics_ = nullptr;
    bool inIdle_ = false;
    bool firstIdleDone_ = false;
    bool portOpenedAtStart_ = false;
    bool loggedIn_ = false;
    bool exitApproved_ = false;
    bool portPressed_ = false;
    // The new-password dialog asked for by a transfer, opened by the next idle pass.
    std::optional<bool> newPasswordRequest_;
};

}  // namespace panlink
