/*
 * Shows and edits how one output of the outputs grid is triggered: three radio buttons choose
 * everything, partitions or inputs, and a grid of toggle cells edits the output's input set or, in
 * partitions mode, its partition set on the first row. The panel follows the current row of the
 * outputs grid. Refill derives the mode from the image and keeps a mode the user chose only while
 * the image names no trigger and the output's capability allows it. Cells are closures over mode_
 * and output_, so refill sets both before it refills the grid, and filling_ stops refill's own
 * button checks from counting as choices.
 */
#include "editors/ui/trigger_panel.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editors/tarn_map.h"

namespace panlink {

TriggerPanel::TriggerPanel(FieldBinding& binding, BoundGrid* outputs, TriggerShape shape, QWidget* parent)
    : QGroupBox(binding.shown("Wyzwalanie"), parent), binding_(binding), outputs_(outputs), shape_(shape) {
    setObjectName(QStringLiteral("wyzwalanie"));
    auto* layout = new QVBoxLayout(this);
    modes_ = new QButtonGroup(this);
    // The captions are only marked for translation here, and binding.shown turns them into text;
    // button ids 0 to 2 are the mode numbers kept in mode_.
    const char* captions[] = {QT_TRANSLATE_NOOP("panlink", "Wszystko"), QT_TRANSLATE_NOOP("panlink", "Strefy"),
                              QT_TRANSLATE_NOOP("panlink", "Wejścia")};
    for (int mode = 0; mode < 3; ++mode) {
        auto* button = new QRadioButton(binding.shown(captions[mode]), this);
        button->setObjectName(QStringLiteral("wyzwalanie%1").arg(mode));
        modes_->addButton(button, mode);
        layout->addWidget(button);
    }
    cells_ = new BoundGrid(binding, shape_.rows, shape_.columns, this);
    cells_->setObjectName(QStringLiteral("wyzwalanieKomorki"));
    cells_->horizontalHeader()->hide();
    cells_->verticalHeader()->hide();
    for (int row = 0; row < shape_.rows; ++row) {
        for (int column = 0; column < shape_.columns; ++column) {
            GridCell cell = GridCell::toggled({}, 0, QString());
            cell.text = [this, row, column] { return cellText(row, column); };
            cell.on = [this, row, column] { return cellOn(row, column); };
            cell.toggle = [this, row, column] { flip(row, column); };
            // In inputs mode every cell is editable; in partitions mode only the first row's first
            // partitions cells are.
            cell.enabled = [this, row, column] {
                return mode_ == 2 || (mode_ == 1 && row == 0 && column < shape_.partitions);
            };
            cell.colour = [this, row, column] { return cellOn(row, column) ? QColor(255, 157, 15) : QColor(); };
            cell.changed = [this, row, column] {
                return cellActive(row) && cellMember(row, column) > 0 &&
                       binding_.memberChanged(cellField(row), cellMember(row, column));
            };
            cells_->setCell(row, column, cell);
        }
    }
    for (int column = 0; column < shape_.columns; ++column)
        cells_->setColumnWidth(column, 34);
    cells_->fitToContents();
    layout->addWidget(cells_);
    layout->addStretch();
    // A choice is read from the checked button, so the keyboard and assistive technology choose as a click
    // does; the refill's own checking is not a choice.
    connect(modes_, &QButtonGroup::idToggled, this, [this](int mode, bool checked) {
        if (checked && !filling_ && mode != mode_)
            choose(mode);
    });
    // Rows of the outputs grid are zero-based and outputs are one-based, so row 0 selects output
    // 1; row -1, meaning no current cell, leaves the panel as it is.
    connect(outputs_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row != output_ - 1) {
            output_ = row + 1;
            chosen_ = -1;
            mode_ = -1;  // another output: nothing carries over
            refill();
        }
    });
}

// Output 3, for instance, edits "lista_lwy3" for inputs and "opcje_wy3" followed by partitionBits
// for partitions.
std::string TriggerPanel::inputsField() const {
    return "lista_lwy" + std::to_string(output_);
}

std::string TriggerPanel::partitionsField() const {
    return "opcje_wy" + std::to_string(output_) + shape_.partitionBits;
}

