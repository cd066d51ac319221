/*
 * Shows a table whose cells are each described by a GridCell and bound through the FieldBinding to
 * a map field or to callbacks of their own. Cells start inert: the constructor makes read-only
 * items, setCell gives a cell its kind and look, and cellAt treats a cell with no field, text or
 * on rule as absent. Refills paint each cell's text, change highlight and greyed or hidden state
 * from the binding. Text and Pick cells are edited through GridCellDelegate, which stores every
 * keystroke via typeInto; Toggle cells flip through toggleCell, and Pick cells also open a
 * floating list whose choice goes through choose.
 */
#include "editors/ui/bound_grid.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QScrollBar>

#include "editors/field_value.h"
#include "editors/ui/edit_masks.h"
#include "editors/vocabularies.h"

namespace panlink {

namespace {

// The floating pick list: Enter or a double click chooses, Esc or a click elsewhere closes it unchanged.
class PickList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Esc closes the popup without choosing; every other key keeps the list's own handling.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

}  // namespace

class GridCellDelegate : public QStyledItemDelegate {
public:
    explicit GridCellDelegate(BoundGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // Returning null keeps the cell read-only: no editor for an absent cell, a cell that is not
    // Text or Pick, an unusable one, or one whose field the binding does not let be edited.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const GridCell* cell = grid_->cellAt(index.row(), index.column());
        if (cell == nullptr || (cell->kind != GridCell::Kind::Text && cell->kind != GridCell::Kind::Pick) ||
            !grid_->usable(*cell) || !grid_->binding_.editable(cell->field)) {
            return nullptr;
        }
        auto* editor = new QLineEdit(parent);
        const QString mask = cell->maskFor ? cell->maskFor() : cell->mask;
        // The limit is chosen in order: a free-text mask limits only the length, any other mask
        // becomes a Qt input mask, and with no mask the maxLength callback applies when set.
        if (const int length = freeTextLength(mask); length > 0)
            editor->setMaxLength(length);
        else if (!mask.isEmpty())
            editor->setInputMask(qtInputMask(mask));
        else if (cell->maxLength)
            editor->setMaxLength(cell->maxLength());
        if (mask.isEmpty() && cell->accepts) {
            // Refused at the keystroke, as the panel tools do; letters that become capitals are let in as
            // either case.
            QString pattern =
                QStringLiteral("[") + QRegularExpression::escape(cell->accepts()) + QStringLiteral("]*");
            // With (?i) a lower-case letter passes the pattern; the textEdited handler below then
            // raises it.
            if (cell->upperCase)
                pattern.prepend(QStringLiteral("(?i)"));
            editor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), editor));
        }
        const int row = index.row();
        const int column = index.column();
        // The cell is looked up again at each keystroke; the text is raised to capitals with the
        // cursor kept in place, and the whole editor text is stored through typeInto.
        connect(editor, &QLineEdit::textEdited, editor, [this, editor, row, column](const QString& typed) {
            const GridCell* edited = grid_->cellAt(row, column);
            if (edited != nullptr && edited->upperCase && typed != typed.toUpper()) {
                const int cursor = editor->cursorPosition();
                editor->setText(typed.toUpper());
                editor->setCursorPosition(cursor);
            }
            grid_->typeInto(row, column, editor->text());
        });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = static_cast<QLineEdit*>(editor);
        // The view hands every refill of the cell to its open editor as well. Each keystroke is stored and
        // refills the cell, so only the opening fills the editor: a refill must not replace what is being
        // typed, nor move its cursor.
        if (line->property(kFilled).toBool())
            return;
        line->setProperty(kFilled, true);
        const GridCell* cell = grid_->cellAt(index.row(), index.column());
        // A cell typed in a form of its own (pager messages as letters) starts the editor in that form.
        QString value = cell->editText ? cell->editText() : grid_->binding_.text(cell->field);
        if (cell->kind == GridCell::Kind::Pick) {
            // A numbered value is typed as its number.
            const int code = grid_->binding_.value(cell->field);
            // A negative code starts the editor empty; a hex code is shown in capitals, so a value
            // of 10 starts as "A".
            value = code < 0 ? QString() : QString::number(code, cell->hexCode ? 16 : 10).toUpper();
        }
        // A name is padded with blanks in the panel; the editor starts after its last character, so that
        // the engineer can add to it.
        if (freeTextLength(cell->maskFor ? cell->maskFor() : cell->mask) > 0) {
            while (value.endsWith(QLatin1Char(' ')))
                value.chop(1);
        }
        line->setText(value);
        line->selectAll();
    }

    // Every keystroke is stored already; closing the editor only refills the cell.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override { grid_->refill(); }

