/*
 * Builds the modem window's widgets and keeps them in step with a ModemSession. Every button,
 * radio choice, tray action and key press calls into the session. sync() then copies the session's
 * title, caption, memo lines, button set, option row and the visibility of the tray icon and
 * window back into the widgets. refreshView runs sync only for the Modem and Commands views, so
 * changes in the session reach the screen through those refreshes. The syncing_ flag is set for
 * the length of sync, so checking a radio button from the session's option is not sent back to the
 * session as a new choice.
 */
#include "modem/ui/modem_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace panlink {

namespace {

// Turns a string from the session into a QString, reading it as UTF-8 as QString::fromStdString
// does.
QString text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// Qt::Tool with WindowStaysOnTopHint gives a small tool window kept above the others. The
// workspace reference is only read in closeEvent.
TFormModProc::TFormModProc(Workspace& workspace, ModemSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ws_(workspace), session_(session) {
    setObjectName("TFormModProc");
    setWindowTitle(tr("Inicjowanie modemu"));
    auto* layout = new QVBoxLayout(this);

    title_ = new QLabel(this);
    title_->setObjectName("title");
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    layout->addWidget(title_);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("memo");
    memo_->setReadOnly(true);
    memo_->setMinimumSize(420, 220);
    layout->addWidget(memo_, 1);

    optionRow_ = new QWidget(this);
    auto* options = new QHBoxLayout(optionRow_);
    options->setContentsMargins(0, 0, 0, 0);
    options->addWidget(new QLabel(tr("   Połącz:"), optionRow_));
    remote_ = new QRadioButton(tr("zdalnie"), optionRow_);
    local_ = new QRadioButton(tr("lokalnie"), optionRow_);
    mira_ = new QRadioButton(tr("Mira bez manip."), optionRow_);
    remote_->setChecked(true);
    options->addWidget(remote_);
    options->addWidget(local_);
    options->addWidget(mira_);
    options->addStretch(1);
    layout->addWidget(optionRow_);
    // Shared by the three radio handlers. While sync() sets the checked button from the session's
    // option it forwards nothing, so redrawing does not feed the option back as a user choice.
    auto choose = [this](ConnectOption option) {
        if (!syncing_)
            session_.setOption(option);
    };
    // toggled fires both for the button switched off and for the one switched on. Only the "on"
    // edge forwards a choice, so each click sends a single option.
    connect(remote_, &QRadioButton::toggled, this, [=](bool on) {
        if (on)
            choose(ConnectOption::Remote);
    });
    connect(local_, &QRadioButton::toggled, this, [=](bool on) {
        if (on)
            choose(ConnectOption::Local);
    });
    connect(mira_, &QRadioButton::toggled, this, [=](bool on) {
        if (on)
            choose(ConnectOption::MiraWithoutKeypad);
    });

    auto* buttons = new QHBoxLayout;
    answer_ = new QPushButton(tr("&Odbierz"), this);
    suspend_ = new QPushButton(tr("Zawieś"), this);
    call_ = new QPushButton(tr("&Połącz"), this);
    ok_ = new QPushButton(tr("OK"), this);
    minimise_ = new QPushButton(tr("&Minimalizuj"), this);
    minimise_->setObjectName(QStringLiteral("minimise"));
    close_ = new QPushButton(tr("&Zamknij"), this);
    for (QPushButton* button : {answer_, suspend_, call_, ok_, minimise_, close_}) {
        // Keys belong to the window (a key ends the first call of a double call), not to a focused button.
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(answer_, &QPushButton::clicked, this, [this] { session_.pressAnswer(); });
    connect(suspend_, &QPushButton::clicked, this, [this] { session_.pressSuspend(); });
    connect(call_, &QPushButton::clicked, this, [this] { session_.pressCall(); });
    connect(ok_, &QPushButton::clicked, this, [this] { session_.closeWindow(); });
    connect(minimise_, &QPushButton::clicked, this, [this] { session_.minimise(); });
    connect(close_, &QPushButton::clicked, this, [this] { session_.pressClose(); });

    // The tray icon stays hidden until sync() finds that the session wants it shown.
    tray_ = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_DriveNetIcon), this);
    trayMenu_ = new QMenu(this);
    trayMenu_->addAction(tr("Przywróć"), this, [this] { session_.restore(); });
    tray_->setContextMenu(trayMenu_);
    // A single click (Trigger) or a double click restores through the session, the same as the
    // context menu's entry.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            session_.restore();
    });
    // The buttons take no focus, so the window itself must accept focus to receive the key presses
    // that keyPressEvent passes on.
    setFocusPolicy(Qt::StrongFocus);
    // The first sync fills every widget and shows the window at once if the session already wants
    // it visible.
    sync();
}

