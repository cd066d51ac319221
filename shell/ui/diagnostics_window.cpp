/*
 * The diagnostics window is created with only its title, size, saved position and a default file
 * chooser; its tabs and indicator labels are built the first time it becomes visible. Each show
 * reloads the log view from the whole trace and refreshes the indicators and the definitions
 * listing. While the window is visible, new trace lines are appended live, and a clear of the
 * trace empties the view. Closing saves the window's position and marks the window closed in the
 * workspace.
 */
#include "shell/ui/diagnostics_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/workspace.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/window_positions.h"

namespace panlink {

TFormDiag::TFormDiag(ShellServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services) {
    setObjectName(QStringLiteral("TFormDiag"));
    setWindowTitle(tr("Testy"));
    resize(760, 540);
    restoreWindowPosition(services_.settings(), *this, true);
    // The default chooser opens a file dialog in the program folder; tests or callers can replace
    // `chooseFile` with their own function.
    chooseFile = [this](const QString& caption) {
        return QFileDialog::getOpenFileName(this, caption, QString::fromStdString(services_.ws().programFolder.string()));
    };
}

void TFormDiag::buildControls() {
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("diagnosticsPages"));
    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("log"));
    definitions_ = new QPlainTextEdit(this);
    definitions_->setObjectName(QStringLiteral("definitions"));
    state_ = new QLabel(this);
    timer_ = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    auto* indicators = new QHBoxLayout;
    state_->setObjectName(QStringLiteral("stateIndicator"));
    timer_->setObjectName(QStringLiteral("timerIndicator"));
    indicators->addWidget(state_, 1);
    indicators->addWidget(timer_);
    layout->addLayout(indicators);
    layout->addWidget(pages_, 1);

    log_->setReadOnly(true);
    log_->setMaximumBlockCount(static_cast<int>(services_.trace().capacity()));
    log_->setFont(QFont(QStringLiteral("monospace")));
    log_->setToolTip(tr("Delete: czyści log; ~: lista odbiornika radiowego"));
    // The window keeps its own copy within the same bound as the trace, so a long session stays small. While
    // hidden it lays out nothing: showing it takes the trace's lines as they are then.
    connect(&services_.trace(), &DiagnosticTrace::lineAppended, log_, [this](const QString& line) {
        if (isVisible())
            log_->appendPlainText(line);
    });
    // The view is cleared even while hidden, which is harmless because the next show reloads it
    // from the trace.
    connect(&services_.trace(), &DiagnosticTrace::cleared, log_, &QPlainTextEdit::clear);
    pages_->addTab(log_, tr("Log"));

    definitions_->setReadOnly(true);
    definitions_->setFont(QFont(QStringLiteral("monospace")));
    definitions_->setToolTip(tr("`: odświeża listę"));
    pages_->addTab(definitions_, tr("Definicje"));
    pages_->addTab(blockPage(), tr("Bloki"));
    pages_->addTab(toolsPage(), tr("Narzędzia"));
}

QString TFormDiag::stateText() const {
    const Workspace& ws = const_cast<ShellServices&>(services_).ws();
    // The text is the state's trace name followed by the session mode as a number, for example
    // "<name> TrybModem=2".
    return QString::fromStdString(std::string(traceName(ws.transferState()))) +
           QStringLiteral(" TrybModem=") + QString::number(static_cast<int>(ws.sessionMode));
}

void TFormDiag::refreshIndicators() {
    // Before the first show no labels exist, so a call from the idle pass must do nothing rather
    // than use null pointers.
    if (!state_)
        return;
    state_->setText(stateText());
    ResponseTimer& timer = services_.port().responseTimer();
    // With the timer running and an interval count of 500, this reads "TmrRS : 1,500".
    timer_->setText(QStringLiteral("TmrRS : %1,%2")
                        .arg(timer.running() ? 1 : 0)
                        .arg(static_cast<long long>(timer.interval().count())));
    // The erasure needs an idle session with a Vela.
    const Workspace& ws = services_.ws();
    eraseVela_->setEnabled(isVela(ws.deviceKind) && ws.transferState() == TransferState::ModemReady &&
                           services_.modem().sessionOpen());
}

void TFormDiag::refreshDefinitions() {
    if (!definitions_)
        return;
    QStringList lines;
    for (const std::string& line : services_.ws().definitions.listing())
        lines << QString::fromStdString(line);
    definitions_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFormDiag::appendReceiverList() {
    // Calling an empty std::function throws, so an unset list is skipped.
    if (!receiverList)
        return;
    for (const auto& [name, value] : receiverList())
        services_.trace().append(name + QStringLiteral("  :  ") + value.value_or(QStringLiteral("?????????")));
}

void TFormDiag::keyPressEvent(QKeyEvent* event) {
    // Delete and "~" act only while the log page is current.
    const bool onLog = pages_ && pages_->currentWidget() == log_;
    if (event->key() == Qt::Key_Delete && onLog) {
        services_.trace().clear();
        return;
    }
    if (event->text() == QStringLiteral("~") && onLog) {
        appendReceiverList();
        return;
    }
    // The backtick refreshes the listing from any page.
    if (event->text() == QStringLiteral("`")) {
        refreshDefinitions();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormDiag::setVisible(bool visible) {
    // The controls must exist before the base class shows the window, because `showEvent` uses
    // `log_` at once.
    if (visible && !pages_)
        buildControls();
    QWidget::setVisible(visible);
}

void TFormDiag::showEvent(QShowEvent* event) {
    services_.ws().markWindowOpen(Window::Diagnostics);
    // The whole view is replaced, because lines traced while the window was hidden were never
    // appended to it.
    log_->setPlainText(services_.trace().lines().join(QLatin1Char('\n')));
    log_->moveCursor(QTextCursor::End);
    refreshIndicators();
    refreshDefinitions();
    QWidget::showEvent(event);
}

void TFormDiag::closeEvent(QCloseEvent* event) {
    // The position is saved before the base class handles the close.
    saveWindowPosition(services_.settings(), *this);
    services_.ws().markWindowClosed(Window::Diagnostics);
    QWidget::closeEvent(event);
}

}  // namespace panlink
