// The Tarn and Mira keypads: their faces, and the details panel they share.

#include "online/ui/panel_keypads.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/workspace.h"
#include "editors/name_codec.h"
#include "online/ui/online_dialogs.h"
#include "shell/workbench/workbench.h"

namespace panlink {

namespace {

// The details lamps of an input: its state bits and their colours, in the legend's order.
struct StateBit {
    // This is the untranslated source text. legendsOf translates it in the PanelKeypadWindow
    // context, which must match the QT_TRANSLATE_NOOP context in the tables.
    const char* legend;
    // A single bit, tested against the input or partition state byte.
    uint8_t mask;
    QColor colour;
};

// The input lamps use the top five bits, from high to low. Bits 0x04, 0x02 and 0x01 are not shown.
const StateBit kInputBits[] = {
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Naruszenie"), 0x80, lamp_colour::Lime},
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Sabotaż"), 0x40, lamp_colour::Green},
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Był alarm"), 0x20, lamp_colour::Red},
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Był sabotaż"), 0x10, lamp_colour::Fuchsia},
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Zablokowane"), 0x08, lamp_colour::Blue},
};

// The rows follow the legend, not the bit order, because statesOf tests each mask on its own. For
// example, state 0x48 lights "Czuwa" (row 0) and "Alarm" (row 2).
const StateBit kPartitionBits[] = {
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Czuwa"), 0x40, lamp_colour::Green},
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Czuwanie ciche"), 0x10, lamp_colour::Olive},
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Alarm"), 0x08, lamp_colour::Red},
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Pożar"), 0x04, lamp_colour::Fuchsia},
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Był alarm"), 0x02, lamp_colour::Maroon},
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Był pożar"), 0x01, lamp_colour::Purple},
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Czas na wyjście"), 0x80, lamp_colour::Lime},
    {QT_TRANSLATE_NOOP("panlink::PanelKeypadWindow", "Czas na wejście"), 0x20, lamp_colour::Yellow},
};

// Returns one flag per table entry, in table order. For example, input state 0xA0 gives {true,
// false, true, false, false} for violation, tamper, was-alarm, was-tamper and locked.
template <std::size_t N>
std::vector<bool> statesOf(const StateBit (&bits)[N], uint8_t state) {
    std::vector<bool> states;
    for (const StateBit& bit : bits)
        states.push_back((state & bit.mask) != 0);
    return states;
}

// legendsOf and coloursOf walk the same table in the same order, so each LampGrid row's legend
// lines up with its colour and its state flag.
template <std::size_t N>
QStringList legendsOf(const StateBit (&bits)[N]) {
    QStringList legends;
    for (const StateBit& bit : bits)
        legends << PanelKeypadWindow::tr(bit.legend);
    return legends;
}

template <std::size_t N>
std::vector<QColor> coloursOf(const StateBit (&bits)[N]) {
    std::vector<QColor> colours;
    for (const StateBit& bit : bits)
        colours.push_back(bit.colour);
    return colours;
}

// Names of the LCD keypad (keypad memory 1): inputs, partitions and outputs.
constexpr std::size_t kInputNames = 1174;
// refreshCaption passes this same value as the literal 1094 when it reads the Tarn's partition
// name.
constexpr std::size_t kPartitionNames = 1094;
constexpr std::size_t kOutputNames = 1430;

// The caption gets 80% of the label's point size, light grey text and centred alignment. It is
// used for both the face LEDs and the SERVICE line.
QLabel* faceCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.8);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(220, 220, 220));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// --- PanelKeypadWindow

PanelKeypadWindow::PanelKeypadWindow(Workbench& workbench, KeypadFamily family, QWidget* parent)
    : KeypadWindow(workbench, family, parent) {}

// Builds the sunken display frame and hands its grid layout back through the reference. It also
// creates service_, which starts hidden and red; each family's buildFace places service_ in its
// own grid, and stepLeds later toggles it.
QFrame* PanelKeypadWindow::displayPanel(QGridLayout*& grid) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("display"));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, lamp_colour::Display);
    panel->setPalette(palette);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    service_ = faceCaption(QStringLiteral("SERVICE"), panel);
    service_->setObjectName(QStringLiteral("service"));
    QPalette red = service_->palette();
    red.setColor(QPalette::WindowText, lamp_colour::Red);
    service_->setPalette(red);
    service_->setVisible(false);
    return panel;
}