private:
    // Dynamic property on the editor that records whether setEditorData has filled it yet.
    static constexpr char kFilled[] = "panlinkFilled";
    BoundGrid* grid_;
};

// Keeps a default GridCell for every row and column until setCell replaces it; items start
// selectable but not editable, so only cells set as Text or Pick accept the edit triggers.
BoundGrid::BoundGrid(FieldBinding& binding, int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent),
      binding_(binding),
      cells_(static_cast<std::size_t>(rows), std::vector<GridCell>(static_cast<std::size_t>(columns))) {
    setItemDelegate(new GridCellDelegate(this));
    // Any key press opens the editor on an editable cell, so typing over a selected cell starts an
    // edit.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(24);
    // A double click on a column head fits the column to its contents plus 5 pixels.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int column) {
        resizeColumnToContents(column);
        setColumnWidth(column, columnWidth(column) + 5);
    });
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            setItem(row, column, item);
        }
    }
}

void BoundGrid::setHeads(const QStringList& rowHeads, const QStringList& columnHeads) {
    // An empty list leaves those heads as they are, so a page may set only rows or only columns.
    if (!rowHeads.isEmpty())
        setVerticalHeaderLabels(rowHeads);
    if (!columnHeads.isEmpty())
        setHorizontalHeaderLabels(columnHeads);
}

void BoundGrid::setCell(int row, int column, GridCell cell) {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return;
    QTableWidgetItem* it = item(row, column);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Only Text and Pick items become editable; bold is only ever switched on here, never off.
    if (cell.kind == GridCell::Kind::Text || cell.kind == GridCell::Kind::Pick)
        flags |= Qt::ItemIsEditable;
    it->setFlags(flags);
    if (cell.kind == GridCell::Kind::Toggle)
        it->setTextAlignment(Qt::AlignCenter);
    if (cell.bold) {
        QFont font = it->font();
        font.setBold(true);
        it->setFont(font);
    }
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(cell);
}

const GridCell* BoundGrid::cellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    const GridCell& cell = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // A cell with no field, no text rule and no on rule is returned as null, so callers skip it.
    return cell.field.empty() && !cell.text && !cell.on ? nullptr : &cell;
}

BoundGrid::Colours BoundGrid::colours() const {
    // Read once per refill so every cell of the pass uses the same palette colours.
    return {palette().color(QPalette::Base), palette().color(QPalette::Disabled, QPalette::Text),
            palette().color(QPalette::Text), palette().color(QPalette::Window)};
}

void BoundGrid::refill() {
    refillWhere([](const GridCell&) { return true; });
}

void BoundGrid::refillRange(ImageRange changed) {
    // A cell with a rule of its own may follow any field, so it is refilled as well.
    refillWhere([&](const GridCell& cell) {
        const bool ownRules =
            cell.text || cell.on || cell.changed || cell.enabled || cell.hidden || cell.colour;
        // Cells without callbacks are refilled only when the binding says their field touches the
        // changed bytes.
        return ownRules || binding_.touches(cell.field, changed);
    });
}

void BoundGrid::refillWhere(const std::function<bool(const GridCell&)>& which) {
    const Colours look = colours();
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            const GridCell* cell = cellAt(row, column);
            if (cell != nullptr && which(*cell))
                refillCell(row, column, *cell, look);
        }
    }
}

