/*
 * A dialog that picks or edits a modem type from a ModemList and copies it into a LinkSettings
 * record, and a page that edits the rest of that record field by field. At construction the dialog
 * loads the list and selects the record's modem name, or else the first type; fill() copies the
 * selected type into the port, speed, reset and init controls whenever the selection changes. A
 * stacked widget swaps the list for a name field in edit mode, and editable_ collects the controls
 * that are enabled only there. takeOk stores an edited type before writing the shown values into
 * the record; testRecord builds a separate record with fixed line settings for the tester. The
 * page's reload sets its controls with loading_ raised, so its change handlers write nothing back.
 */
#include "modem/ui/modem_details_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace panlink {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

ModemDetailsDialog::ModemDetailsDialog(LinkSettings& record, ModemList& list, Tester tester, QWidget* parent)
    : QDialog(parent), record_(record), types_(list), tester_(std::move(tester)) {
    setWindowTitle(tr("Modem"));
    auto* layout = new QVBoxLayout(this);

    nameStack_ = new QStackedWidget(this);
    list_ = new QListWidget(nameStack_);
    list_->setMinimumHeight(130);
    // In edit mode the name field stands where the list was, at its top.
    auto* namePage = new QWidget(nameStack_);
    auto* nameLayout = new QVBoxLayout(namePage);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    name_ = new QLineEdit(namePage);
    name_->setMaxLength(255);
    nameLayout->addWidget(name_);
    nameLayout->addStretch(1);
    nameStack_->addWidget(list_);
    nameStack_->addWidget(namePage);
    layout->addWidget(nameStack_);

    auto* portBox = new QGroupBox(tr("Port RS-232"), this);
    auto* portRow = new QHBoxLayout(portBox);
    ports_ = new QButtonGroup(this);
    // Six port buttons with group ids 0..5, one less than the port number; fill uses com - 1 and
    // takeOk uses id + 1.
    for (int i = 0; i < 6; ++i) {
        auto* button = new QRadioButton(tr("Com &%1").arg(i + 1), portBox);
        ports_->addButton(button, i);
        portRow->addWidget(button);
        editable_ << button;
    }
    layout->addWidget(portBox);

    auto* form = new QFormLayout;
    speed_ = new QComboBox(this);
    // Combo index i is the i-th entry of kModemBaudList; a stored type keeps the raw index as
    // baudRate, while the record keeps index + 1.
    for (int baud : kModemBaudList)
        speed_->addItem(QString::number(baud));
    form->addRow(tr("&Baud Rate"), speed_);
    reset_ = new QLineEdit(this);
    reset_->setMaxLength(30);
    form->addRow(tr("Polecenie resetu:"), reset_);
    layout->addLayout(form);

    auto* initBox = new QGroupBox(tr("Inicjalizacja:"), this);
    auto* initGrid = new QGridLayout(initBox);
    init1_ = new QLineEdit(initBox);
    init2_ = new QLineEdit(initBox);
    init1_->setMaxLength(100);
    init2_->setMaxLength(100);
    initGrid->addWidget(new QLabel("AT", initBox), 0, 0);
    initGrid->addWidget(init1_, 0, 1);
    initGrid->addWidget(new QLabel("AT", initBox), 1, 0);
    initGrid->addWidget(init2_, 1, 1);
    layout->addWidget(initBox);
    editable_ << speed_ << reset_ << init1_ << init2_;

    auto* buttons = new QHBoxLayout;
    change_ = new QPushButton(tr("&Zmień"), this);
    test_ = new QPushButton(tr("Testuj"), this);
    ok_ = new QPushButton(tr("&OK"), this);
    cancel_ = new QPushButton(tr("&Anuluj"), this);
    for (QPushButton* button : {change_, test_, ok_, cancel_})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    ok_->setDefault(true);
    // Testuj works only when a tester function was given; an empty std::function disables it.
    test_->setEnabled(static_cast<bool>(tester_));

    connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& name) { fill(name); });
    connect(change_, &QPushButton::clicked, this, [this] { setEditing(true); });
    connect(ok_, &QPushButton::clicked, this, [this] { takeOk(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(test_, &QPushButton::clicked, this, [this] {
        // The test runs on a local copy, so record_ stays untouched whatever the test does.
        LinkSettings temporary = testRecord();
        if (tester_)
            tester_(temporary);
    });

    // The list is read (and its built-in types ensured) each time the dialog is shown.
    types_.load();
    for (const ModemType& type : types_.types())
        list_->addItem(text(type.name));
    const QList<QListWidgetItem*> current =
        list_->findItems(text(record_.modemName.text()), Qt::MatchExactly);
    if (!current.isEmpty()) {
        list_->setCurrentItem(current.front());
    } else if (list_->count() > 0) {
        list_->setCurrentRow(0);
    }
    setEditing(false);
}

void ModemDetailsDialog::fill(const QString& name) {
    const ModemType type = types_.type(name.toStdString());
    reset_->setText(text(type.reset));
    init1_->setText(text(type.init1));
    init2_->setText(text(type.init2));
    // The index is capped from above only: a stored 12 selects index 8.
    speed_->setCurrentIndex(std::min(type.baudRate, 8));
    // com 1..6 checks buttons 0..5; any other com finds no button and clears them all, which needs
    // exclusivity off briefly because an exclusive group will not uncheck its checked button.
    if (QAbstractButton* port = ports_->button(type.com - 1)) {
        port->setChecked(true);
    } else {
        ports_->setExclusive(false);
        for (QAbstractButton* button : ports_->buttons())
            button->setChecked(false);
        ports_->setExclusive(true);
    }
}

void ModemDetailsDialog::setEditing(bool on) {
    editing_ = on;
    if (on && list_->currentItem())
        name_->setText(list_->currentItem()->text());
    nameStack_->setCurrentIndex(on ? 1 : 0);
    for (QWidget* widget : editable_)
        widget->setEnabled(on);
    // Zmień is disabled while editing, and nothing shown here switches back to view mode.
    change_->setEnabled(!on);
}

int ModemDetailsDialog::portIndex() const {
    // This is -1 when no port is checked; every caller clamps it with max(0, …), so no port
    // becomes Com1.
    return ports_->checkedId();
}

LinkSettings ModemDetailsDialog::testRecord() const {
    LinkSettings temporary;
    const QString name =
        editing_ ? name_->text() : (list_->currentItem() ? list_->currentItem()->text() : "");
    temporary.modemName.assign(name.toStdString());
    temporary.resetCommand.assign(reset_->text().toStdString());
    temporary.init1.assign(init1_->text().toStdString());
    temporary.init2.assign(init2_->text().toStdString());
    // Example: button id 2 gives "Com3"; no checked button gives "Com1".
    temporary.port.portName.assign("Com" + std::to_string(std::max(0, portIndex()) + 1));
    temporary.port.baud = static_cast<uint8_t>(speed_->currentIndex() + 1);
    // The remaining line, dial-tone and speaker values are fixed constants, independent of what
    // the dialog shows.
    temporary.port.stopBits = 0;
    temporary.port.parity = 0;
    temporary.port.dataBits = 4;
    temporary.port.dtr = 1;
    temporary.port.rts = 0;
    temporary.dialToneCheck = 1;
    temporary.speakerMode = 1;
    temporary.speakerVolume = 2;
    return temporary;
}

void ModemDetailsDialog::takeOk() {
    std::string name;
    if (editing_) {
        name = name_->text().toStdString();
        // An empty name in edit mode keeps the dialog open with focus on the field; nothing is
        // stored and the record is unchanged.
        if (name.empty()) {
            name_->setFocus();
            return;
        }
        ModemType type;
        type.name = name;
        type.reset = reset_->text().toStdString();
        type.init1 = init1_->text().toStdString();
        type.init2 = init2_->text().toStdString();
        type.baudRate = speed_->currentIndex();
        type.com = std::max(0, portIndex()) + 1;
        // The type is stored before the record is written; its baudRate is the raw combo index,
        // not the record's index + 1.
        types_.store(type);
    } else if (list_->currentItem()) {
        name = list_->currentItem()->text().toStdString();
    }
    // The record keeps at most 30 characters of the name; the section keeps it whole.
    record_.modemName.assign(name);
    record_.resetCommand.assign(reset_->text().toStdString());
    record_.init1.assign(init1_->text().toStdString());
    record_.init2.assign(init2_->text().toStdString());
    // Only the name, commands, speed and port are taken; dialling, speaker and answering fields
    // keep what the page set.
    record_.port.baud = static_cast<uint8_t>(speed_->currentIndex() + 1);
    record_.port.portName.assign("Com" + std::to_string(std::max(0, portIndex()) + 1));
    accept();
}

ModemSettingsPage::ModemSettingsPage(LinkSettings& record, std::function<void()> openDetails, QWidget* parent)
    : QWidget(parent), record_(record) {
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);
    auto* details = new QPushButton(tr("Szczegóły"), this);
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(details);
    layout->addLayout(nameRow);
    connect(details, &QPushButton::clicked, this, [this, openDetails] {
        if (openDetails)
            openDetails();
        // reload runs right after openDetails returns, so the page shows whatever the record holds
        // then.
        reload();
    });

    auto* dialBox = new QGroupBox(tr("Wybieranie"), this);
    auto* dialLayout = new QVBoxLayout(dialBox);
    dialling_ = new QButtonGroup(this);
    auto* tone = new QRadioButton(tr("Tonowe"), dialBox);
    auto* pulse = new QRadioButton(tr("Impulsowe"), dialBox);
    // The group ids are the values stored in toneDialling: tone 1, pulse 0.
    dialling_->addButton(tone, 1);
    dialling_->addButton(pulse, 0);
    dialTone_ = new QCheckBox(tr("Kontroluj sygnały centrali tel."), dialBox);
    dialLayout->addWidget(tone);
    dialLayout->addWidget(pulse);
    dialLayout->addWidget(dialTone_);

    auto* speakerBox = new QGroupBox(tr("Głośnik"), this);
    auto* speakerLayout = new QVBoxLayout(speakerBox);
    speaker_ = new QButtonGroup(this);
    const char* speakerTexts[] = {"W&yłączony", "&Auto", "&Włączony"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(tr(speakerTexts[i]), speakerBox);
        speaker_->addButton(button, i);
        speakerLayout->addWidget(button);
    }
    auto* volumeRow = new QHBoxLayout;
    volume_ = new QSpinBox(speakerBox);
    // QSpinBox clamps setValue to this range, so a stored volume of 0 shows as 1 while the record
    // keeps 0 until the user changes it.
    volume_->setRange(1, 3);
    volumeRow->addWidget(new QLabel(tr("Głośność:"), speakerBox));
    volumeRow->addWidget(volume_);
    speakerLayout->addLayout(volumeRow);

    auto* answerBox = new QGroupBox(tr("Odbieranie telefonu"), this);
    auto* answerLayout = new QGridLayout(answerBox);
    answering_ = new QButtonGroup(this);
    auto* automatic = new QRadioButton(tr("&Po "), answerBox);
    auto* byHand = new QRadioButton(tr("&Ręczne"), answerBox);
    // The group ids are the values stored in autoAnswer: automatic 1, by hand 0.
    answering_->addButton(automatic, 1);
    answering_->addButton(byHand, 0);
    rings_ = new QSpinBox(answerBox);
    rings_->setRange(0, 99);
    answerLayout->addWidget(automatic, 0, 0);
    answerLayout->addWidget(rings_, 0, 1);
    answerLayout->addWidget(new QLabel(tr("dzwonkach"), answerBox), 0, 2);
    answerLayout->addWidget(byHand, 1, 0);

    auto* groups = new QHBoxLayout;
    groups->addWidget(dialBox);
    groups->addWidget(speakerBox);
    groups->addWidget(answerBox);
    layout->addLayout(groups);
    layout->addStretch(1);

    // Every control writes its field of the modem record at once; a choice is read from the checked button,
    // so the keyboard and assistive technology choose as a click does.
    connect(dialling_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // idToggled fires for the button being unchecked as well; only the newly checked one
        // writes its id.
        if (checked && !loading_)
            record_.toneDialling = static_cast<uint8_t>(id);
    });
    connect(dialTone_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_)
            record_.dialToneCheck = on ? 1 : 0;
    });
    connect(speaker_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && !loading_)
            record_.speakerMode = static_cast<uint8_t>(id);
    });
    connect(volume_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!loading_)
            record_.speakerVolume = static_cast<uint16_t>(value);
    });
    connect(answering_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && !loading_)
            record_.autoAnswer = static_cast<uint8_t>(id);
    });
    connect(rings_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!loading_)
            record_.ringCount = static_cast<uint16_t>(value);
    });
    reload();
}

void ModemSettingsPage::reload() {
    // Without the flag, displaying values would write them back through the handlers, replacing
    // out-of-range fields such as speakerMode 5 with the clamped ones shown.
    loading_ = true;
    name_->setText(text(record_.modemName.text()));
    // Any nonzero toneDialling shows as tone.
    if (QAbstractButton* b = dialling_->button(record_.toneDialling ? 1 : 0))
        b->setChecked(true);
    dialTone_->setChecked(record_.dialToneCheck != 0);
    // A speaker mode above 2 shows as Włączony, but the record keeps its value.
    if (QAbstractButton* b = speaker_->button(std::min<int>(record_.speakerMode, 2)))
        b->setChecked(true);
    volume_->setValue(record_.speakerVolume);
    if (QAbstractButton* b = answering_->button(record_.autoAnswer ? 1 : 0))
        b->setChecked(true);
    rings_->setValue(record_.ringCount);
    loading_ = false;
}

}  // namespace panlink