// Each LED takes two grid rows: its caption at row and the LED at row + 1, both in one column. For
// example, Tarn input 9 (i = 8) has its caption at row 2 and its LED at row 3, column 0.
Led* PanelKeypadWindow::addLed(QGridLayout& grid, int row, int column, const QString& caption,
                               const QColor& colour) {
    auto* parent = grid.parentWidget();
    grid.addWidget(faceCaption(caption, parent), row, column, Qt::AlignCenter);
    auto* led = new Led(tr("LED %1").arg(caption), colour, parent);
    grid.addWidget(led, row + 1, column, Qt::AlignCenter);
    return led;
}

void PanelKeypadWindow::buildDetails(QVBoxLayout& details) {
    QStringList numbers;
    for (int i = 1; i <= inputCount(); ++i)
        numbers << QString::number(i);
    // The input columns are numbered from 1, and the partition columns below are lettered from 'A'
    // (p = 0 gives A and p = 3 gives D).
    inputs_ = new LampGrid(tr("Wejścia"), numbers, legendsOf(kInputBits), coloursOf(kInputBits), this);
    inputs_->setObjectName(QStringLiteral("inputs"));
    details.addWidget(inputs_);

    QStringList letters;
    for (int p = 0; p < partitionCount(); ++p)
        letters << QString(QChar('A' + p));
    partitions_ =
        new LampGrid(tr("Strefy"), letters, legendsOf(kPartitionBits), coloursOf(kPartitionBits), this);
    partitions_->setObjectName(QStringLiteral("partitions"));
    details.addWidget(partitions_);

    auto* outputs = new QGridLayout;
    outputs->setHorizontalSpacing(6);
    outputs->setVerticalSpacing(2);
    auto* heading = new QLabel(tr("Wyjścia"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // The heading spans six grid columns, which are the first two groups of outputs; column 6
    // takes the spare width.
    outputs->addWidget(heading, 0, 0, 1, 6);
    for (int n = 0; n < outputCount(); ++n) {
        OutputLamp output;
        auto* number = new QLabel(QString::number(n + 1), this);
        output.lamp = new Lamp(tr("Wyjście %1").arg(n + 1), 12, this);
        output.label = new QLabel(this);
        output.label->setAutoFillBackground(true);
        output.label->setMinimumWidth(110);
        output.label->setAccessibleName(tr("Wyjście %1").arg(n + 1));
        // Outputs fill columns of three rows, and each output takes three grid columns: number,
        // lamp and label. For example, n = 4 goes to row 2 with its number at column 3, its lamp
        // at column 4 and its label at column 5.
        const int row = 1 + n % 3;
        const int column = (n / 3) * 3;
        outputs->addWidget(number, row, column);
        outputs->addWidget(output.lamp, row, column + 1);
        outputs->addWidget(output.label, row, column + 2);
        outputs_.push_back(output);
    }
    outputs->setColumnStretch(6, 1);
    details.addLayout(outputs);
}

void PanelKeypadWindow::showEvent(QShowEvent* event) {
    KeypadWindow::showEvent(event);
    // The hints are reloaded on every show, after the base show handling, so the names follow the
    // workspace's keypad memory as it is at that moment.
    loadHints();
}

// If the type table is absent or the offset falls outside the image, the input counts as in use.
// Otherwise the type byte at offset + input must be non-zero, so input 3 reads the byte at offset
// + 3.
bool PanelKeypadWindow::inputInUse(int input) const {
    const uint16_t types = ws_.definitions.offset("typ_czujnik");
    if (types == kAbsentOffset || types + input >= static_cast<int>(kImageSize))
        return true;
    return ws_.workImage.at(types + static_cast<std::size_t>(input)) != 0;
}

// The Tarn keeps two bytes per partition and counts it as in use if either is non-zero; the Mira
// keeps one byte. For example, partition 2 reads bytes zones + 4 and zones + 5 on a Tarn, or zones
// + 2 on a Mira. An absent table means in use, but a position past the image means not in use.
bool PanelKeypadWindow::partitionInUse(int partition) const {
    const uint16_t zones = ws_.definitions.offset("we_strefy0");
    if (zones == kAbsentOffset)
        return true;
    if (family() == KeypadFamily::Tarn) {
        const std::size_t at = zones + 2u * static_cast<std::size_t>(partition);
        return at + 1 < kImageSize && (ws_.workImage.at(at) != 0 || ws_.workImage.at(at + 1) != 0);
    }
    const std::size_t at = zones + static_cast<std::size_t>(partition);
    return at < kImageSize && ws_.workImage.at(at) != 0;
}

void PanelKeypadWindow::loadHints() {
    // Names are numbered from 1 and decoded with the edition's name conversion. Each output's name
    // goes on both its lamp and its label as a tooltip.
    const auto memory = ws_.keypadMemories.keypad(0);
    const NameConversion conversion = NameConversion::edition(ws_.edition.code);
    for (int i = 0; i < inputCount(); ++i)
        inputs_->setColumnHint(i, textOf(NameFromPanel(memory, kInputNames, i + 1, conversion)));
    for (int p = 0; p < partitionCount(); ++p)
        partitions_->setColumnHint(p, textOf(NameFromPanel(memory, kPartitionNames, p + 1, conversion)));
    for (int n = 0; n < outputCount(); ++n) {
        const QString name = textOf(NameFromPanel(memory, kOutputNames, n + 1, conversion));
        outputs_[static_cast<std::size_t>(n)].lamp->setToolTip(name);
        outputs_[static_cast<std::size_t>(n)].label->setToolTip(name);
    }
}

void PanelKeypadWindow::refreshDetails() {
    const OnlineStatus& status = online_.status;
    // The status counts as fresh while freshCount is above zero. An input's states are shown only
    // if it is in use and the status is fresh.
    const bool fresh = status.freshCount > 0;
    for (int i = 0; i < inputCount(); ++i) {
        const bool inUse = inputInUse(i);
        inputs_->setColumn(i, inUse, inUse && fresh,
                           statesOf(kInputBits, status.inputs[static_cast<std::size_t>(i)]));
    }
    // finish runs once after every column of the grid has been set.
    inputs_->finish();
    // The Tarn keeps showing the last partition states; the Mira shows them only while they are fresh.
    const bool partitionsShown = family() == KeypadFamily::Tarn || fresh;
    for (int p = 0; p < partitionCount(); ++p) {
        partitions_->setColumn(p, partitionInUse(p), partitionsShown,
                               statesOf(kPartitionBits, status.partitions[static_cast<std::size_t>(p)]));
    }
    partitions_->finish();
    for (int n = 0; n < outputCount(); ++n)
        refreshOutput(outputs_[static_cast<std::size_t>(n)], n + 1, fresh,
                      status.outputs[static_cast<std::size_t>(n)]);
}

void PanelKeypadWindow::refreshOutput(OutputLamp& output, int number, bool fresh, uint8_t state) {
    const QColor neutral = palette().color(QPalette::Window);
    // While the status is stale, every output shows the neutral look and an empty label, whatever
    // its state byte holds.
    if (!fresh) {
        output.lamp->setLook(neutral, lamp_colour::Grey, false);
        setLabel(output.label, QString(), lamp_colour::Black, neutral);
        return;
    }
    QString text;
    // When both fault bits are set, the "brak obciążenia" (0x01) text wins over "przeciążone"
    // (0x04).
    if (state & 0x01)
        text = tr("brak obciążenia");
    else if (state & 0x04)
        text = tr("przeciążone");
    // A faulty output alternates every half second between its fault colour and its on/off colour.
    const QColor was = output.lamp->fill();
    QColor lamp;
    // The colour depends on the lamp's last fill, and it changes once per details tick. State 0x04
    // alternates yellow with the on/off colour; state 0x05 alternates yellow with fuchsia and
    // never shows on/off; state 0x00 shows red when on and green when off.
    if ((state & 0x04) && was != lamp_colour::Yellow) {
        lamp = lamp_colour::Yellow;
    } else if ((state & 0x01) && was != lamp_colour::Fuchsia) {
        lamp = lamp_colour::Fuchsia;
    } else if (outputShownOn(ws_, family(), number, state)) {
        lamp = lamp_colour::Red;
        if (text.isEmpty())
            text = tr("włączone");
    } else {
        lamp = lamp_colour::Green;
        if (text.isEmpty())
            text = tr("wyłączone");
    }
    output.lamp->setLook(lamp, lamp_colour::Black, lamp == lamp_colour::Red);
    // 0x05 covers both fault bits, so either fault gives the label a yellow background.
    const bool fault = (state & 0x05) != 0;
    setLabel(output.label, text, lamp_colour::Black, fault ? lamp_colour::Yellow : neutral);
}

void PanelKeypadWindow::refreshGrid() {
    const OnlineStatus& status = online_.status;
    QTableWidget* grid = diagnosticGrid();
    // put creates a missing cell on first use and sets text only when it differs, so each redraw
    // touches only the cells that changed.
    auto put = [grid](int row, int column, const QString& text) {
        QTableWidgetItem* item = grid->item(row, column);
        if (!item)
            grid->setItem(row, column, item = new QTableWidgetItem);
        if (item->text() != text)
            item->setText(text);
    };
    for (int row = 0; row < 16; ++row) {
        // Row numbers are two-digit upper-case hex: row index 9 shows "0A" and row index 15 shows
        // "10".
        put(row, 0, QStringLiteral("%1").arg(row + 1, 2, 16, QLatin1Char('0')).toUpper());
        put(row, 1, bitText(status.inputs[static_cast<std::size_t>(row)], false));
        // Columns 2 and 3 are cleared on every row first, so rows that the branches below leave
        // alone end up empty.
        put(row, 2, QString());
        put(row, 3, QString());
    }
    // Masking with 3 keeps the keypad index in 0..3.
    const int k = status.currentKeypad & 3;
    // Without sessionForm, rows 0–5 hold the outputs and keypad k's LED rows, and row 15 holds
    // partition k's state.
    if (!status.sessionForm) {
        for (int row = 0; row < 6; ++row) {
            put(row, 2, bitText(status.outputs[static_cast<std::size_t>(row)], false));
            put(row, 3, bitText(status.ledRow(row, k), false));
        }
        put(15, 2, bitText(status.partitions[static_cast<std::size_t>(k)], false));
        return;
    }
    const std::vector<uint8_t>& reply = status.lastReply;
    // Bytes past the end of the reply show as 0. The session form puts bytes 32–41 in column 2,
    // bytes 39–42 in column 3 and byte 38 in row 15.
    auto at = [&reply](std::size_t offset) -> uint8_t { return offset < reply.size() ? reply[offset] : 0; };
    for (int row = 0; row < 10; ++row)
        put(row, 2, bitText(at(32 + static_cast<std::size_t>(row)), false));
    for (int row = 0; row < 4; ++row)
        put(row, 3, bitText(at(39 + static_cast<std::size_t>(row)), false));
    put(15, 2, bitText(at(38), false));
}

// --- TFormKeypad

TFormKeypad::TFormKeypad(Workbench& workbench, QWidget* parent)
    : PanelKeypadWindow(workbench, KeypadFamily::Tarn, parent) {
    setObjectName(QStringLiteral("TFormKeypad"));
}

// The Tarn face puts 16 input LEDs in two rows of eight, at grid rows 0–1 and 2–3, and partitions
// A–D at rows 4–5. ALARM and AWARIA each span two columns beside the partitions, and SERVICE takes
// all of row 6.
void TFormKeypad::buildFace(QVBoxLayout& face) {
    QGridLayout* grid = nullptr;
    QFrame* panel = displayPanel(grid);
    for (int i = 0; i < 16; ++i)
        inputLeds_[static_cast<std::size_t>(i)] =
            addLed(*grid, (i / 8) * 2, i % 8, QString::number(i + 1), lamp_colour::Red);
    for (int p = 0; p < 4; ++p)
        partitionLeds_[static_cast<std::size_t>(p)] =
            addLed(*grid, 4, p, QString(QChar('A' + p)), lamp_colour::Lime);
    auto* alarmCaption = faceCaption(tr("ALARM"), panel);
    grid->addWidget(alarmCaption, 4, 4, 1, 2, Qt::AlignCenter);
    alarm_ = new Led(tr("LED ALARM"), lamp_colour::Red, panel);
    grid->addWidget(alarm_, 5, 4, 1, 2, Qt::AlignCenter);
    auto* troubleCaption = faceCaption(tr("AWARIA"), panel);
    grid->addWidget(troubleCaption, 4, 6, 1, 2, Qt::AlignCenter);
    trouble_ = new Led(tr("LED AWARIA"), lamp_colour::Yellow, panel);
    grid->addWidget(trouble_, 5, 6, 1, 2, Qt::AlignCenter);
    grid->addWidget(service_, 6, 0, 1, 8, Qt::AlignCenter);
    face.addWidget(panel);

    auto* letters = new QHBoxLayout;
    letters->setSpacing(4);
    for (int p = 0; p < 4; ++p) {
        auto* button = new QPushButton(QString(QChar('A' + p)), this);
        button->setCheckable(true);
        button->setFixedSize(30, 24);
        button->setAccessibleName(tr("Strefa %1").arg(QChar('A' + p)));
        partitionButtons_.addButton(button, p);
        letters->addWidget(button);
    }
    // The group is exclusive and starts on A. idToggled fires for the button being unchecked too,
    // so only the checked one calls selectKeypad, once per change.
    partitionButtons_.setExclusive(true);
    partitionButtons_.button(0)->setChecked(true);
    // idToggled: the checked button, whichever way it was chosen.
    connect(&partitionButtons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            selectKeypad(id);
    });
    face.addLayout(letters);
}

void TFormKeypad::showEvent(QShowEvent* event) {
    PanelKeypadWindow::showEvent(event);
    // On show, the letter follows the service's current keypad. Checking an already checked button
    // emits nothing, so selectKeypad runs only when the letter actually moves.
    if (QAbstractButton* first = partitionButtons_.button(online_.status.currentKeypad & 3))
        first->setChecked(true);
}

void TFormKeypad::selectKeypad(int keypad) {
    online_.selectKeypad(keypad);
    refreshCaption();
}

bool TFormKeypad::extraKey(int key) {
    // Only A–D are taken. key - Qt::Key_A gives 0..3, and checking that button reaches
    // selectKeypad through the group's signal.
    if (key < Qt::Key_A || key > Qt::Key_D)
        return false;
    partitionButtons_.button(key - Qt::Key_A)->setChecked(true);
    return true;
}

void TFormKeypad::stepLeds(uint8_t step) {
    // The patterns are recomputed from the status on every tick, and each LED gets its pattern
    // before it steps, so a pattern change shows on that same step.
    const KeypadLeds leds = tarnKeypadLeds(online_.status, online_.status.currentKeypad);
    for (std::size_t i = 0; i < 16; ++i) {
        inputLeds_[i]->setPattern(leds.inputs[i]);
        inputLeds_[i]->step(step);
    }
    for (std::size_t p = 0; p < 4; ++p) {
        partitionLeds_[p]->setPattern(leds.partitions[p]);
        partitionLeds_[p]->step(step);
    }
    alarm_->setPattern(leds.alarm);
    alarm_->step(step);
    trouble_->setPattern(leds.trouble);
    trouble_->step(step);
    // The SERVICE line is shown or hidden only when its visibility actually changes.
    if (service_->isVisible() != leds.service)
        service_->setVisible(leds.service);
}

void TFormKeypad::refreshCaption() {
    const OnlineStatus& status = online_.status;
    const int k = status.currentKeypad & 3;
    // The caption reads "Strefa: " with k + 1, the trimmed partition name from keypad memory 0 and
    // the panel clock as BCD hh:mm. The title is set only when it changes.
    const std::string name =
        NameFromPanel(ws_.keypadMemories.keypad(0), 1094, k + 1, NameConversion::edition(ws_.edition.code));
    const QString caption = tr("Strefa: ") + QString::number(k + 1) + QLatin1Char(' ') +
                            textOf(name).trimmed() + QStringLiteral("  ") +
                            textOf(bcdText(status.clockHour)) + QLatin1Char(':') +
                            textOf(bcdText(status.clockMinute));
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void TFormKeypad::afterClose() {
    // With the modem port open, the modem window shows and the ending dialog is never offered.
    if (ws_.modemPortOpen) {
        workbench_.showWindow(QStringLiteral("modem-window"));
        return;
    }
    // On the cable the panel stays in its on-line mode until told how it ends.
    if (!ws_.directPortOpen || online_.stopped())
        return;
    auto* dialog = new TFormOnLnOff(online_, workbench_.dialogParent());
    dialog->open();
}

// --- TFormkeypadMira

TFormkeypadMira::TFormkeypadMira(Workbench& workbench, QWidget* parent)
    : PanelKeypadWindow(workbench, KeypadFamily::Mira, parent) {
    setObjectName(QStringLiteral("TFormkeypadMira"));
}

// The Mira face puts 8 input LEDs at grid rows 0–1, then captions at row 2, then two A/B pairs at
// rows 3–4. Both pairs carry the captions "A" and "B", so their accessible names are set again to
// tell them apart. The three wide LEDs sit at row 5, and SERVICE takes row 7.
void TFormkeypadMira::buildFace(QVBoxLayout& face) {
    QGridLayout* grid = nullptr;
    QFrame* panel = displayPanel(grid);
    for (int i = 0; i < 8; ++i)
        leds_[static_cast<std::size_t>(i)] = addLed(*grid, 0, i, QString::number(i + 1), lamp_colour::Red);
    grid->addWidget(faceCaption(tr("-DOZOR-"), panel), 2, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(faceCaption(tr("-ALARM-"), panel), 2, 2, 1, 2, Qt::AlignCenter);
    leds_[8] = addLed(*grid, 3, 0, QStringLiteral("A"), lamp_colour::Lime);
    leds_[9] = addLed(*grid, 3, 1, QStringLiteral("B"), lamp_colour::Lime);
    leds_[10] = addLed(*grid, 3, 2, QStringLiteral("A"), lamp_colour::Red);
    leds_[11] = addLed(*grid, 3, 3, QStringLiteral("B"), lamp_colour::Red);
    leds_[8]->setAccessibleName(tr("LED DOZÓR A"));
    leds_[9]->setAccessibleName(tr("LED DOZÓR B"));
    leds_[10]->setAccessibleName(tr("LED ALARM A"));
    leds_[11]->setAccessibleName(tr("LED ALARM B"));
    auto* lower = new QHBoxLayout;
    lower->setSpacing(8);
    auto addWide = [&](const QString& caption, const QColor& colour) {
        auto* column = new QVBoxLayout;
        column->setSpacing(1);
        column->addWidget(faceCaption(caption, panel), 0, Qt::AlignCenter);
        auto* led = new Led(tr("LED %1").arg(caption), colour, panel);
        column->addWidget(led, 0, Qt::AlignCenter);
        lower->addLayout(column);
        return led;
    };
    power_ = addWide(tr("ZASILANIE"), lamp_colour::Lime);
    trouble_ = addWide(tr("AWARIA"), lamp_colour::Yellow);
    telephone_ = addWide(tr("TELEFON"), lamp_colour::Red);
    grid->addLayout(lower, 5, 0, 2, 8);
    grid->addWidget(service_, 7, 0, 1, 8, Qt::AlignCenter);
    face.addWidget(panel);
}

void TFormkeypadMira::stepLeds(uint8_t step) {
    // Indexes 0–7 of leds.inputs drive the input LEDs and indexes 8–11 drive the DOZÓR and ALARM
    // pairs. The ZASILANIE LED takes the alarm pattern.
    const KeypadLeds leds = miraKeypadLeds(online_.status);
    for (std::size_t i = 0; i < 12; ++i) {
        leds_[i]->setPattern(leds.inputs[i]);
        leds_[i]->step(step);
    }
    power_->setPattern(leds.alarm);
    power_->step(step);
    trouble_->setPattern(leds.trouble);
    trouble_->step(step);
    telephone_->setPattern(leds.telephone);
    telephone_->step(step);
    if (service_->isVisible() != leds.service)
        service_->setVisible(leds.service);
}

void TFormkeypadMira::refreshCaption() {
    const OnlineStatus& status = online_.status;
    // completeBaseName drops only the last suffix, so "site.v2.plk" shows as "site.v2". The name
    // is followed by the panel clock as BCD hh:mm.
    const QString file = QFileInfo(textOf(ws_.currentFileName)).completeBaseName();
    const QString caption = file + QStringLiteral("  ") + textOf(bcdText(status.clockHour)) +
                            QLatin1Char(':') + textOf(bcdText(status.clockMinute));
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

}  // namespace panlink