void TriggerPanel::choose(int mode) {
    // "Wszystko" clears the partitions and the inputs; "Strefy" clears the inputs.
    if (mode == 0)
        binding_.store(partitionsField(), QStringLiteral("-"));
    if (mode == 0 || mode == 1)
        binding_.store(inputsField(), QStringLiteral("-"));
    // "Strefy" or "Wejścia" chosen before any cell is set leaves the image at "Wszystko"; the choice holds
    // until the output changes or the image names a trigger of its own.
    chosen_ = mode;
    mode_ = mode;
    binding_.announceChange();
}

void TriggerPanel::refill() {
    const int previous = mode_;
    // A trigger named by the image outranks a chosen mode and cancels it; with neither, the mode
    // is everything.
    const int stored = modeFromImage();
    if (stored != 0)
        chosen_ = -1;
    mode_ = stored != 0 ? stored : std::max(chosen_, 0);
    const uint8_t can = capability();
    const bool partitions = (can & capability::Partitions) != 0;
    const bool inputs = (can & capability::Inputs) != 0;
    // Everything is allowed when any bit in 0xE0 is set in the capability.
    const bool everything = (can & 0xE0) != 0;
    const bool allowed[3] = {everything, partitions, inputs};
    if (previous == 2 && !inputs && partitions && stored == 0) {
        // A function that no longer takes inputs (its input set was cleared) leaves the output to its
        // partitions.
        mode_ = 1;
        chosen_ = 1;
    }
    // A disallowed inputs mode falls back to partitions when those are allowed, and any other
    // disallowed mode falls back to everything, which then shows checked with its button disabled.
    if (!allowed[mode_]) {
        mode_ = (mode_ == 2 && partitions) ? 1 : 0;
        chosen_ = -1;
    }
    const bool changed = binding_.changed("wyzwalanie" + std::to_string(output_));
    // filling_ keeps the setChecked calls below from reaching choose through idToggled.
    filling_ = true;
    for (int mode = 0; mode < 3; ++mode) {
        QAbstractButton* button = modes_->button(mode);
        button->setEnabled(allowed[mode]);
        button->setChecked(mode == mode_);
        paintChanged(button, changed);
    }
    filling_ = false;
    setTitle(binding_.shown("Wyzwalanie") + QStringLiteral(": ") + QString::number(output_));
    cells_->refill();
}

uint8_t TriggerPanel::capability() const {
    return outputCapability(binding_.value("typ_wy" + std::to_string(output_)));
}

// "Wejścia" when the input set is not empty, "Strefy" when only partitions are set, "Wszystko" otherwise.
int TriggerPanel::modeFromImage() const {
    // Inputs are scanned first, so an output with both sets filled reads as inputs.
    for (int input = 1; input <= shape_.rows * shape_.columns; ++input) {
        if (binding_.member(inputsField(), input))
            return 2;
    }
    for (int partition = 1; partition <= shape_.partitions; ++partition) {
        if (binding_.member(partitionsField(), partition))
            return 1;
    }
    return 0;
}

std::string TriggerPanel::cellField(int row) const {
    return mode_ == 1 && row == 0 ? partitionsField() : inputsField();
}

// In partitions mode the member is the column, the same on any row; otherwise cells count row by
// row, so with 8 columns, row 1, column 2 is input 11.
int TriggerPanel::cellMember(int row, int column) const {
    if (mode_ == 1)
        return column < shape_.partitions ? column + 1 : 0;
    return row * shape_.columns + column + 1;
}

bool TriggerPanel::cellOn(int row, int column) const {
    if (!cellActive(row) || cellMember(row, column) == 0)
        return false;
    return binding_.member(cellField(row), cellMember(row, column));
}

QString TriggerPanel::cellText(int row, int column) const {
    if (mode_ == 2)
        return QString::number(row * shape_.columns + column + 1);
    if (mode_ == 1 && row == 0 && column < shape_.partitions)
        return QString(QChar(QLatin1Char('A' + column)));
    return {};
}

// A cell with no member or an inactive row ignores the click; otherwise the member is set to the
// opposite of what the cell shows.
void TriggerPanel::flip(int row, int column) {
    if (!cellActive(row) || cellMember(row, column) == 0)
        return;
    binding_.setMember(cellField(row), cellMember(row, column), !cellOn(row, column));
}

}  // namespace panlink
