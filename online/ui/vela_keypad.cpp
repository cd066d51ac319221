/*
 * Builds and refreshes the Vela keypad window from the shared `online_.vela` state and the
 * workspace. buildFace lays out the dark display panel: five input LEDs, a row of five status LEDs
 * and a hidden SERVICE label. buildDetails adds an input lamp grid, a one-column system grid and
 * three output rows. stepLeds advances the panel clock and redraws LED patterns and the caption
 * for each blink step. refreshDetails and refreshGrid redraw the details panel and the diagnostic
 * table from the same state. showEvent reads the input names from the work image into hints and
 * tooltips.
 */
#include "online/ui/vela_keypad.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/workspace.h"
#include "editors/name_codec.h"
#include "online/keypad_display.h"

namespace panlink {

namespace {

// Light grey text at 0.8 times the default point size, centred, so the caption reads against the
// dark display colour.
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

// Only the family and object name are set here; the Led, LampGrid and label pointers stay null
// until buildFace and buildDetails run.
TFormKeypadVela::TFormKeypadVela(Workbench& workbench, QWidget* parent)
    : KeypadWindow(workbench, KeypadFamily::Vela, parent) {
    setObjectName(QStringLiteral("TFormKeypadVela"));
}

void TFormKeypadVela::buildFace(QVBoxLayout& face) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("display"));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, lamp_colour::Display);
    panel->setPalette(palette);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    // Row 0 holds the captions 1 to 5, row 1 the input LEDs, row 2 the nested layout of status
    // LEDs spanning all five columns, and row 3 the SERVICE label.
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    // Each LED goes in the row below its caption, so a call for row 0 fills rows 0 and 1; the
    // accessible name "LED n" identifies the LED.
    auto add = [&](int row, int column, const QString& caption, const QString& name, const QColor& colour) {
        grid->addWidget(faceCaption(caption, panel), row, column, Qt::AlignCenter);
        auto* led = new Led(tr("LED %1").arg(name), colour, panel);
        grid->addWidget(led, row + 1, column, Qt::AlignCenter);
        return led;
    };
    for (int i = 0; i < 5; ++i)
        inputs_[static_cast<std::size_t>(i)] =
            add(0, i, QString::number(i + 1), QString::number(i + 1), lamp_colour::Red);
    // The status LEDs get their own layout, so their five columns are spaced on their own rather
    // than tied to the input columns above.
    auto* lower = new QGridLayout;
    lower->setHorizontalSpacing(6);
    lower->setVerticalSpacing(1);
    auto addLower = [&](int column, const QString& caption, const QColor& colour) {
        lower->addWidget(faceCaption(caption, panel), 0, column, Qt::AlignCenter);
        auto* led = new Led(tr("LED %1").arg(caption), colour, panel);
        lower->addWidget(led, 1, column, Qt::AlignCenter);
        return led;
    };
    alarm_ = addLower(0, tr("ALARM"), lamp_colour::Red);
    armed_ = addLower(1, tr("DOZÓR"), lamp_colour::Lime);
    power_ = addLower(2, tr("ZASIL."), lamp_colour::Lime);
    // The caption is abbreviated, so the accessible name is replaced with the full word; PROGRAM
    // below gets the same treatment.
    power_->setAccessibleName(tr("LED ZASILANIE"));
    trouble_ = addLower(3, tr("AWARIA"), lamp_colour::Yellow);
    program_ = addLower(4, tr("PROG."), lamp_colour::Red);
    program_->setAccessibleName(tr("LED PROGRAM"));
    grid->addLayout(lower, 2, 0, 1, 5);
    service_ = faceCaption(QStringLiteral("SERVICE"), panel);
    service_->setObjectName(QStringLiteral("service"));
    QPalette red = service_->palette();
    red.setColor(QPalette::WindowText, lamp_colour::Red);
    service_->setPalette(red);
    // Stays hidden until stepLeds finds the service flag in the computed LED set.
    service_->setVisible(false);
    grid->addWidget(service_, 3, 0, 1, 5, Qt::AlignCenter);
    face.addWidget(panel);
}

