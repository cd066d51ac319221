/*
 * Draws the keypad's lamp widgets and its key grid. Lamp paints a filled circle and mirrors lit or
 * unlit in its accessible description; Led adds a blink pattern that step turns into a look.
 * LampGrid lays out lamps by row and column: a refresh calls setColumn for each column, then
 * finish colours each row legend from the rowShown_ flags the columns set and clears them. KeyPad
 * emits keyPressed with the panel's code for each clicked key, and setLabel changes a label only
 * when its text or colours differ.
 */
#include "online/ui/keypad_parts.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "online/keypad_display.h"
#include "online/online_state.h"

namespace panlink {

Lamp::Lamp(const QString& name, int diameter, QWidget* parent) : QWidget(parent) {
    setFixedSize(diameter, diameter);
    setAccessibleName(name);
    // An unlit lamp starts in the widget's background colour, with an accessible description
    // matching lit_ false.
    fill_ = palette().color(QPalette::Window);
    outline_ = lamp_colour::Grey;
    setAccessibleDescription(tr("zgaszona"));
}

void Lamp::setLook(const QColor& fill, const QColor& outline, bool lit) {
    // An unchanged look returns early, so the frequent refreshes don't repaint.
    if (fill == fill_ && outline == outline_ && lit == lit_)
        return;
    if (lit != lit_)
        setAccessibleDescription(lit ? tr("świeci") : tr("zgaszona"));
    fill_ = fill;
    outline_ = outline;
    lit_ = lit;
    update();
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline_, 1));
    painter.setBrush(fill_);
    // Insetting by half a pixel keeps the 1-pixel outline inside the widget rather than clipped at
    // its edges.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

Led::Led(const QString& name, const QColor& colour, QWidget* parent)
    : Lamp(name, 12, parent), colour_(colour) {
    setLook(lamp_colour::Display, lamp_colour::Grey, false);
}

void Led::step(uint8_t step) {
    // ledLit decides from the pattern whether this step lights the LED.
    const bool on = ledLit(pattern_, step);
    setLook(on ? colour_ : lamp_colour::Display, lamp_colour::Grey, on);
}

LampGrid::LampGrid(const QString& title, const QStringList& columns, const QStringList& rows,
                   const std::vector<QColor>& colours, QWidget* parent)
    : QWidget(parent),
      columns_(static_cast<int>(columns.size())),
      colours_(colours),
      rowShown_(colours.size()) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0);
    for (int c = 0; c < columns_; ++c) {
        auto* label = new QLabel(columns[c], this);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setMinimumWidth(16);
        // Row 0 holds the title and column labels, and lamps start at row 1, column 1. lamps_ is
        // filled row by row, so lamp(r, c) is index r * columns_ + c.
        grid->addWidget(label, 0, c + 1, Qt::AlignCenter);
        columnLabels_.push_back(label);
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        auto* legend = new QLabel(rows[r], this);
        legend->setAutoFillBackground(true);
        grid->addWidget(legend, r + 1, 0);
        rowLabels_.push_back(legend);
        for (int c = 0; c < columns_; ++c) {
            auto* lamp = new Lamp(columns[c] + QStringLiteral(": ") + rows[r], 12, this);
            grid->addWidget(lamp, r + 1, c + 1, Qt::AlignCenter);
            lamps_.push_back(lamp);
        }
    }
    // The lamps keep together at the left, however wide the panel.
    grid->setColumnStretch(columns_ + 1, 1);
}

void LampGrid::setColumn(int column, bool inUse, bool shown, const std::vector<bool>& states,
                         bool numberLit) {
    // Unlit lamps and an unlit column number take the window colour, so they blend into the panel.
    const QColor neutral = palette().color(QPalette::Window);
    QLabel* number = columnLabel(column);
    QFont font = number->font();
    if (font.bold() != inUse) {
        font.setBold(inUse);
        number->setFont(font);
    }
    const QColor text = inUse ? lamp_colour::Black : lamp_colour::Grey;
    setLabel(number, number->text(), text, shown && numberLit ? lamp_colour::Aqua : neutral);
    for (int r = 0; r < rows(); ++r) {
        // States missing from the vector count as off, and a column that isn't shown has every
        // lamp off whatever its states.
        const bool on = shown && r < static_cast<int>(states.size()) && states[static_cast<std::size_t>(r)];
        const QColor outline = shown ? lamp_colour::Black : lamp_colour::Grey;
        lamp(r, column)->setLook(on ? colours_[static_cast<std::size_t>(r)] : neutral, outline, on);
        if (on)
            rowShown_[static_cast<std::size_t>(r)] = true;
    }
}

void LampGrid::finish() {
    const QColor neutral = palette().color(QPalette::Window);
    for (int r = 0; r < rows(); ++r) {
        QLabel* legend = rowLabel(r);
        const QColor colour = colours_[static_cast<std::size_t>(r)];
        // A light colour is shown as the background under black text, a dark one as the text.
        const bool light = colour.lightness() > 110;
        if (rowShown_[static_cast<std::size_t>(r)])
            setLabel(legend, legend->text(), light ? lamp_colour::Black : colour, light ? colour : neutral);
        else
            setLabel(legend, legend->text(), lamp_colour::Black, neutral);
        // Cleared for the next round of setColumn calls.
        rowShown_[static_cast<std::size_t>(r)] = false;
    }
}

void LampGrid::setColumnHint(int column, const QString& hint) {
    columnLabel(column)->setToolTip(hint);
    for (int r = 0; r < rows(); ++r)
        lamp(r, column)->setToolTip(hint);
}

KeyPad::KeyPad(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // The face's order; the codes of "*" and "#" are the panel's.
    const uint8_t order[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, key::Star, 0, key::Hash};
    // keys_ is indexed by key code, not by grid position, so key(code) finds a button directly.
    keys_.resize(12);
    for (int i = 0; i < 12; ++i) {
        const uint8_t code = order[i];
        auto* button = new QPushButton(QString(QChar(keyCharOf(code))), this);
        button->setObjectName(QStringLiteral("key") + QString::number(code));
        button->setAccessibleName(tr("Klawisz %1").arg(QChar(keyCharOf(code))));
        button->setFixedSize(40, 30);
        // Tab focus only, so a mouse click doesn't take focus away from the window's key handling.
        button->setFocusPolicy(Qt::TabFocus);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: white; border: 1px solid grey;"
                           " border-radius: 3px; font-weight: bold; }"
                           "QPushButton:pressed { background: silver; }"
                           "QPushButton:focus { border: 2px solid #3070c0; }"));
        // Three keys per row in the face's order; index 9 ("*") lands at row 3, column 0.
        grid->addWidget(button, i / 3, i % 3);
        keys_[code] = button;
        // clicked: the mouse, the space bar on the focused key and a screen reader's press alike.
        connect(button, &QPushButton::clicked, this, [this, code] { emit keyPressed(code); });
    }
}

QPushButton* KeyPad::key(uint8_t code) const {
    // A code past the end of the vector gives null instead of a button.
    return code < keys_.size() ? keys_[code] : nullptr;
}

void setLabel(QLabel* label, const QString& text, const QColor& foreground, const QColor& background) {
    if (label->text() != text)
        label->setText(text);
    QPalette palette = label->palette();
    // The palette is set only when either colour differs from the label's current one.
    if (palette.color(QPalette::WindowText) == foreground && palette.color(QPalette::Window) == background)
        return;
    palette.setColor(QPalette::WindowText, foreground);
    palette.setColor(QPalette::Window, background);
    label->setPalette(palette);
}

}  // namespace panlink