TFormModProc::~TFormModProc() = default;

void TFormModProc::refreshView(int view) {
    // Any other view number is ignored. Either of these two views redraws the whole window.
    if (view == static_cast<int>(View::Modem) || view == static_cast<int>(View::Commands))
        sync();
}

void TFormModProc::sync() {
    syncing_ = true;
    title_->setText(text(session_.titleLine()));
    setWindowTitle(text(session_.caption()));

    QStringList lines;
    for (const std::string& line : session_.memo())
        lines << text(line);
    const QString joined = lines.join('\n');
    // The text is replaced only when it differs, so an unchanged memo keeps the user's scroll
    // position. A changed memo jumps to the bottom so the newest line is in view.
    if (memo_->toPlainText() != joined) {
        memo_->setPlainText(joined);
        memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
    }

    const ModemButtons& b = session_.buttons();
    answer_->setVisible(b.answer);
    suspend_->setVisible(b.suspend);
    call_->setVisible(b.call);
    ok_->setVisible(b.ok);
    // A test of the modem details runs modally until its window closes: hiding it to its icon would leave
    // the test waiting behind nothing.
    minimise_->setVisible(b.minimise && !session_.isTest());
    close_->setVisible(b.close);
    close_->setText(text(b.closeCaption));

    optionRow_->setVisible(session_.optionRowVisible());
    optionRow_->setEnabled(session_.optionRowEnabled());
    mira_->setEnabled(session_.miraOptionEnabled());
    // Checking one button of the exclusive group unchecks the others. The toggled signals this
    // raises reach choose() while syncing_ is set and are dropped.
    switch (session_.option()) {
        case ConnectOption::Remote:
            remote_->setChecked(true);
            break;
        case ConnectOption::Local:
            local_->setChecked(true);
            break;
        case ConnectOption::MiraWithoutKeypad:
            mira_->setChecked(true);
            break;
    }

    tray_->setToolTip(windowTitle());
    // Visibility is set only when it differs from the session's wish, so repeated refreshes do not
    // keep re-showing the icon.
    if (tray_->isVisible() != session_.trayIconVisible())
        tray_->setVisible(session_.trayIconVisible());
    syncing_ = false;
    // show() and raise() bring the window to the front when the session turns it visible, and
    // hide() follows the session the other way. Nothing happens when the two already agree.
    if (session_.windowVisible() && !isVisible()) {
        show();
        raise();
    } else if (!session_.windowVisible() && isVisible()) {
        hide();
    }
}

void TFormModProc::keyPressEvent(QKeyEvent* event) {
    // Every key, whichever it is, reaches the session before the base handling.
    session_.pressKey();
    QWidget::keyPressEvent(event);
}

void TFormModProc::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Activating the window rewrites the instructions of the chosen option.
    if (session_.buttons().call)
        session_.setOption(session_.option());
}

void TFormModProc::closeEvent(QCloseEvent* event) {
    // While the session runs over the direct cable the window is never shown and closing it does nothing.
    if (ws_.modemOverRs) {
        event->ignore();
        return;
    }
    // A close from the title bar goes through the session only when the session counts the window
    // as visible, so its state follows the window. The event is accepted either way.
    if (session_.windowVisible())
        session_.closeWindow();
    event->accept();
}

}  // namespace panlink