// The six input legends pair one to one with the six colours, and the eight system legends with
// the eight system colours.
void TFormKeypadVela::buildDetails(QVBoxLayout& details) {
    const QStringList legends = {tr("Naruszenie"),  tr("Sabotaż"),     tr("Był alarm"),
                                 tr("Był sabotaż"), tr("Zablokowane"), tr("Czas na wejście")};
    const std::vector<QColor> colours = {lamp_colour::Lime,    lamp_colour::Green, lamp_colour::Red,
                                         lamp_colour::Fuchsia, lamp_colour::Blue,  lamp_colour::Yellow};
    inputLamps_ = new LampGrid(tr("Wejścia"), {"1", "2", "3", "4", "5"}, legends, colours, this);
    inputLamps_->setObjectName(QStringLiteral("inputs"));
    details.addWidget(inputLamps_);
    const QStringList system = {tr("Czuwa"),           tr("Czuwanie ciche"), tr("Alarm"),
                                tr("Pożar"),           tr("Był alarm"),      tr("Był pożar"),
                                tr("Czas na wyjście"), tr("Czas na wejście")};
    const std::vector<QColor> systemColours = {lamp_colour::Lime,    lamp_colour::Olive, lamp_colour::Red,
                                               lamp_colour::Fuchsia, lamp_colour::Red,   lamp_colour::Purple,
                                               lamp_colour::Lime,    lamp_colour::Yellow};
    // A single unnamed column, because these flags belong to the panel as a whole rather than to
    // one input.
    system_ = new LampGrid(tr("SYSTEM"), {QString()}, system, systemColours, this);
    system_->setObjectName(QStringLiteral("system"));
    details.addWidget(system_);
    auto* outputs = new QGridLayout;
    auto* heading = new QLabel(tr("Wyjścia"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    outputs->addWidget(heading, 0, 0, 1, 3);
    // Fills every entry of outputs_; refreshDetails indexes them 0 to 2.
    for (int n = 0; n < 3; ++n) {
        OutputLamp& output = outputs_[static_cast<std::size_t>(n)];
        output.lamp = new Lamp(tr("Wyjście %1").arg(n + 1), 12, this);
        output.label = new QLabel(this);
        output.label->setAutoFillBackground(true);
        output.label->setMinimumWidth(110);
        output.label->setAlignment(Qt::AlignCenter);
        output.label->setAccessibleName(tr("Wyjście %1").arg(n + 1));
        outputs->addWidget(new QLabel(QString::number(n + 1), this), n + 1, 0);
        outputs->addWidget(output.lamp, n + 1, 1);
        outputs->addWidget(output.label, n + 1, 2);
    }
    // Stretching an empty fourth column keeps the number, lamp and label columns packed to the
    // left.
    outputs->setColumnStretch(3, 1);
    details.addLayout(outputs);
}

void TFormKeypadVela::showEvent(QShowEvent* event) {
    KeypadWindow::showEvent(event);
    // The input names of the Vela's own memory, raw as the panel keeps them.
    const uint16_t names = ws_.definitions.offset("OpisWe0");
    if (names == kAbsentOffset)
        return;
    for (int i = 0; i < 5; ++i) {
        // Name i + 1 is read from the whole work image and becomes both the hint of grid column i
        // and the tooltip of face LED i.
        const QString name = textOf(NameFromPanel(ws_.workImage.all(), names, i + 1, NameConversion::raw()));
        inputLamps_->setColumnHint(i, name);
        inputs_[static_cast<std::size_t>(i)]->setToolTip(name);
    }
}

// Each input has a 4-byte record starting at the TypCzWe0 offset; it counts as used when any of
// bits 0x70 of the first byte is set. Example: with types at 0x100, input 2 reads byte 0x108. With
// no offset every input counts as used, and a record at or past kImageSize counts as unused.
bool TFormKeypadVela::inputInUse(int input) const {
    const uint16_t types = ws_.definitions.offset("TypCzWe0");
    if (types == kAbsentOffset)
        return true;
    const std::size_t at = types + 4u * static_cast<std::size_t>(input);
    return at < kImageSize && (ws_.workImage.at(at) & 0x70) != 0;
}

// The clock is advanced to the current time before the caption and the LED set are computed. The
// LED patterns come from velaKeypadLeds, using the state and the workspace's Vela version index,
// and each LED is shown at this step.
void TFormKeypadVela::stepLeds(uint8_t step) {
    VelaOnlineState& vela = online_.vela;
    advanceVelaClock(vela, QDateTime::currentSecsSinceEpoch());
    refreshCaption();
    const VelaLeds leds = velaKeypadLeds(vela, ws_.velaVersionIndex);
    for (std::size_t i = 0; i < 5; ++i) {
        inputs_[i]->setPattern(leds.inputs[i]);
        inputs_[i]->step(step);
    }
    const std::pair<Led*, uint8_t> others[] = {{alarm_, leds.alarm},
                                               {armed_, leds.armed},
                                               {power_, leds.power},
                                               {trouble_, leds.trouble},
                                               {program_, leds.program}};
    for (const auto& [led, pattern] : others) {
        led->setPattern(pattern);
        led->step(step);
    }
    // The SERVICE label is shown or hidden only when its visibility has to change.
    if (service_->isVisible() != leds.service)
        service_->setVisible(leds.service);
}

// An input's column counts as used when inputInUse says so, and as fresh only when it is also used
// and at least one fresh status has arrived.
void TFormKeypadVela::refreshDetails() {
    const VelaOnlineState& vela = online_.vela;
    const bool fresh = vela.freshCount > 0;
    for (int i = 0; i < 5; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const uint8_t state = vela.inputs[index];
        const bool inUse = inputInUse(i);
        // The state byte gives violation (0x20), tamper (0x40) and blocked (0x80); bit i of
        // alarmMemory and tamperMemory belongs to input i.
        inputLamps_->setColumn(
            i, inUse, inUse && fresh,
            {(state & 0x20) != 0, (state & 0x40) != 0, ((vela.alarmMemory >> i) & 1) != 0,
             ((vela.tamperMemory >> i) & 1) != 0, (state & 0x80) != 0, vela.entryTime[index] != 0});
    }
    inputLamps_->finish();
    // The system's state shows from the last stored state, however old.
    const bool entry = inputLamps_->rowLabel(5)->palette().color(QPalette::Window) == lamp_colour::Yellow;
    // System flag bits: 0x08 armed, 0x40 silent armed, 0x10 past alarm, 0x20 past fire; the alarm,
    // fire and exit-time counters light when they are non-zero.
    system_->setColumn(
        0, true, true,
        {(vela.systemFlags & 0x08) != 0, (vela.systemFlags & 0x40) != 0, vela.alarm != 0, vela.fire != 0,
         (vela.systemFlags & 0x10) != 0, (vela.systemFlags & 0x20) != 0, vela.exitTime != 0, entry},
        false);
    system_->finish();

    const QColor neutral = palette().color(QPalette::Window);
    auto show = [&](OutputLamp& output, const QColor& lamp, const QString& text, const QColor& fg,
                    const QColor& bg) {
        // The lamp's outline is black for a fresh status and grey otherwise.
        output.lamp->setLook(lamp, fresh ? lamp_colour::Black : lamp_colour::Grey, lamp == lamp_colour::Red);
        setLabel(output.label, text, fg, bg);
    };
    // Until a fresh status arrives, every output shows a blank label in the window's own colour.
    if (!fresh) {
        for (OutputLamp& output : outputs_)
            show(output, neutral, QString(), lamp_colour::Black, neutral);
        return;
    }
    // Fire (bit 0x01) wins over bit 0x02, so output1 = 0x03 shows "Pożar"; with only 0x02 set,
    // output1Mode picks "włączone" over "Alarm".
    if (vela.output1 & 0x01)
        show(outputs_[0], lamp_colour::Red, tr("Pożar"), lamp_colour::Yellow, lamp_colour::Purple);
    else if (vela.output1 & 0x02)
        show(outputs_[0], lamp_colour::Red, vela.output1Mode ? tr("włączone") : tr("Alarm"),
             lamp_colour::Yellow, lamp_colour::Red);
    else
        show(outputs_[0], lamp_colour::Green, tr("wyłączone"), lamp_colour::White, lamp_colour::Green);
    // The bits are crossed: output 2 follows bit 0x02 of output2, and output 3 follows bit 0x01.
    const bool on[2] = {(vela.output2 & 0x02) != 0, (vela.output2 & 0x01) != 0};
    for (std::size_t n = 0; n < 2; ++n) {
        if (on[n])
            show(outputs_[n + 1], lamp_colour::Red, tr("włączone"), lamp_colour::Yellow, lamp_colour::Red);
        else
            show(outputs_[n + 1], lamp_colour::Green, tr("wyłączone"), lamp_colour::White,
                 lamp_colour::Green);
    }
}

// The caption is the panel's clock text, set only when it differs from the current title.
void TFormKeypadVela::refreshCaption() {
    const QString caption = textOf(velaClockCaption(online_.vela));
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

// The grid has 16 rows. Column 0 holds the row number as two uppercase hex digits, and the next
// four columns hold the bits of bytes r and 16 + r of block41 and block45. Example: row 10 shows
// "0A", block41[10], block41[26], block45[10] and block45[26].
void TFormKeypadVela::refreshGrid() {
    const VelaOnlineState& vela = online_.vela;
    QTableWidget* grid = diagnosticGrid();
    // Creates a missing cell and rewrites its text only when the text changes.
    auto put = [grid](int row, int column, const QString& text) {
        QTableWidgetItem* item = grid->item(row, column);
        if (!item)
            grid->setItem(row, column, item = new QTableWidgetItem);
        if (item->text() != text)
            item->setText(text);
    };
    for (int row = 0; row < 16; ++row) {
        const auto r = static_cast<std::size_t>(row);
        put(row, 0, QStringLiteral("%1").arg(row, 2, 16, QLatin1Char('0')).toUpper());
        put(row, 1, bitText(vela.block41[r], true));
        put(row, 2, bitText(vela.block41[16 + r], true));
        put(row, 3, bitText(vela.block45[r], true));
        put(row, 4, bitText(vela.block45[16 + r], true));
    }
}

}  // namespace panlink
