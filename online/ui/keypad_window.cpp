/*
 * Runs a keypad window for an on-line session. The first show builds the widgets and opens the
 * session; two timers then step the face's LEDs and refresh the details panel. Keys come in as
 * button clicks or as key presses caught by an event filter, and both go through press to the
 * engine. Engine events refresh the caption or play the panel's beep pattern. Closing stops the
 * timers and the beeper, closes the session and saves the position under the window's fixed name,
 * and the window then deletes itself.
 */
#include "online/ui/keypad_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/workspace.h"
#include "engine/engine.h"
#include "online/keypad_display.h"
#include "online/ui/keypad_beeper.h"
#include "online/ui/online_dialogs.h"
#include "online/vela_keys.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/workbench.h"

namespace panlink {

// Shows the bits as text, 'x' for a set bit and '.' for a clear one; 0x01 reads ".......x" high
// bit first and "x......." low bit first.
QString bitText(uint8_t byte, bool highFirst) {
    QString text;
    for (int i = 0; i < 8; ++i) {
        const int bit = highFirst ? 7 - i : i;
        text += (byte >> bit) & 1 ? QLatin1Char('x') : QLatin1Char('.');
    }
    return text;
}

KeypadWindow::KeypadWindow(Workbench& workbench, KeypadFamily family, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      workbench_(workbench),
      online_(workbench.engine().online()),
      ws_(workbench.ws()),
      family_(family) {
    // Closing deletes the window, so the destructor removes the listener; it closes the session
    // itself only when no close event already did.
    setAttribute(Qt::WA_DeleteOnClose);
    ledTimer_ = new QTimer(this);
    ledTimer_->setInterval(kLedTickMs);
    connect(ledTimer_, &QTimer::timeout, this, &KeypadWindow::ledTick);
    detailsTimer_ = new QTimer(this);
    detailsTimer_->setInterval(kDetailsTickMs);
    connect(detailsTimer_, &QTimer::timeout, this, &KeypadWindow::detailsTick);
    beeper_ = new TLCDBip(this);
    // The mute setting is read only once, here.
    beeper_->setMuted(workbench.soundMuted());
    listener_ = online_.addListener([this](OnlineEvent event) { onlineEvent(event); });
    // The on-line windows close when the engine says so (a new device, the end of the session).
    connect(&workbench.events(), &EngineEvents::closeRequested, this, [this](Window window) {
        const Window mine = family_ == KeypadFamily::Vela ? Window::KeypadVela : Window::KeypadTarnMira;
        if (window == mine)
            close();
    });
}

KeypadWindow::~KeypadWindow() {
    online_.removeListener(listener_);
    if (running_)
        online_.close();
}

void KeypadWindow::build() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    // A fixed size makes the window follow its contents, so showing the details panel or the grid
    // resizes it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    outer->addLayout(column);

    buildFace(*column);

    keys_ = new KeyPad(this);
    connect(keys_, &KeyPad::keyPressed, this, [this](uint8_t code) { press(code, KeyInput::Mouse); });
    column->addWidget(keys_, 0, Qt::AlignHCenter);

    entry_ = new QLabel(this);
    entry_->setObjectName(QStringLiteral("entry"));
    entry_->setAccessibleName(tr("Wprowadzone klawisze"));
    entry_->setAlignment(Qt::AlignCenter);
    entry_->setFrameShape(QFrame::Panel);
    entry_->setFrameShadow(QFrame::Sunken);
    entry_->setMinimumHeight(20);
    column->addWidget(entry_);

    troubles_ = new QPushButton(tr("Awarie"), this);
    clock_ = new QPushButton(family_ == KeypadFamily::Vela ? tr("Z") : tr("Zegar"), this);
    clock_->setAccessibleName(tr("Zegar"));
    clock_->setToolTip(tr("Zegar"));
    details_ = new QPushButton(tr("Szczegóły"), this);
    details_->setCheckable(true);
    close_ = new QPushButton(tr("Zamknij"), this);
    auto* buttons = new QGridLayout;
    buttons->setSpacing(4);
    buttons->addWidget(troubles_, 0, 0);
    buttons->addWidget(clock_, 0, 1);
    buttons->addWidget(details_, 1, 0);
    buttons->addWidget(close_, 1, 1);
    column->addLayout(buttons);
    column->addStretch(1);
    connect(troubles_, &QPushButton::clicked, this, &KeypadWindow::showTroubles);
    connect(clock_, &QPushButton::clicked, this, &KeypadWindow::showClock);
    // toggled: the checked state, whichever way it changed (mouse, keyboard, screen reader).
    connect(details_, &QPushButton::toggled, this, &KeypadWindow::toggleDetails);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

    detailsPanel_ = new QWidget(this);
    detailsPanel_->setObjectName(QStringLiteral("details"));
    auto* details = new QVBoxLayout(detailsPanel_);
    details->setContentsMargins(10, 0, 0, 0);
    details->setSpacing(8);
    buildDetails(*details);
    grid_ = new QTableWidget(16, 5, detailsPanel_);
    grid_->setObjectName(QStringLiteral("diagnosticGrid"));
    grid_->setAccessibleName(tr("Dane diagnostyczne"));
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setFont(QFont(QStringLiteral("monospace"), 8));
    grid_->verticalHeader()->setDefaultSectionSize(14);
    grid_->horizontalHeader()->setDefaultSectionSize(62);
    // Sixteen rows of 14 pixels plus 4 for the frame: 228 pixels.
    grid_->setFixedHeight(16 * 14 + 4);
    grid_->hide();
    details->addWidget(grid_);
    details->addStretch(1);
    detailsPanel_->hide();
    outer->addWidget(detailsPanel_, 0, Qt::AlignTop);

    // The window sees the keypad's keys before its controls do.
    installEventFilter(this);
    // Only widgets that exist now are filtered, so this must come after everything above is built.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void KeypadWindow::press(uint8_t code, KeyInput input) {
    // A key the engine refuses makes no beep and leaves the entry unchanged.
    if (!online_.pressKey(code, input))
        return;
    // The Vela interprets a clicked key at once and chooses its own beep; the others click.
    if (family_ != KeypadFamily::Vela || input == KeyInput::Keyboard)
        beeper_->play(kBeepKeyClick);
    // One asterisk per queued key, so the digits typed stay hidden.
    entry_->setText(QString(static_cast<int>(online_.shownQueue().size()), QLatin1Char('*')));
}

void KeypadWindow::showEvent(QShowEvent* event) {
    // keys_ is null until the first show, so the widgets are built once and only when the window
    // is first shown.
    if (!keys_) {
        build();
        // The position is kept under the window's fixed name; the caption follows the panel from now on.
        setWindowTitle(positionName());
        workbench_.restorePosition(*this, false);
    }
    QWidget::showEvent(event);
    // running_ keeps a repeat show, such as restoring from minimised, from reopening the session.
    if (running_)
        return;
    running_ = true;
    step_ = 128;
    online_.open();
    refreshCaption();
    // Ticking once right away shows the face without waiting a whole interval.
    ledTick();
    detailsTick();
    ledTimer_->start();
    detailsTimer_->start();
}

void KeypadWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A second close event does nothing once the session is closed.
    if (!running_)
        return;
    running_ = false;
    ledTimer_->stop();
    detailsTimer_->stop();
    beeper_->stop();
    if (troublesWindow_)
        troublesWindow_->close();
    online_.close();
    // The title holds the fixed name only while saving, so the position is stored under the same
    // name restorePosition read.
    const QString caption = windowTitle();
    setWindowTitle(positionName());
    workbench_.savePosition(*this);
    setWindowTitle(caption);
    emit closedOnline();
    afterClose();
}

