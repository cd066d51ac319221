#pragma once

#include <QWidget>

#include "core/workspace.h"
#include "modem/modem_session.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSystemTrayIcon;

namespace panlink {

// `TFormModProc`: the modem window. An always-on-top tool window that shows the procedure's memo, caption
// and buttons and passes the user's buttons and keys to the procedure; hidden to a notification-area icon
// it keeps working. Everything it shows is the procedure's state, redrawn on every refresh of the modem view.
class TFormModProc : public QWidget {
    Q_OBJECT

public:
    TFormModProc(Workspace& workspace, ModemSession& session, QWidget* parent = nullptr);
    ~TFormModProc() override;

    // The main window forwards the engine's refresh requests here; the modem view redraws everything.
    Q_INVOKABLE void refreshView(int view);

    // For tests and the main window.
    QPlainTextEdit* memo() const { return memo_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* callButton() const { return call_; }
    QPushButton* answerButton() const { return answer_; }
    QPushButton* suspendButton() const { return suspend_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* minimiseButton() const { return minimise_; }
    QSystemTrayIcon* trayIcon() const { return tray_; }

protected:
    void keyPressEvent(class QKeyEvent* event) override;
    void closeEvent(class QCloseEvent* event) override;
    void showEvent(class QShowEvent* event) override;

private:
    void sync();

    Workspace& ws_;
    ModemSession& session_;
    QLabel* title_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QWidget* optionRow_ = nullptr;
    QRadioButton* remote_ = nullptr;
    QRadioButton* local_ = nullptr;
    QRadioButton* mira_ = nullptr;
    QPushButton* answer_ = nullptr;
    QPushButton* suspend_ = nullptr;
    QPushButton* call_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* minimise_ = nullptr;
    QPushButton* close_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    bool syncing_ = false;
};

}  // namespace panlink
