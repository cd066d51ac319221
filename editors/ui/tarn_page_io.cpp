// The pages "Wejścia", "Strefy" and "Wyjścia" of the Tarn editor.

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editors/tarn_map.h"
#include "editors/ui/edit_masks.h"
#include "editors/ui/tarn_editor.h"

namespace panlink {

namespace {

std::string numbered(const std::string& name, int number) {
    return name + "[" + std::to_string(number) + "]";
}

std::string letter(int partition) {
    return std::string(1, static_cast<char>('A' + partition));
}

// The row heads of inputs and outputs: the number, ": " and the name from keypad 1.
void followNames(BoundPage* page, FieldBinding& binding, BoundGrid* grid, const std::string& names) {
    page->onRefill([&binding, grid, names] {
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QString head = QString::number(row + 1) + QStringLiteral(": ") +
                                 binding.text("lcd1." + numbered(names, row + 1)).trimmed();
            auto* item = grid->verticalHeaderItem(row);
            if (item == nullptr) {
                grid->setVerticalHeaderItem(row, new QTableWidgetItem(head));
            } else if (item->text() != head) {
                item->setText(head);
            }
        }
    });
}

}  // namespace

QWidget* TarnPageBuilder::inputsPage() {
    BoundPage* result = page();
    result->setObjectName(QStringLiteral("pageWejscia"));
    auto* layout = new QVBoxLayout(result);
    const QStringList heads = {QStringLiteral("A"),         QStringLiteral("B"),  QStringLiteral("C"),
                               QStringLiteral("D"),         tr("Czułość"),        tr("Typ linii"),
                               tr("Typ Reakcji"),           tr("Opóźnienie"),     tr("Maks. czas nar."),
                               tr("Maks. czas braku nar."), QStringLiteral("P"),  QStringLiteral("CH"),
                               QStringLiteral("A1"),        QStringLiteral("A3"), QStringLiteral("AD"),
                               QStringLiteral("PU"),        QStringLiteral("RB"), QStringLiteral("RD")};
    auto* grid = result->bind(new BoundGrid(binding, 16, static_cast<int>(heads.size()), result));
    grid->setObjectName(QStringLiteral("wejscia"));
    grid->setHeads({}, heads);
    for (int row = 0; row < 16; ++row) {
        const int input = row + 1;
        for (int p = 0; p < 4; ++p)
            grid->setCell(row, p, GridCell::toggled("we_strefy" + std::to_string(p), input));
        GridCell sensitivity = GridCell::typed(numbered("czulosc_we", input), QStringLiteral("9990"));
        sensitivity.suffix = tr("ms.");
        sensitivity.toStored = maskedValue;
        grid->setCell(row, 4, sensitivity);
        grid->setCell(row, 5, GridCell::picked(numbered("typ_czujnik", input), QStringLiteral("0")));
        grid->setCell(row, 6, GridCell::picked(numbered("typ_wejscia", input), QStringLiteral("90")));
        const struct {
            const char* field;
            const char* mask;
            const char* unit;
        } numbers[] = {
            {"czas_na_we", "90", "sek."}, {"t_nar_max", "990", "sek."}, {"t_braku_max", "990", "godz."}};
        for (int i = 0; i < 3; ++i) {
            GridCell cell =
                GridCell::typed(numbered(numbers[i].field, input), QString::fromLatin1(numbers[i].mask));
            cell.suffix = tr(numbers[i].unit);
            cell.toStored = maskedValue;
            grid->setCell(row, 7 + i, cell);
        }
        for (int bit = 7; bit >= 0; --bit)
            grid->setCell(row, 10 + (7 - bit),
                          GridCell::toggled(numbered("opcje_we." + std::to_string(bit), input)));
    }
    // The hints of the option columns name what each flag does.
    for (int bit = 7; bit >= 0; --bit) {
        const ResolvedField* field = binding.find(numbered("opcje_we." + std::to_string(bit), 1));
        if (field != nullptr) {
            const QString label = QString::fromStdString(ws.tr(field->descriptor->label));
            grid->horizontalHeaderItem(10 + (7 - bit))->setToolTip(label.section(QStringLiteral(": "), 1));
        }
    }
    followNames(result, binding, grid, "nazwa_wejscia");
    grid->setColumnWidth(5, 120);
    grid->setColumnWidth(6, 170);
    for (int column = 0; column < 4; ++column)
        grid->setColumnWidth(column, 28);
    for (int column = 10; column < grid->columnCount(); ++column)
        grid->setColumnWidth(column, 30);
    for (int column : {4, 7})
        grid->setColumnWidth(column, 90);
    grid->setColumnWidth(8, 120);
    grid->setColumnWidth(9, 160);
    layout->addWidget(grid, 1);
    return result;
}