void KeypadWindow::afterClose() {
    // With the modem port open, closing the keypad brings the modem window back.
    if (ws_.modemPortOpen)
        workbench_.showWindow(QStringLiteral("modem-window"));
}

void KeypadWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // The diagnostic grid under the details, for the service.
    grid_->setVisible(!grid_->isVisible());
    if (grid_->isVisible()) {
        // Checking the details button shows the panel that holds the grid, by way of toggled and
        // toggleDetails.
        details_->setChecked(true);
        refreshGrid();
    }
    QWidget::mouseDoubleClickEvent(event);
}

bool KeypadWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl and Alt combinations pass on untouched, for shortcuts.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Enter stands for "#" and Delete for "*"; returning true keeps the focused control from also
    // acting on the key.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        press(key::Hash, KeyInput::Keyboard);
        return true;
    }
    if (key->key() == Qt::Key_Delete) {
        press(key::Star, KeyInput::Keyboard);
        return true;
    }
    const QString text = key->text();
    // Single characters the panel knows become key presses, and anything else is left to extraKey.
    if (text.size() == 1) {
        const uint8_t code = keyCodeOf(text[0].toLatin1());
        if (code != key::None) {
            press(code, KeyInput::Keyboard);
            return true;
        }
    }
    return extraKey(key->key());
}

void KeypadWindow::ledTick() {
    step_ = nextLedStep(step_);
    stepLeds(step_);
    entry_->setText(QString(static_cast<int>(online_.shownQueue().size()), QLatin1Char('*')));
}

void KeypadWindow::detailsTick() {
    refreshDetails();
    // The grid is refreshed only while it is visible.
    if (grid_->isVisible())
        refreshGrid();
}

void KeypadWindow::toggleDetails() {
    detailsPanel_->setVisible(details_->isChecked());
    if (detailsPanel_->isVisible())
        refreshDetails();
    // adjustSize applies the new contents size under the fixed-size constraint.
    adjustSize();
}

void KeypadWindow::onlineEvent(OnlineEvent event) {
    switch (event) {
        case OnlineEvent::Status:
        case OnlineEvent::Clock:
        case OnlineEvent::VelaReply:
            refreshCaption();
            break;
        case OnlineEvent::Beep:
            // The pattern comes from the panel's state and replaces any beep still playing.
            beeper_->play(online_.vela.beepPattern);
            break;
        case OnlineEvent::Stopped:
            refreshCaption();
            break;
        case OnlineEvent::Troubles:
        case OnlineEvent::Notice:
            break;
    }
    // Notices reach the user through the workbench's pending message.
    if (event == OnlineEvent::Notice)
        workbench_.showPendingMessage();
}

void KeypadWindow::showTroubles() {
    // One troubles window is made and then reused; later calls only bring it forward.
    if (!troublesWindow_)
        troublesWindow_ = new TFormAwarie(workbench_, this);
    troublesWindow_->show();
    troublesWindow_->raise();
    troublesWindow_->activateWindow();
}

TFormAwarie* KeypadWindow::troublesWindow() const {
    return troublesWindow_;
}

void KeypadWindow::showClock() {
    // A new clock dialog is made each time, parented to the window so that it goes with it.
    auto* clock = new TFormZegar(online_, this);
    clock->open();
}

}  // namespace panlink
