#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace panlink {

class ShellServices;

// The diagnostics window (`TFormDn` is the Tarn editor): the developer log `DiagnosticTrace` (Delete clears
// it), the live state of the transfer machine and the listing of the current definition table ("`" refreshes
// it).
class TFormDiag : public QWidget {
    Q_OBJECT
public:
    TFormDiag(ShellServices& services, QWidget* parent = nullptr);

    // The state indicators; the main window's idle pass calls this while the window shows.
    void refreshIndicators();
    void refreshDefinitions();
    // Null until the window first shows.
    QPlainTextEdit* logView() const { return log_; }
    QString stateText() const;
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The window exists from the start (the trace is kept without it); its controls are built when it first
    // shows, so a start that never opens it does not pay for them.
    void buildControls();

    ShellServices& services_;
    QTabWidget* pages_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QPlainTextEdit* definitions_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* timer_ = nullptr;
};

}  // namespace panlink