QWidget* TarnPageBuilder::partitionsPage() {
    BoundPage* result = page();
    result->setObjectName(QStringLiteral("pageStrefy"));
    auto* layout = new QVBoxLayout(result);
    layout->addWidget(new QLabel(tr("Wejścia") + QLatin1Char(':'), result));

    auto* sets = result->bind(new BoundGrid(binding, 16, 17, result));
    sets->setObjectName(QStringLiteral("strefyWejscia"));
    QStringList columns = {QString()};
    for (int input = 1; input <= 16; ++input)
        columns << QString::number(input);
    const QStringList rowKinds = {tr("Należące do strefy:"), tr("Automatycznie blokowane:"),
                                  tr("Blok. przy braku wyjścia:"), tr("Wyświetlane w manip. LED:")};
    QStringList rows;
    for (int p = 0; p < 4; ++p) {
        const std::string n = std::to_string(p);
        rows << rowKinds;
        GridCell label;
        label.text = [this, p] { return tr("Strefa") + QLatin1Char(' ') + QChar(QLatin1Char('A' + p)); };
        sets->setCell(4 * p, 0, label);
        for (int input = 1; input <= 16; ++input) {
            GridCell member = GridCell::toggled("we_strefy" + n, input, QStringLiteral(" X"));
            member.bold = true;
            sets->setCell(4 * p, input, member);
            sets->setCell(4 * p + 1, input, GridCell::toggled("we_blkc_s" + n, input, QStringLiteral(" a")));
            sets->setCell(4 * p + 2, input, GridCell::toggled("we_blks_s" + n, input, QStringLiteral(" b")));
            // The LED keypad shows the twelve first displayed inputs of the partition, in input order.
            GridCell shown = GridCell::toggled("we_wysw_s" + n, input);
            shown.text = [this, n, input] {
                const std::string name = "we_wysw_s" + n;
                if (!binding.member(name, input))
                    return QString();
                int position = 0;
                for (int before = 1; before <= input; ++before)
                    position += binding.member(name, before) ? 1 : 0;
                return position > 12 ? QStringLiteral(" ?") : QStringLiteral("%1").arg(position, 2);
            };
            sets->setCell(4 * p + 3, input, shown);
        }
    }
    sets->setHeads(rows, columns);
    sets->setColumnWidth(0, 70);
    for (int input = 1; input <= 16; ++input)
        sets->setColumnWidth(input, 28);
    sets->fitToContents();
    layout->addWidget(sets);

    layout->addWidget(new QLabel(tr("Opcje strefy/manipulatora"), result));
    auto* options = result->bind(new BoundGrid(binding, 16, 4, result));
    options->setObjectName(QStringLiteral("opcjeStrefy"));
    QStringList optionRows;
    for (int bit = 0; bit < 16; ++bit) {
        if (bit < 3) {
            optionRows << tr("Blokada GOTO:");
        } else {
            const ResolvedField* field = binding.find("opc_str0." + std::to_string(bit % 8));
            if (bit >= 8)
                field = binding.find("sygn_str0." + std::to_string(bit % 8));
            optionRows << (field == nullptr ? QString()
                                            : QString::fromStdString(ws.tr(field->descriptor->label))
                                                  .section(QStringLiteral(": "), 1));
        }
    }
    options->setHeads(optionRows,
                      {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    for (int p = 0; p < 4; ++p) {
        int goto_ = 0;
        for (int other = 0; other < 4; ++other) {
            if (other == p)
                continue;
            // The three "Blokada GOTO:" rows name the other partitions in alphabetical order.
            options->setCell(goto_, p,
                             GridCell::toggled("opc_str" + std::to_string(p) + "." + std::to_string(goto_), 0,
                                               QStringLiteral(" ") + QString::fromStdString(letter(other))));
            ++goto_;
        }
        for (int bit = 3; bit < 16; ++bit) {
            const std::string entry = bit < 8 ? "opc_str" : "sygn_str";
            options->setCell(bit, p,
                             GridCell::toggled(entry + std::to_string(p) + "." + std::to_string(bit % 8)));
        }
    }
    for (int p = 0; p < 4; ++p)
        options->setColumnWidth(p, 30);
    options->fitToContents();
    layout->addWidget(options);
    layout->addStretch();
    return result;
}

namespace {

// The trigger panel of the selected output: which of "Wszystko", "Strefy", "Wejścia" applies and the
// partitions or inputs that trigger it.
class TriggerPanel : public QGroupBox, public BoundControl {
public:
    TriggerPanel(FieldBinding& binding, BoundGrid* outputs, QWidget* parent)
        : QGroupBox(QStringLiteral("Wyzwalanie"), parent), binding_(binding), outputs_(outputs) {
        setObjectName(QStringLiteral("wyzwalanie"));
        auto* layout = new QVBoxLayout(this);
        modes_ = new QButtonGroup(this);
        const char* captions[] = {"Wszystko", "Strefy", "Wejścia"};
        for (int mode = 0; mode < 3; ++mode) {
            auto* button = new QRadioButton(QString::fromUtf8(captions[mode]), this);
            button->setObjectName(QStringLiteral("wyzwalanie%1").arg(mode));
            modes_->addButton(button, mode);
            layout->addWidget(button);
        }
        cells_ = new BoundGrid(binding, 4, 4, this);
        cells_->setObjectName(QStringLiteral("wyzwalanieKomorki"));
        cells_->horizontalHeader()->hide();
        cells_->verticalHeader()->hide();
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                GridCell cell = GridCell::toggled({}, 0, QString());
                cell.text = [this, row, column] { return cellText(row, column); };
                cell.on = [this, row, column] { return cellOn(row, column); };
                cell.toggle = [this, row, column] { flip(row, column); };
                cell.enabled = [this, row] { return mode_ == 2 || (mode_ == 1 && row == 0); };
                cell.colour = [this, row, column] {
                    return cellOn(row, column) ? QColor(255, 157, 15) : QColor();
                };
                cell.changed = [this, row, column] {
                    return cellActive(row) &&
                           binding_.memberChanged(cellField(row), cellMember(row, column));
                };
                cells_->setCell(row, column, cell);
            }
        }
        for (int column = 0; column < 4; ++column)
            cells_->setColumnWidth(column, 34);
        cells_->fitToContents();
        layout->addWidget(cells_);
        layout->addStretch();
        // A choice is read from the checked button, so the keyboard and assistive technology choose as a
        // click does; the refill's own checking is not a choice.
        connect(modes_, &QButtonGroup::idToggled, this, [this](int mode, bool checked) {
            if (checked && !filling_ && mode != mode_)
                choose(mode);
        });
        connect(outputs_, &QTableWidget::currentCellChanged, this, [this](int row) {
            if (row >= 0 && row != output_ - 1) {
                output_ = row + 1;
                chosen_ = -1;
                mode_ = -1;  // another output: nothing carries over
                refill();
            }
        });
    }

    int output() const { return output_; }
    int mode() const { return mode_; }

    void choose(int mode) {
        const std::string n = std::to_string(output_);
        // "Wszystko" clears the partitions and the inputs; "Strefy" clears the inputs.
        if (mode == 0)
            binding_.store("opcje_wy" + n + ".3-0", QStringLiteral("-"));
        if (mode == 0 || mode == 1)
            binding_.store("lista_lwy" + n, QStringLiteral("-"));
        // "Strefy" or "Wejścia" chosen before any cell is set leaves the image at "Wszystko"; the choice
        // holds until the output changes or the image names a trigger of its own.
        chosen_ = mode;
        mode_ = mode;
        binding_.announceChange();
    }

    void refill() override {
        const int previous = mode_;
        const int stored = modeFromImage();
        if (stored != 0)
            chosen_ = -1;
        mode_ = stored != 0 ? stored : std::max(chosen_, 0);
        const uint8_t can = capability();
        const bool partitions = (can & capability::Partitions) != 0;
        const bool inputs = (can & capability::Inputs) != 0;
        const bool everything = (can & 0xE0) != 0;
        const bool allowed[3] = {everything, partitions, inputs};
        if (previous == 2 && !inputs && partitions && stored == 0) {
            // A function that no longer takes inputs (its input set was cleared) leaves the output to its
            // partitions.
            mode_ = 1;
            chosen_ = 1;
        }
        if (!allowed[mode_]) {
            mode_ = (mode_ == 2 && partitions) ? 1 : 0;
            chosen_ = -1;
        }
        const bool changed = binding_.changed("wyzwalanie" + std::to_string(output_));
        filling_ = true;
        for (int mode = 0; mode < 3; ++mode) {
            QAbstractButton* button = modes_->button(mode);
            button->setEnabled(allowed[mode]);
            button->setChecked(mode == mode_);
            paintChanged(button, changed);
        }
        filling_ = false;
        setTitle(QStringLiteral("Wyzwalanie: ") + QString::number(output_));
        cells_->refill();
    }

private:
    uint8_t capability() const {
        return outputCapability(binding_.value("typ_wy" + std::to_string(output_)));
    }

    int modeFromImage() const {
        Workspace& ws = binding_.workspace();
        switch (outputTriggerOf(ws.workImage.span(0, kImageSize), lookupIn(ws.definitions), output_)) {
            case OutputTrigger::Inputs:
                return 2;
            case OutputTrigger::Partitions:
                return 1;
            case OutputTrigger::Everything:
                break;
        }
        return 0;
    }
    bool cellActive(int row) const { return mode_ == 2 || (mode_ == 1 && row == 0); }

    std::string cellField(int row) const {
        const std::string n = std::to_string(output_);
        return mode_ == 1 && row == 0 ? "opcje_wy" + n + ".3-0" : "lista_lwy" + n;
    }
    int cellMember(int row, int column) const { return mode_ == 1 ? column + 1 : row * 4 + column + 1; }

    bool cellOn(int row, int column) const {
        if (mode_ == 0 || (mode_ == 1 && row > 0))
            return false;
        return binding_.member(cellField(row), cellMember(row, column));
    }
    QString cellText(int row, int column) const {
        if (mode_ == 2)
            return QString::number(row * 4 + column + 1);
        if (mode_ == 1 && row == 0)
            return QString(QChar(QLatin1Char('A' + column)));
        return {};
    }
    void flip(int row, int column) {
        if (mode_ == 0 || (mode_ == 1 && row > 0))
            return;
        binding_.setMember(cellField(row), cellMember(row, column), !cellOn(row, column));
    }

    FieldBinding& binding_;
    BoundGrid* outputs_;
    QButtonGroup* modes_;
    BoundGrid* cells_;
    int output_ = 1;
    int mode_ = 0;
    int chosen_ = -1;  // the mode chosen for an output whose image says "Wszystko"
    bool filling_ = false;
};

}  // namespace

