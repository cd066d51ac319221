#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "editors/ui/bound_controls.h"

namespace panlink {

// What one grid cell shows and how it is edited.
struct GridCell {
    enum class Kind {
        Show,    // read-only text
        Text,    // typed through an edit mask, stored at each change
        Toggle,  // " X" or nothing; space or a double click flips it
        Pick,    // a vocabulary or choice value: the pick list on a right click, the menu key or Alt+Down
    };
    Kind kind = Kind::Show;
    std::string field;
    int member = 0;                       // Toggle: the member of a bit set (0 for a flag field)
    QString mask;                         // Text: the edit mask
    QString mark = QStringLiteral(" X");  // Toggle: the text of a set cell
    QString suffix;                       // a unit shown after the value ("sek.")
    bool upperCase = false;               // Text: typed letters become capitals
    bool hexCode = false;                 // Pick: the code is typed and shown as hex digits
    bool bold = false;
    // Optional overrides of the field's behaviour, for cells whose meaning spans fields.
    std::function<QString()> text;
    std::function<bool()> on;
    std::function<void()> toggle;
    std::function<bool()> changed;
    std::function<bool()> enabled;   // greyed and ignored when false
    std::function<bool()> hidden;    // drawn with invisible text
    std::function<QColor()> colour;  // a background of its own (a selected trigger), unless changed
    std::function<QString(const QString&)> toStored;
    std::function<QString()> maskFor;   // a mask that follows other fields (the code display)
    std::function<int()> maxLength;     // Text without a mask: how many characters may be typed
    std::function<QString()> accepts;   // Text without a mask: the characters that may be typed (all: empty)
    std::function<QString()> editText;  // what the editor starts with, when not the field's own text

    static GridCell make(Kind kind, std::string field, QString mask = {}) {
        GridCell cell;
        cell.kind = kind;
        cell.field = std::move(field);
        cell.mask = std::move(mask);
        return cell;
    }
    static GridCell show(std::string field) { return make(Kind::Show, std::move(field)); }
    static GridCell typed(std::string field, QString mask) {
        return make(Kind::Text, std::move(field), std::move(mask));
    }
    static GridCell toggled(std::string field, int member = 0, QString mark = QStringLiteral(" X")) {
        GridCell cell = make(Kind::Toggle, std::move(field));
        cell.member = member;
        cell.mark = std::move(mark);
        return cell;
    }
    static GridCell picked(std::string field, QString mask = {}) {
        return make(Kind::Pick, std::move(field), std::move(mask));
    }
};

// A grid whose cells are bound to map fields. Row and column heads are plain texts; every bound cell is
// refilled from the images with its change highlight. The conventions are the same on every page: toggles
// by space and double click, pick lists by right click, menu key and Alt+Down, masked typing with the
// codec's clamping, and a double click on a column head fits the column to its widest text.
class BoundGrid : public QTableWidget, public BoundControl {
    Q_OBJECT
public:
    BoundGrid(FieldBinding& binding, int rows, int columns, QWidget* parent = nullptr);
    void setHeads(const QStringList& rowHeads, const QStringList& columnHeads);
    void setCell(int row, int column, GridCell cell);
    const GridCell* cellAt(int row, int column) const;
    void refill() override;
    void refillRange(ImageRange changed) override;
    // Sizes the widget to show every row and column without scrolling.
    void fitToContents();

    // Flips the toggle cell, or opens the pick list of the cell (also what the keys and the mouse do).
    void toggleCell(int row, int column);
    void openPickList(int row, int column);
    // The pick list of the cell: its items and the index of the current value.
    QStringList pickItems(int row, int column, int* current = nullptr) const;
    void choose(int row, int column, int index);
    // Stores a typed text in a text cell (what the cell editor does at each keystroke).
    bool typeInto(int row, int column, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Colours {
        QColor normal;
        QColor greyed;
        QColor ink;
        QColor greyedBase;
    };
    Colours colours() const;
    void refillWhere(const std::function<bool(const GridCell&)>& which);
    void refillCell(int row, int column, const GridCell& cell, const Colours& look);
    bool usable(const GridCell& cell) const;

    FieldBinding& binding_;
    std::vector<std::vector<GridCell>> cells_;
    friend class GridCellDelegate;
};

}  // namespace panlink
