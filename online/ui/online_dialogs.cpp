/*
 * Builds three windows on top of the on-line service: the troubles list, the clock question and
 * the choice of how the on-line mode ends. The troubles window asks the service for troubles each
 * time it shows and releases that request when it closes; in between it redraws its list whenever
 * the service reports a Troubles event, and a half-second timer redraws the countdown from the
 * service's request state. The clock dialog fixes its time when it is built, and on "Tak" it reads
 * that time back from its fields and passes it to setClock. The ending dialog closes itself first
 * and then passes the chosen ending to endOnline.
 */
#include "online/ui/online_dialogs.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/workspace.h"
#include "engine/engine.h"
#include "online/keypad_display.h"
#include "online/ui/keypad_parts.h"
#include "shell/workbench/workbench.h"

namespace panlink {

// --- TFormAwarie

TFormAwarie::TFormAwarie(Workbench& workbench, QWidget* keypad)
    : QWidget(keypad, Qt::Tool | Qt::WindowCloseButtonHint),
      workbench_(workbench),
      online_(workbench.engine().online()),
      keypad_(keypad) {
    setWindowTitle(tr("Awarie"));
    // Closing the window, by "OK" or by the title bar, destroys it, so the destructor's
    // removeListener always runs and the keypad's QPointer to this window becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("troubles"));
    list_->setAccessibleName(tr("Awarie"));
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setMinimumSize(400, 170);
    layout->addWidget(list_);
    bits_ = new QLabel(this);
    bits_->setObjectName(QStringLiteral("troubleBits"));
    bits_->setFont(QFont(QStringLiteral("monospace")));
    // The raw trouble bits are visible only in service mode; refresh fills them in either way.
    bits_->setVisible(workbench.serviceMode());
    layout->addWidget(bits_);
    auto* bottom = new QHBoxLayout;
    countdown_ = new QLabel(this);
    countdown_->setObjectName(QStringLiteral("countdown"));
    bottom->addWidget(countdown_, 1);
    ok_ = new QPushButton(tr("OK"), this);
    ok_->setDefault(true);
    bottom->addWidget(ok_);
    layout->addLayout(bottom);
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
    auto* timer = new QTimer(this);
    // Every 500 ms the countdown label is redrawn from the service's request, so it keeps moving
    // between Troubles events.
    timer->start(500);
    connect(timer, &QTimer::timeout, this, &TFormAwarie::refreshCountdown);
    // The lambda captures this, so the handle is kept and removed in the destructor before the
    // window is gone.
    listener_ = online_.addListener([this](OnlineEvent event) {
        if (event == OnlineEvent::Troubles)
            refresh();
    });
}

TFormAwarie::~TFormAwarie() {
    online_.removeListener(listener_);
}

void TFormAwarie::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each show starts again from a "waiting" line, and waiting_ keeps the countdown on "Odczyt
    // awarii..." until the first refresh clears it.
    list_->clear();
    auto* waiting = new QListWidgetItem(tr("Czekam na dane z centrali..."), list_);
    waiting->setForeground(lamp_colour::Black);
    bits_->clear();
    waiting_ = true;
    online_.showTroubles();
    refreshCountdown();
}

void TFormAwarie::closeEvent(QCloseEvent* event) {
    // The troubles request is released before the base close handling; focus then goes back to the
    // keypad only if it is still shown.
    online_.closeTroubles();
    QWidget::closeEvent(event);
    if (keypad_ && keypad_->isVisible())
        keypad_->activateWindow();
}

void TFormAwarie::refresh() {
    const Workspace& ws = workbench_.ws();
    const bool vela = online_.family() == KeypadFamily::Vela;
    const uint16_t word = vela ? online_.vela.troubles : online_.status.troubles;
    // The remembered troubles count only for a Vela at version index 8 or above; otherwise memory
    // stays 0, and the "none" test depends on the trouble word alone.
    const uint16_t memory = vela && ws.velaVersionIndex >= 8 ? online_.vela.troublesMemory : 0;
    const std::vector<std::string> texts = vela ? velaTroubleTexts(ws, word, memory) : troubleTexts(ws, word);
    waiting_ = false;
    list_->clear();
    bits_->setText(QString::fromStdString(troubleBits(word)));
    // The green "no troubles" line needs an empty text list and both words zero. This path returns
    // before refreshCountdown, so the countdown waits for the next timer tick.
    if (texts.empty() && word == 0 && memory == 0) {
        auto* none = new QListWidgetItem(tr("Nie zgłoszono awarii."), list_);
        none->setForeground(lamp_colour::Green);
        return;
    }
    for (const std::string& text : texts) {
        auto* item = new QListWidgetItem(textOf(text), list_);
        item->setForeground(lamp_colour::Red);
    }
    refreshCountdown();
}