void BoundGrid::refillCell(int row, int column, const GridCell& cell, const Colours& look) {
    QTableWidgetItem* it = item(row, column);
    // A cell with no field counts as existing, so its callbacks still run.
    const bool exists = cell.field.empty() || binding_.exists(cell.field);
    QString shown;
    // The first rule that applies gives the text: the cell's text callback, a blank for a missing
    // field, the mark or nothing for a Toggle, else the shown value with the suffix after a space
    // ("30" and "s" give "30 s"; an empty value gets no suffix).
    if (cell.text) {
        shown = cell.text();
    } else if (!exists) {
        shown.clear();
    } else if (cell.kind == GridCell::Kind::Toggle) {
        const bool on = cell.on ? cell.on() : binding_.member(cell.field, cell.member);
        shown = on ? cell.mark : QString();
    } else {
        shown = binding_.shownValue(cell.field);
        if (!cell.suffix.isEmpty() && !shown.isEmpty())
            shown += QLatin1Char(' ') + cell.suffix;
    }
    // Only a different text is set, so an unchanged cell sends no data change to the view or its
    // open editor.
    if (it->text() != shown)
        it->setText(shown);
    bool changedCell = false;
    // The cell's changed callback wins; otherwise a Toggle follows its own member and any other
    // bound cell the whole field.
    if (cell.changed)
        changedCell = cell.changed();
    else if (exists && cell.kind == GridCell::Kind::Toggle)
        changedCell = binding_.memberChanged(cell.field, cell.member);
    else if (exists && !cell.field.empty())
        changedCell = binding_.changed(cell.field);
    // A background of the cell's own (a selected trigger) shows over the change highlight; the highlight
    // still shows on the cells that are not selected.
    QColor background = changedCell ? changedColour() : look.normal;
    if (cell.colour) {
        const QColor own = cell.colour();
        if (own.isValid())
            background = own;
    }
    const FieldAvailability availability =
        cell.field.empty() ? FieldAvailability::Enabled : binding_.availability(cell.field);
    const bool usable =
        exists && (cell.enabled ? cell.enabled() : availability == FieldAvailability::Enabled);
    // Greying wins over the cell's own colour, but not over the change highlight.
    if (!usable && !changedCell)
        background = look.greyedBase;
    // A fresh item has no brush, yet its colour may equal the wanted one, so the style is checked
    // too to set the brush the first time.
    if (it->background().color() != background || it->background().style() == Qt::NoBrush)
        it->setBackground(background);
    QColor foreground = usable ? look.ink : look.greyed;
    // A hidden cell draws its text in the background colour, so the text stays but cannot be seen.
    if ((cell.hidden && cell.hidden()) || (exists && availability == FieldAvailability::Hidden))
        foreground = background;
    if (it->foreground().color() != foreground || it->foreground().style() == Qt::NoBrush)
        it->setForeground(foreground);
}

void BoundGrid::fitToContents() {
    // Sized from the heads and the column widths the page chose; the heads may not be laid out yet.
    // A page that keeps room for row heads filled in later (names) sets the head's minimum width.
    const int heads = std::max(verticalHeader()->sizeHint().width(), verticalHeader()->minimumWidth());
    // The width is the two frames, the row heads unless hidden, and every column; the height
    // likewise adds the column heads and every row, and the grid is then fixed to that size with
    // no scroll bars.
    int width = 2 * frameWidth() + (verticalHeader()->isHidden() ? 0 : heads);
    for (int column = 0; column < columnCount(); ++column)
        width += columnWidth(column);
    int height =
        2 * frameWidth() + (horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height());
    for (int row = 0; row < rowCount(); ++row)
        height += rowHeight(row);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedSize(width, height);
}

void BoundGrid::toggleCell(int row, int column) {
    const GridCell* cell = cellAt(row, column);
    // Nothing happens for an absent, unusable or non-Toggle cell, or a bound field that is missing
    // or not editable.
    if (cell == nullptr || cell->kind != GridCell::Kind::Toggle || !usable(*cell))
        return;
    if (!cell->field.empty() && (!binding_.exists(cell->field) || !binding_.editable(cell->field)))
        return;
    // A cell's own toggle callback replaces flipping the member and is followed by announceChange;
    // otherwise the member is set to the opposite of its current value.
    if (cell->toggle) {
        cell->toggle();
        binding_.announceChange();
        return;
    }
    binding_.setMember(cell->field, cell->member, !binding_.member(cell->field, cell->member));
}

// Lists the shown texts of the field's choices in order; *current gets the index of the choice
// equal to the stored value, or stays -1 when none matches or the cell is absent.
QStringList BoundGrid::pickItems(int row, int column, int* current) const {
    QStringList items;
    const GridCell* cell = cellAt(row, column);
    if (current != nullptr)
        *current = -1;
    if (cell == nullptr)
        return items;
    const int value = binding_.value(cell->field);
    for (const ChoiceOption& option : binding_.choices(cell->field)) {
        if (option.value == value && current != nullptr)
            *current = static_cast<int>(items.size());
        items << binding_.shown(option.text);
    }
    return items;
}

void BoundGrid::choose(int row, int column, int index) {
    const GridCell* cell = cellAt(row, column);
    if (cell == nullptr)
        return;
    const auto options = binding_.choices(cell->field);
    // The choices are read again in the order pickItems listed them; an index outside them, such
    // as -1 when no row is current, stores nothing.
    if (index < 0 || index >= static_cast<int>(options.size()))
        return;
    binding_.storeChoice(cell->field, options[static_cast<std::size_t>(index)].value);
}

bool BoundGrid::usable(const GridCell& cell) const {
    // The enabled callback decides when set; else a cell with no field is usable and a bound one
    // only when the binding reports it Enabled.
    if (cell.enabled)
        return cell.enabled();
    return cell.field.empty() || binding_.availability(cell.field) == FieldAvailability::Enabled;
}