QWidget* TarnPageBuilder::outputsPage() {
    BoundPage* result = page();
    result->setObjectName(QStringLiteral("pageWyjscia"));
    auto* layout = new QHBoxLayout(result);
    const QStringList heads = {tr("Funkcja"), tr("Czas"),      tr("Pol."),      tr("Zatrz."),
                               tr("min."),    tr("Pulsujące"), tr("Wyzwalanie")};
    auto* grid = result->bind(new BoundGrid(binding, 6, static_cast<int>(heads.size()), result));
    grid->setObjectName(QStringLiteral("wyjscia"));
    grid->setHeads({}, heads);
    for (int row = 0; row < 6; ++row) {
        const std::string n = std::to_string(row + 1);
        grid->setCell(row, 0, GridCell::picked("typ_wy" + n, QStringLiteral("90")));
        // The time shows its unit; the columns the output's function does not use have invisible text.
        GridCell time = GridCell::typed("czas_wy" + n, QStringLiteral("90"));
        time.toStored = maskedValue;
        grid->setCell(row, 1, time);
        for (int bit = 7; bit >= 4; --bit)
            grid->setCell(row, 2 + (7 - bit), GridCell::toggled("opcje_wy" + n + "." + std::to_string(bit)));
        GridCell trigger = GridCell::show("wyzwalanie" + n);
        grid->setCell(row, 6, trigger);
    }
    followNames(result, binding, grid, "nazwa_wyjscia");
    grid->setColumnWidth(0, 210);
    grid->setColumnWidth(1, 70);
    for (int column = 2; column <= 5; ++column)
        grid->setColumnWidth(column, 60);
    grid->setColumnWidth(6, 150);
    // The row heads carry the output names, so the grid keeps room for them rather than a fixed size.
    grid->setMinimumWidth(900);
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + 6 * grid->rowHeight(0) +
                         2 * grid->frameWidth());
    auto* left = new QVBoxLayout;
    left->addWidget(grid);
    left->addStretch();
    layout->addLayout(left);
    auto* panel = result->bind(new TriggerPanel(binding, grid, result));
    auto* right = new QVBoxLayout;
    right->addWidget(panel);
    right->addStretch();
    layout->addLayout(right);
    layout->addStretch();
    return result;
}

}  // namespace panlink
