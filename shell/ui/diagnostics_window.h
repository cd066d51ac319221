#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace panlink {

class ShellServices;

// The diagnostics window (`TFormDn` is the Tarn editor): the developer log `DiagnosticTrace` (Delete clears it), the live state
// of the transfer machine and the listing of the current definition table ("`" refreshes it).
class TFormDiag : public QWidget {
    Q_OBJECT
public:
    TFormDiag(ShellServices& services, QWidget* parent = nullptr);

    // The state indicators; the main window's idle pass calls this while the window shows.
    void refreshIndicators();
    void refreshDefinitions();
    QPlainTextEdit* logView() const { return log_; }
    QString stateText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ShellServices& services_;
    QTabWidget* pages_;
    QPlainTextEdit* log_;
    QPlainTextEdit* definitions_;
    QLabel* state_;
    QLabel* timer_;
};

}  // namespace panlink
