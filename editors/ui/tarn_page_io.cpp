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
#include "editors/ui/trigger_panel.h"

namespace panlink {

namespace {

std::string numbered(const std::string& name, int number) {
    // numbered("czulosc_we", 3) gives "czulosc_we[3]", the indexed name of the third input's
    // field.
    return name + "[" + std::to_string(number) + "]";
}

std::string letter(int partition) {
    // 0 gives "A" and 3 gives "D". Values outside 0 to 3 are not guarded.
    return std::string(1, static_cast<char>('A' + partition));
}

// The row heads of inputs and outputs: the number, ": " and the name from keypad 1.
void followNames(BoundPage* page, FieldBinding& binding, BoundGrid* grid, const std::string& names) {
    // `binding` is captured by reference and `names` by copy, so the handler depends on the
    // binding outliving the page. Each refill rebuilds every head, for example "1: " and the
    // trimmed text of "lcd1.nazwa_wejscia[1]", and only items whose text differs are touched.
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

// There are 16 rows, one per input. Columns 0 to 3 hold partitions A to D, 4 sensitivity, 5 and 6
// the line and reaction types, 7 to 9 the three times, and 10 to 17 the option bits from 7 down to
// 0.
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
        // maskedValue turns the typed masked text back into the value that is stored, so the "ms."
        // suffix is only shown.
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
        // Bit 7 lands in column 10 and bit 0 in column 17. Bit 5 gives column 10 + (7 - 5) = 12.
        for (int bit = 7; bit >= 0; --bit)
            grid->setCell(row, 10 + (7 - bit),
                          GridCell::toggled(numbered("opcje_we." + std::to_string(bit), input)));
    }
    // The hints of the option columns name what each flag does.
    for (int bit = 7; bit >= 0; --bit) {
        // The tooltips come from input 1's flag labels. A flag the kind does not define leaves its
        // column without a tooltip.
        const ResolvedField* field = binding.find(numbered("opcje_we." + std::to_string(bit), 1));
        if (field != nullptr) {
            grid->horizontalHeaderItem(10 + (7 - bit))->setToolTip(binding.shownPart(field->descriptor->label));
        }
    }
    // The row heads are refilled from the input names with each refill of the page.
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

    // The 16 rows are four kinds of row for each of four partitions, so partition p, kind k is row
    // 4p + k; partition C's "Automatycznie blokowane" row is 4·2 + 1 = 9. Column 0 holds the label
    // and columns 1 to 16 the inputs.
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
        // The label is computed when the cell is shown, so it follows the current language. p = 2
        // gives "Strefa C".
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
            // The number shown is the input's rank among the displayed inputs of that partition.
            // With inputs 2, 5 and 9 displayed, input 5 shows " 2". A rank past 12 shows " ?", and
            // an input that is not displayed shows nothing.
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
    // The heads are set only after the loop, because the row captions are collected inside it.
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
    // Rows 0 to 2 are the GOTO blocks, rows 3 to 7 come from bits 3 to 7 of "opc_str", and rows 8
    // to 15 from bits 0 to 7 of "sygn_str". All captions are taken from partition 0's fields, and
    // a missing field gives an empty caption.
    for (int bit = 0; bit < 16; ++bit) {
        if (bit < 3) {
            optionRows << tr("Blokada GOTO:");
        } else {
            const ResolvedField* field = binding.find("opc_str0." + std::to_string(bit % 8));
            if (bit >= 8)
                field = binding.find("sygn_str0." + std::to_string(bit % 8));
            optionRows << (field == nullptr ? QString() : binding.shownPart(field->descriptor->label));
        }
    }
    options->setHeads(optionRows,
                      {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    for (int p = 0; p < 4; ++p) {
        // goto_ counts only the other partitions. For partition B (p = 1), row 0 is bit 0 and
        // shows "A", row 1 is bit 1 and shows "C", and row 2 is bit 2 and shows "D".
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
        // Rows below 8 use "opc_str" and the rest use "sygn_str" with bit % 8, so row 10 of
        // partition B is "sygn_str1.2".
        for (int bit = 3; bit < 16; ++bit) {
            const std::string entry = bit < 8 ? "opc_str" : "sygn_str";
            options->setCell(bit, p,
                             GridCell::toggled(entry + std::to_string(p) + "." + std::to_string(bit % 8)));
        }
    }
    for (int p = 0; p < 4; ++p)
        options->setColumnWidth(p, 30);
    // fitToContents runs after every cell and width is set, so the size covers the final contents.
    options->fitToContents();
    layout->addWidget(options);
    layout->addStretch();
    return result;
}

QWidget* TarnPageBuilder::outputsPage() {
    BoundPage* result = page();
    result->setObjectName(QStringLiteral("pageWyjscia"));
    auto* layout = new QHBoxLayout(result);
    const QStringList heads = {tr("Funkcja"), tr("Czas"),      tr("Pol."),      tr("Zatrz."),
                               tr("min."),    tr("Pulsujące"), tr("Wyzwalanie")};
    // There are six rows, one per output. Column 0 is the function, 1 the time, 2 to 5 the option
    // bits 7 down to 4, and 6 the trigger display.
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
        // Bit 7 goes to column 2 and bit 4 to column 5.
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
    // The height fits the header and six rows of the first row's height, plus the frame on both
    // sides, so all outputs show without scrolling as long as the rows are equally high.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + 6 * grid->rowHeight(0) +
                         2 * grid->frameWidth());
    auto* left = new QVBoxLayout;
    left->addWidget(grid);
    left->addStretch();
    layout->addLayout(left);
    // The trigger panel is bound to the page and takes the same grid, so it refills with the page
    // alongside the grid it works with.
    auto* panel = result->bind(new TriggerPanel(binding, grid, TriggerShape{}, result));
    auto* right = new QVBoxLayout;
    right->addWidget(panel);
    right->addStretch();
    layout->addLayout(right);
    layout->addStretch();
    return result;
}

}  // namespace panlink