bool BoundGrid::typeInto(int row, int column, const QString& text) {
    const GridCell* cell = cellAt(row, column);
    if (cell == nullptr || (cell->kind != GridCell::Kind::Text && cell->kind != GridCell::Kind::Pick) ||
        !usable(*cell)) {
        return false;
    }
    QString typed = text;
    // A mask's blanks are not part of the value; the blanks of a free text (a name) are.
    const QString mask = cell->maskFor ? cell->maskFor() : cell->mask;
    const bool freeText = cell->kind == GridCell::Kind::Text && freeTextLength(mask) > 0;
    // Free text and a Text cell whose fixed mask holds ':' keep their blanks; every other text is
    // trimmed.
    if (!freeText && (cell->kind != GridCell::Kind::Text || !cell->mask.contains(QLatin1Char(':'))))
        typed = typed.trimmed();
    if (cell->toStored)
        typed = cell->toStored(typed);
    // A choice typed as its number, and numbers, keep to the field's rule above the range.
    const ResolvedField* field = binding_.find(cell->field);
    bool isNumber = false;
    // Read in base 16 for a hexCode cell ("1F" is 31), else base 10. A non-negative number for a
    // Choice or Number field goes through storeTypedNumber; any other text, a negative number
    // included, is stored as text.
    const long number = typed.toLong(&isNumber, cell->hexCode ? 16 : 10);
    if (field != nullptr && isNumber && number >= 0 &&
        (valueKind(*field) == ValueKind::Choice || valueKind(*field) == ValueKind::Number)) {
        return binding_.storeTypedNumber(cell->field, number);
    }
    return binding_.store(cell->field, typed);
}

void BoundGrid::openPickList(int row, int column) {
    const GridCell* cell = cellAt(row, column);
    // Refused for anything but a usable Pick cell with an existing field, and when the field
    // offers no choices.
    if (cell == nullptr || cell->kind != GridCell::Kind::Pick || !usable(*cell) ||
        !binding_.exists(cell->field)) {
        return;
    }
    int current = -1;
    const QStringList items = pickItems(row, column, &current);
    if (items.isEmpty())
        return;
    auto* list = new PickList(this);
    list->setObjectName(QStringLiteral("pickList"));
    // A Popup closes on a click outside it, and WA_DeleteOnClose deletes the list whichever way it
    // closes.
    list->setWindowFlags(Qt::Popup);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->addItems(items);
    list->setCurrentRow(std::max(current, 0));
    const QRect cellRect = visualRect(model()->index(row, column));
    const int rowHeight = list->sizeHintForRow(0) + 1;
    // One row per item plus 4 pixels, held between 2 and 16 rows: with 21-pixel rows, 3 items give
    // 67 and 30 items are cut to 16*21+4 = 340.
    const int height =
        std::clamp(rowHeight * static_cast<int>(items.size()) + 4, 2 * rowHeight + 4, 16 * rowHeight + 4);
    // At least 30 pixels wider than the cell, wider when the longest text needs it, placed on the
    // cell's top left in screen coordinates.
    const int width = std::max(cellRect.width() + 30, list->sizeHintForColumn(0) + 30);
    list->setGeometry(QRect(viewport()->mapToGlobal(cellRect.topLeft()), QSize(width, height)));
    auto commit = [this, list, row, column] {
        choose(row, column, list->currentRow());
        list->close();
        setFocus();
    };
    connect(list, &QListWidget::itemActivated, list, commit);
    list->show();
    list->setFocus();
}

void BoundGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex index = currentIndex();
    const GridCell* cell = cellAt(index.row(), index.column());
    // Keys are taken only while no editor is open, so Space inside an editor stays a blank.
    if (cell != nullptr && state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Space && cell->kind == GridCell::Kind::Toggle) {
            toggleCell(index.row(), index.column());
            return;
        }
        // The Menu key or Alt+Down opens the pick list; other keys fall to the table, where any
        // key may start an editor.
        if (cell->kind == GridCell::Kind::Pick &&
            (event->key() == Qt::Key_Menu ||
             (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)))) {
            openPickList(index.row(), index.column());
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

void BoundGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const GridCell* cell = cellAt(index.row(), index.column());
    // A Toggle cell flips instead of reaching the table's double-click edit trigger.
    if (cell != nullptr && cell->kind == GridCell::Kind::Toggle) {
        toggleCell(index.row(), index.column());
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

void BoundGrid::contextMenuEvent(QContextMenuEvent* event) {
    // A mouse request uses the cell under the pointer and a keyboard request the current cell;
    // openPickList refuses any cell that is not a usable Pick cell, and no other menu is shown.
    QModelIndex index = event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    if (index.isValid()) {
        setCurrentIndex(index);
        openPickList(index.row(), index.column());
    }
}

}  // namespace panlink
