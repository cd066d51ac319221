#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

class QPushButton;
class QGridLayout;

namespace panlink {

// The colours of the keypads' faces and lamps, by the names installers know from the panels' manuals.
namespace lamp_colour {
inline const QColor Red{255, 0, 0};
inline const QColor Lime{0, 255, 0};
inline const QColor Green{0, 128, 0};
inline const QColor Yellow{255, 255, 0};
inline const QColor Fuchsia{255, 0, 255};
inline const QColor Blue{0, 0, 255};
inline const QColor Aqua{0, 255, 255};
inline const QColor Olive{128, 128, 0};
inline const QColor Maroon{128, 0, 0};
inline const QColor Purple{128, 0, 128};
inline const QColor Grey{128, 128, 128};
inline const QColor Black{0, 0, 0};
inline const QColor White{255, 255, 255};
inline const QColor Silver{192, 192, 192};
// The keypad's display panel: an unlit LED takes its colour.
inline const QColor Display{24, 24, 24};
}  // namespace lamp_colour

// An engine text (UTF-8) for a widget.
inline QString textOf(const std::string& text) {
    return QString::fromStdString(text);
}

// One lamp: an LED of the keypad's face or a state lamp of the details panel. Its state is in its accessible
// description as well as in its colour, so that a screen reader hears it.
class Lamp : public QWidget {
    Q_OBJECT
public:
    explicit Lamp(const QString& name, int diameter = 12, QWidget* parent = nullptr);

    // Lit in its colour, or unlit/neutral in the background colour with the given outline.
    void setLook(const QColor& fill, const QColor& outline, bool lit);
    QColor fill() const { return fill_; }
    bool lit() const { return lit_; }

protected:
    void paintEvent(class QPaintEvent* event) override;

private:
    QColor fill_;
    QColor outline_;
    bool lit_ = false;
};

// An LED of the keypad's face: its 8-bit blink pattern and the colour it lights in.
class Led : public Lamp {
    Q_OBJECT
public:
    Led(const QString& name, const QColor& colour, QWidget* parent = nullptr);
    void setPattern(uint8_t pattern) { pattern_ = pattern; }
    uint8_t pattern() const { return pattern_; }
    // Lit at this step of the blink cycle when the pattern holds it.
    void step(uint8_t step);

private:
    QColor colour_;
    uint8_t pattern_ = 0;
};

// A small table of lamps with a legend: one column per input, partition or output (their numbers or letters
// above), one row per state (its legend text at the left). The legend of a row takes the colour of its state
// while at least one lamp of the row shows it.
class LampGrid : public QWidget {
    Q_OBJECT
public:
    LampGrid(const QString& title, const QStringList& columns, const QStringList& rows,
             const std::vector<QColor>& colours, QWidget* parent = nullptr);

    Lamp* lamp(int row, int column) const {
        return lamps_[static_cast<std::size_t>(row * columns_ + column)];
    }
    QLabel* columnLabel(int column) const { return columnLabels_[static_cast<std::size_t>(column)]; }
    QLabel* rowLabel(int row) const { return rowLabels_[static_cast<std::size_t>(row)]; }
    int columns() const { return columns_; }
    int rows() const { return static_cast<int>(colours_.size()); }

    // Column `column`: in use (bold number, black outlines) or not (grey), state shown (the row's bit set:
    // lamp lit in its colour) or neutral.
    void setColumn(int column, bool inUse, bool shown, const std::vector<bool>& states,
                   bool numberLit = true);
    // Colours each legend by whether any column shows its state; call after the columns.
    void finish();
    // The hint of a column's lamps (the input's or partition's name).
    void setColumnHint(int column, const QString& hint);

private:
    int columns_ = 0;
    std::vector<QColor> colours_;
    std::vector<Lamp*> lamps_;
    std::vector<QLabel*> columnLabels_;
    std::vector<QLabel*> rowLabels_;
    std::vector<bool> rowShown_;
};

// The twelve keys of the keypad in the panel's order: 1 2 3 / 4 5 6 / 7 8 9 / * 0 #. A key turns silver while
// it is held down.
class KeyPad : public QWidget {
    Q_OBJECT
public:
    explicit KeyPad(QWidget* parent = nullptr);
    QPushButton* key(uint8_t code) const;

signals:
    void keyPressed(uint8_t code);

private:
    std::vector<QPushButton*> keys_;
};

// Sets a label's text and colours only when they change (the keypads redraw eight times a second).
void setLabel(QLabel* label, const QString& text, const QColor& foreground, const QColor& background);

}  // namespace panlink