void TFormAwarie::refreshCountdown() {
    // The countdown runs in the keypad's half-second ticks; the troubles are asked again when it runs out.
    const TroublesRequest& request = online_.troubles;
    QString text;
    if (request.pending || waiting_)
        text = tr("Odczyt awarii...");
    else
        text = tr("Odświeżenie za %1 s").arg((request.refreshCountdown + 1) / 2);
    if (countdown_->text() != text)
        countdown_->setText(text);
}

// --- TFormZegar

TFormZegar::TFormZegar(OnlineService& online, QWidget* parent, QDateTime now)
    : QDialog(parent), online_(online), shown_(std::move(now)) {
    setWindowTitle(tr("Zegar"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal, so only the parent keypad is blocked while the question is open.
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(tr("Ustawić zegar centrali na czas komputera?"), this);
    layout->addWidget(question);
    auto* form = new QFormLayout;
    // The field formats are the ones accepted() splits: "hh:mm" gives two parts and "yyyy.MM.dd"
    // gives three.
    time_ = new QLineEdit(shown_.toString(QStringLiteral("hh:mm")), this);
    time_->setReadOnly(true);
    date_ = new QLineEdit(shown_.toString(QStringLiteral("yyyy.MM.dd")), this);
    date_->setReadOnly(true);
    form->addRow(tr("Godzina:"), time_);
    form->addRow(tr("data:"), date_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    yes_ = buttons->addButton(tr("Tak"), QDialogButtonBox::AcceptRole);
    no_ = buttons->addButton(tr("Nie"), QDialogButtonBox::RejectRole);
    yes_->setDefault(true);
    layout->addWidget(buttons);
    // accepted() runs before accept(), so the time is passed on while the fields still exist;
    // accept() then closes the dialog, and WA_DeleteOnClose deletes it.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        accepted();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TFormZegar::accepted() {
    // The time sent is the one shown, read back from the fields as the installer saw it.
    const QStringList clock = time_->text().split(QLatin1Char(':'));
    const QStringList date = date_->text().split(QLatin1Char('.'));
    // If the text does not split into 2 and 3 parts, nothing is sent and the dialog still closes
    // as accepted. Non-numeric parts become 0 through toInt. For example, "09:30" gives hour 9 and
    // minute 30.
    if (clock.size() != 2 || date.size() != 3)
        return;
    ClockTime time;
    time.hour = clock[0].toInt();
    time.minute = clock[1].toInt();
    time.year = date[0].toInt();
    time.month = date[1].toInt();
    time.day = date[2].toInt();
    online_.setClock(time);
}

// --- TFormOnLnOff

TFormOnLnOff::TFormOnLnOff(OnlineService& online, QWidget* parent) : QDialog(parent), online_(online) {
    setWindowTitle(tr("Tryb On-Line"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Jak zakończyć pracę w trybie On-Line?"), this));
    end_ = new QPushButton(tr("Zakończ komunikację"), this);
    stay_ = new QPushButton(tr("Pozostaw tryb On-Line"), this);
    keep_ = new QPushButton(tr("Nie przerywaj komunikacji"), this);
    end_->setDefault(true);
    // The three choices are stacked in a column at one minimum width, with "Zakończ komunikację"
    // as the default.
    for (QPushButton* button : {end_, stay_, keep_}) {
        button->setMinimumWidth(240);
        layout->addWidget(button);
    }
    connect(end_, &QPushButton::clicked, this, [this] { choose(OnlineEnding::EndCommunication); });
    connect(stay_, &QPushButton::clicked, this, [this] { choose(OnlineEnding::StayOnline); });
    connect(keep_, &QPushButton::clicked, this, [this] { choose(OnlineEnding::KeepCommunication); });
}

QPushButton* TFormOnLnOff::button(OnlineEnding ending) const {
    switch (ending) {
        case OnlineEnding::EndCommunication:
            return end_;
        case OnlineEnding::StayOnline:
            return stay_;
        case OnlineEnding::KeepCommunication:
            return keep_;
    }
    // This line is reached only by a value outside the three enumerators.
    return nullptr;
}

void TFormOnLnOff::choose(OnlineEnding ending) {
    // The dialog is accepted before endOnline runs, so whatever the service does next happens with
    // this dialog already closed.
    accept();
    online_.endOnline(ending);
}

}  // namespace panlink
