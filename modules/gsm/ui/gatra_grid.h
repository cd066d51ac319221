#pragma once

#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "editors/ui/bound_grid.h"

namespace panlink {

// A grid of the Gatra window. Besides what every bound grid does, its code cells (notification codes, the
// control of an output) cycle through their values with the space key or a double click and take a value
// directly from its letter key ("v", "s", "c"; "b" and "m" toggle their letter), and its text cells refuse
// the characters the module does not take while they are typed.
class GatraGrid : public BoundGrid {
    Q_OBJECT
public:
    GatraGrid(FieldBinding& binding, int rows, int columns, QWidget* parent = nullptr)
        : BoundGrid(binding, rows, columns, parent), fields_(binding) {}

    // A pick cell whose values the space key steps through in this order (values of the field's choices);
    // `letters` maps a key to the value it chooses, or toggles with `toggles`.
    struct Cycle {
        std::vector<int> order;
        std::vector<std::pair<QChar, int>> letters;
        // Letters that each stand for bits of the value: the key flips its bits (an output's "b" and "m").
        std::vector<std::pair<QChar, int>> toggles;
        // Values whose bits the toggles combine: bit set of "b" and "m" to the stored value, and back.
        std::vector<std::pair<int, int>> bitsOfValue;
    };
    void setCycle(int row, int column, Cycle cycle);
    // The characters a text cell takes, and how many.
    void setTyped(int row, int column, QString characters, int maximumLength);

    // The space key's step, a letter key's choice (what the keys and a double click do).
    void stepCode(int row, int column);
    void pressLetter(int row, int column, QChar letter);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    const Cycle* cycleAt(int row, int column) const;
    bool storeValue(int row, int column, int value);

    FieldBinding& fields_;
    std::map<std::pair<int, int>, Cycle> cycles_;
    std::map<std::pair<int, int>, std::pair<QString, int>> typed_;
};

}  // namespace panlink
