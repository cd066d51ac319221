/*
 * Gives the Gatra grid's code cells choice by keyboard and double click, and limits what its text
 * cells accept. setCycle and setTyped fill two maps keyed by (row, column). keyPressEvent,
 * mouseDoubleClickEvent and edit consult those maps on each event. stepCode and pressLetter turn a
 * key into a field value, and storeValue hands that value to the pick list's choose as the
 * choice's place among the field's choices. A cell in neither map behaves as a plain bound-grid
 * cell.
 */
#include "modules/gsm/ui/gatra_grid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace panlink {

void GatraGrid::setCycle(int row, int column, Cycle cycle) {
    // Each cell holds one Cycle, and setting it again replaces the earlier one.
    cycles_[{row, column}] = std::move(cycle);
}

void GatraGrid::setTyped(int row, int column, QString characters, int maximumLength) {
    typed_[{row, column}] = {std::move(characters), maximumLength};
}

const GatraGrid::Cycle* GatraGrid::cycleAt(int row, int column) const {
    const auto found = cycles_.find({row, column});
    return found == cycles_.end() ? nullptr : &found->second;
}

// Returns false, storing nothing, when the cell has no field or the value is not among the field's
// current choices.
bool GatraGrid::storeValue(int row, int column, int value) {
    const GridCell* cell = cellAt(row, column);
    if (cell == nullptr || cell->field.empty())
        return false;
    // The pick list's own path: the choice by its place among the choices offered.
    const auto options = fields_.choices(cell->field);
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].value == value) {
            choose(row, column, static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void GatraGrid::stepCode(int row, int column) {
    const Cycle* cycle = cycleAt(row, column);
    const GridCell* cell = cellAt(row, column);
    if (cycle == nullptr || cell == nullptr || cycle->order.empty() || !fields_.exists(cell->field) ||
        fields_.availability(cell->field) != FieldAvailability::Enabled)
        return;
    const int value = fields_.value(cell->field);
    // Example with order {3, 0, 2, 1}: value 2 sits at place 2, so the next value is at place 3,
    // which is 1. From value 1 the step wraps to place 0, which is 3.
    const auto at = std::find(cycle->order.begin(), cycle->order.end(), value);
    // A value outside the cycle (one shown empty) steps as the first.
    const std::size_t next =
        at == cycle->order.end()
            ? 1 % cycle->order.size()
            : (static_cast<std::size_t>(at - cycle->order.begin()) + 1) % cycle->order.size();
    storeValue(row, column, cycle->order[next]);
}

void GatraGrid::pressLetter(int row, int column, QChar letter) {
    const Cycle* cycle = cycleAt(row, column);
    const GridCell* cell = cellAt(row, column);
    if (cycle == nullptr || cell == nullptr || !fields_.exists(cell->field) ||
        fields_.availability(cell->field) != FieldAvailability::Enabled)
        return;
    // Lowercasing makes "B" act like "b". Letters are tried before toggles, so a key present in
    // both lists only chooses.
    const QChar key = letter.toLower();
    for (const auto& [shown, value] : cycle->letters) {
        if (shown == key) {
            storeValue(row, column, value);
            return;
        }
    }
    for (const auto& [shown, bits] : cycle->toggles) {
        if (shown != key)
            continue;
        const int value = fields_.value(cell->field);
        // A value missing from bitsOfValue counts as holding no bits.
        int held = 0;
        for (const auto& [stored, b] : cycle->bitsOfValue) {
            if (stored == value)
                held = b;
        }
        // Example with the pre-4.09 output cycle: stored value 1 holds bits 1. Pressing "m" (bits
        // 2) wants bits 3, which stored value 0 carries, so 0 is stored. If no value carries the
        // wanted bits, nothing changes.
        const int wanted = held ^ bits;
        for (const auto& [stored, b] : cycle->bitsOfValue) {
            if (b == wanted) {
                storeValue(row, column, stored);
                return;
            }
        }
    }
}

void GatraGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex index = currentIndex();
    // Applies only while no cell editor is open. During editing, keys reach the editor through the
    // base class.
    if (index.isValid() && state() != QAbstractItemView::EditingState) {
        if (cycleAt(index.row(), index.column()) != nullptr) {
            if (event->key() == Qt::Key_Space) {
                stepCode(index.row(), index.column());
                return;
            }
            const QString text = event->text();
            // Alt combinations and non-printing keys such as arrows or Tab fall through to the
            // base grid, so navigation still works on code cells.
            if (text.size() == 1 && text[0].isPrint() && !(event->modifiers() & Qt::AltModifier)) {
                // Letters choose; any other character does nothing (a code cell is not typed into).
                pressLetter(index.row(), index.column(), text[0]);
                return;
            }
        }
        const auto typed = typed_.find({index.row(), index.column()});
        if (typed != typed_.end()) {
            const QString text = event->text();
            // A printable character outside the cell's set is swallowed before it can open an
            // editor. Allowed characters go on to the base class, which starts editing.
            if (text.size() == 1 && text[0].isPrint() && !typed->second.first.contains(text[0]))
                return;
        }
    }
    BoundGrid::keyPressEvent(event);
}

void GatraGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click on a code cell steps it as space does, instead of opening an editor.
    if (index.isValid() && cycleAt(index.row(), index.column()) != nullptr) {
        setCurrentIndex(index);
        stepCode(index.row(), index.column());
        return;
    }
    BoundGrid::mouseDoubleClickEvent(event);
}

bool GatraGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A code cell is chosen, never typed into.
    if (cycleAt(index.row(), index.column()) != nullptr && trigger != QAbstractItemView::AllEditTriggers &&
        trigger != QAbstractItemView::NoEditTriggers)
        return false;
    // The validator and length limit are put on the editor the base class just opened. For
    // example, characters "0123" give the pattern "[0123]*".
    const bool editing = BoundGrid::edit(index, trigger, event);
    const auto typed = typed_.find({index.row(), index.column()});
    if (editing && typed != typed_.end()) {
        if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index))) {
            const QString pattern =
                QStringLiteral("[") + QRegularExpression::escape(typed->second.first) + QStringLiteral("]*");
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line));
            line->setMaxLength(typed->second.second);
        }
    }
    return editing;
}

}  // namespace panlink
