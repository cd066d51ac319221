/*
 * Registers wireless devices one at a time. While no device is accepted, a one-shot 500 ms
 * scheduler timer re-arms itself, blinks the type field and, every tenth tick, asks the link for a
 * newly heard device. deviceHeard, called when the base reports a heard device, judges it against
 * the typed serial and the workspace; on acceptance it stops the timer and holds the device. next
 * puts the held device into the workspace, emits its first slot and resets the form for the next
 * device. The link stays in registering mode from construction until done or destruction, and
 * finished_ makes sure it is switched off only once.
 */
#include "modules/radiobase/ui/new_device_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/workspace.h"
#include "engine/engine.h"
#include "modules/radiobase/hubra_link.h"
#include "shell/workbench/workbench.h"

namespace panlink {

namespace {

// With kTicksPerAsk at 10, the base is asked every 10 × 500 ms = 5 s, starting on the first tick
// after restart.
constexpr Millis kTick{500};
// The base is asked for a heard device every tenth tick.
constexpr int kTicksPerAsk = 10;
// A heard device of this type gets "500" written into the serial field before it is judged.
constexpr uint8_t kTester = 4;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TFormNowaCz::TFormNowaCz(Workbench& workbench, radiobase::HubraLink& link, QWidget* parent)
    : QDialog(parent),
      workbench_(workbench),
      ws_(workbench.ws()),
      link_(link),
      scheduler_(workbench.engine().scheduler()) {
    setObjectName(QStringLiteral("TFormNowaCz"));
    setWindowTitle(tr("Nowe urządzenie"));
    auto* layout = new QVBoxLayout(this);

    prompt_ = new QLabel(this);
    prompt_->setObjectName(QStringLiteral("prompt"));
    QFont bold = prompt_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    prompt_->setFont(bold);
    prompt_->setAlignment(Qt::AlignCenter);
    // Sized to the longest message the label shows, plus 24 pixels.
    prompt_->setMinimumWidth(prompt_->fontMetrics().horizontalAdvance(
                                 tr("Odebrany numer seryjny niezgodny z wpisanym")) +
                             24);
    layout->addWidget(prompt_);

    auto* form = new QFormLayout;
    serial_ = new QLineEdit(this);
    serial_->setObjectName(QStringLiteral("serial"));
    // Only up to seven digits can be typed, so for typed text typedSerial fails only when the
    // field is empty.
    serial_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,7}")), serial_));
    serial_->setMaxLength(7);
    form->addRow(tr("Nr seryjny:"), serial_);
    type_ = new QLabel(this);
    type_->setObjectName(QStringLiteral("type"));
    type_->setMinimumWidth(type_->fontMetrics().horizontalAdvance(QStringLiteral("Exib (ekspander 4we./4wy.)")));
    form->addRow(tr("Typ:"), type_);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    name_->setMaxLength(16);
    form->addRow(tr("Nazwa:"), name_);
    output_ = new QSpinBox(this);
    output_->setObjectName(QStringLiteral("output"));
    output_->setRange(1, 48);
    form->addRow(tr("Wyjście:"), output_);
    input_ = new QSpinBox(this);
    input_->setObjectName(QStringLiteral("controllingInput"));
    input_->setRange(1, 24);
    form->addRow(tr("We. sterujące:"), input_);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    next_ = new QPushButton(tr("Następna"), this);
    next_->setObjectName(QStringLiteral("next"));
    next_->setDefault(true);
    ok_ = new QPushButton(tr("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    auto* close = new QPushButton(tr("Zamknij"), this);
    close->setObjectName(QStringLiteral("close"));
    buttons->addStretch(1);
    buttons->addWidget(next_);
    buttons->addWidget(ok_);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // textEdited fires only on the user's own edits, not on setText, so filling in the tester's
    // serial does not change the prompt.
    connect(serial_, &QLineEdit::textEdited, this, [this] {
        if (!accepted_)
            say(tr("Narusz sabotaż urządzenia"), Qt::blue);
    });
    connect(next_, &QPushButton::clicked, this, [this] { next(); });
    // OK registers the accepted device, if there is one, and then closes. It closes even when
    // nothing was accepted or there was no room.
    connect(ok_, &QPushButton::clicked, this, [this] {
        next();
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Registering mode is switched on before restart starts the timer that asks the base.
    link_.setRegistering(true);
    restart();
}

TFormNowaCz::~TFormNowaCz() {
    // A dialog destroyed without done still switches registering off; after done, finished_ skips
    // a second call.
    stopTimer();
    if (!finished_)
        link_.setRegistering(false);
}

void TFormNowaCz::startTimer() {
    stopTimer();
    QPointer<TFormNowaCz> self(this);
    // self is checked before use and again after tick, so a callback that outlives the dialog does
    // nothing.
    timer_ = scheduler_.runAfter(kTick, [self] {
        if (!self)
            return;
        // Zeroing the id first keeps stopTimer from cancelling a timer that has already fired, and
        // lets the check below see whether tick armed a new one.
        self->timer_ = 0;
        self->tick();
        // The timer is re-armed only if tick did not start one itself, no device is held and the
        // dialog has not finished.
        if (self && self->timer_ == 0 && !self->accepted_ && !self->finished_)
            self->startTimer();
    });
}

void TFormNowaCz::stopTimer() {
    if (timer_ != 0)
        scheduler_.cancel(timer_);
    timer_ = 0;
}

void TFormNowaCz::say(const QString& text, const QColor& colour) {
    prompt_->setText(text);
    prompt_->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colour.name()));
}

// An empty field gives nullopt, and leading zeros are dropped: "0012" gives 12.
std::optional<uint32_t> TFormNowaCz::typedSerial() const {
    bool ok = false;
    const uint32_t serial = serial_->text().toUInt(&ok);
    if (!ok)
        return std::nullopt;
    return serial;
}

void TFormNowaCz::restart() {
    accepted_.reset();
    // Dropping the link's last report keeps a device heard earlier from being taken for the next
    // one.
    link_.forgetHeardDevice();
    say(tr("Wpisz nr seryjny"), Qt::blue);
    serial_->clear();
    type_->clear();
    const std::optional<int> free = radiobase::firstFreeSlot(ws_);
    // Slots are 0-based and names 1-based: free slot 0 proposes the name for 1. With no free slot,
    // 48 is used.
    name_->setText(qs(radiobase::proposedDeviceName(free ? *free + 1 : 48)));
    output_->setValue(1);
    input_->setValue(1);
    // Because ticks_ is reset, the first tick after a restart asks the base at once.
    ticks_ = 0;
    startTimer();
    serial_->setFocus();
}

void TFormNowaCz::tick() {
    if (accepted_)
        return;
    // The type field blinks while the dialog waits for a device.
    type_->setText(type_->text().isEmpty() ? QStringLiteral("???") : QString());
    // The post-increment makes ticks 0, 10, 20 and so on ask.
    if (ticks_++ % kTicksPerAsk == 0)
        link_.askNewDevice();
}

void TFormNowaCz::deviceHeard() {
    if (accepted_ || !link_.heardDevice())
        return;
    const radiobase::HeardDevice heard = *link_.heardDevice();
    // The report is copied and then forgotten, so the same report is never judged twice.
    link_.forgetHeardDevice();
    if (heard.type == kTester)
        serial_->setText(QStringLiteral("500"));
    switch (radiobase::judgeHeardDevice(ws_, link_.version(), typedSerial(), heard)) {
        case radiobase::HeardVerdict::NoSerialTyped:
            say(tr("Wpisz nr seryjny"), Qt::blue);
            workbench_.playSound(Sound::Wop);
            return;
        case radiobase::HeardVerdict::SerialMismatch:
            say(tr("Odebrany numer seryjny niezgodny z wpisanym"), Qt::red);
            workbench_.playSound(Sound::Wop);
            // On a mismatch the base is asked again at once instead of on the next tenth tick.
            link_.askNewDevice();
            return;
        case radiobase::HeardVerdict::AlreadyRegistered:
            say(tr("Wpisany numer jest już zarejestrowany"), Qt::red);
            workbench_.playSound(Sound::Ding);
            return;
        case radiobase::HeardVerdict::UnsupportedType:
            say(tr("Nieobsługiwany typ urzadzenia"), Qt::red);
            workbench_.playSound(Sound::Ding);
            return;
        case radiobase::HeardVerdict::Accepted:
            break;
    }
    accepted_ = heard;
    say(tr("Dane urządzenia wczytano.").toUpper(), Qt::blue);
    workbench_.playSound(Sound::Tududu);
    // Once the timer is stopped, the blinking can no longer overwrite the device type shown below.
    stopTimer();
    type_->setText(tr(radiobase::deviceType(heard.type).name.c_str()));
}

void TFormNowaCz::next() {
    if (!accepted_)
        return;
    radiobase::NewDevice device;
    device.serial = accepted_->serial;
    device.type = accepted_->type;
    device.name = name_->text().toStdString();
    device.output = output_->value();
    device.controllingInput = input_->value();
    const std::optional<int> first = radiobase::registerDevice(ws_, device);
    // On failure the accepted device stays held, so the user can free room and press again.
    if (!first) {
        workbench_.message(MessageKind::Error, tr("Brak miejsca na nowe urządzenie."));
        return;
    }
    ++registered_;
    emit deviceRegistered(*first);
    // restart clears the accepted device and proposes a name for the next free slot.
    restart();
}

void TFormNowaCz::done(int result) {
    // done runs for OK, Close and any other way the dialog finishes.
    if (!finished_) {
        finished_ = true;
        stopTimer();
        // The window writes what was registered once the dialog has finished.
        link_.setRegistering(false);
    }
    QDialog::done(result);
}

}  // namespace panlink
