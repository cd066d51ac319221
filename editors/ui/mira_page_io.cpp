// The pages "Wejścia", "Strefy" and "Wyjścia" of the Mira editor.

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "editors/ui/edit_masks.h"
#include "editors/ui/mira_editor.h"
#include "editors/ui/page_sketch.h"
#include "editors/ui/trigger_panel.h"

namespace panlink {

namespace {

// These are the row counts of the input and output grids. The input and output numbers passed to
// `numbered` run from 1 up to these counts.
constexpr int kInputs = 8;
constexpr int kOutputs = 5;
// These are the heads of the option columns in column order. Column 6 + (7 - bit) holds bit `bit`
// of "opcje_we", so the first head goes with bit 7 and the last with bit 0.
constexpr const char* kInputOptions[] = {"P", "G", "A1", "A3", "AD", "PU", "RB", "RD"};

// `numbered("czas_na_we", 3)` gives "czas_na_we[3]".
std::string numbered(const std::string& name, int number) {
    return name + "[" + std::to_string(number) + "]";
}

// The row heads of inputs and outputs: the number, ": " and the name the keypad shows.
void followNames(BoundPage* page, FieldBinding& binding, BoundGrid* grid, const std::string& names) {
    // The heads are rebuilt on every refill, so a renamed input shows once the page refills. Row r
    // reads the name at index r + 1: row 0 gets "1: " plus the trimmed text of
    // "lcd.nazwa_wejscia[1]". `binding` is captured by reference and must outlive the page.
    page->onRefill([&binding, grid, names] {
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QString head = QString::number(row + 1) + QStringLiteral(": ") +
                                 binding.text("lcd." + numbered(names, row + 1)).trimmed();
            // An item is created only when the row has none, and its text is set only when it
            // differs. A refill that changes nothing touches no header.
            auto* item = grid->verticalHeaderItem(row);
            if (item == nullptr)
                grid->setVerticalHeaderItem(row, new QTableWidgetItem(head));
            else if (item->text() != head)
                item->setText(head);
        }
    });
}

}  // namespace

QWidget* TFormMira::inputsPage() {
    BoundPage* page = newPage("pageWejscia");
    PageSketch s(binding(), page);
    auto* layout = new QVBoxLayout(page);
    QStringList heads = {QStringLiteral("A"),  QStringLiteral("B"),  t("Czułość"),
                         t("Typ linii"), t("Typ Reakcji"), t("Opóźnienie")};
    for (const char* option : kInputOptions)
        heads << QString::fromLatin1(option);
    QStringList rows;
    for (int input = 1; input <= kInputs; ++input)
        rows << QString::number(input);
    auto* grid = s.grid("wejscia", rows, heads);
    for (int row = 0; row < kInputs; ++row) {
        const int input = row + 1;
        // Columns 0 and 1 hold index `input` of "we_strefy0" and "we_strefy1". These are the same
        // fields as the membership rows on the partitions page, so both pages edit one value.
        for (int p = 0; p < 2; ++p)
            grid->setCell(row, p, GridCell::toggled("we_strefy" + std::to_string(p), input));
        GridCell sensitivity = GridCell::typed(numbered("czulosc_we", input), QStringLiteral("9990"));
        sensitivity.suffix = t("ms.");
        // The typed text passes through `maskedValue` before it is stored.
        sensitivity.toStored = maskedValue;
        grid->setCell(row, 2, sensitivity);
        grid->setCell(row, 3, GridCell::picked(numbered("typ_czujnik", input), QStringLiteral("0")));
        grid->setCell(row, 4, GridCell::picked(numbered("typ_wejscia", input), QStringLiteral("90")));
        GridCell delay = GridCell::typed(numbered("czas_na_we", input), QStringLiteral("90"));
        delay.suffix = t("sek.");
        delay.toStored = maskedValue;
        grid->setCell(row, 5, delay);
        // Bit 7 lands in column 6 and bit 0 in column 13, matching the order of `kInputOptions`.
        for (int bit = 7; bit >= 0; --bit)
            grid->setCell(row, 6 + (7 - bit), GridCell::toggled(numbered("opcje_we." + std::to_string(bit), input)));
    }
    // The hints of the option columns say what each flag does.
    for (int bit = 7; bit >= 0; --bit) {
        // One caption, from element 1, serves every row. The tooltip is the text after the first
        // ": " in it, so a caption with no ": " gives an empty tooltip.
        const QString label = s.caption(numbered("opcje_we." + std::to_string(bit), 1));
        grid->horizontalHeaderItem(6 + (7 - bit))->setToolTip(label.section(QStringLiteral(": "), 1));
    }
    // This runs after the cells are set. The row heads start as bare numbers and gain their names
    // on refill.
    followNames(page, binding(), grid, "nazwa_wejscia");
    for (int column = 0; column < 2; ++column)
        grid->setColumnWidth(column, 28);
    grid->setColumnWidth(2, 90);
    grid->setColumnWidth(3, 120);
    grid->setColumnWidth(4, 190);
    grid->setColumnWidth(5, 90);
    for (int column = 6; column < grid->columnCount(); ++column)
        grid->setColumnWidth(column, 32);
    // The minimum width leaves room for the number plus the keypad name in each row head.
    grid->verticalHeader()->setMinimumWidth(150);
    grid->fitToContents();
    layout->addWidget(grid);

    // The control input CTL: each choice writes its bits at once.
    auto* control = new QGroupBox(t("Wejście sterujące CTL"), page);
    control->setObjectName(QStringLiteral("wejscieSterujace"));
    auto* controlLayout = new QHBoxLayout(control);
    // The three-bit choice "fun_aux.6-4" is laid out in two columns. "fun_aux.1-0" uses the
    // default layout.
    controlLayout->addWidget(s.radios("fun_aux.6-4", t("Funkcja"), 2));
    controlLayout->addWidget(s.radios("fun_aux.1-0", t("Zakres")));
    controlLayout->addStretch();
    layout->addWidget(control);
    layout->addStretch();
    return page;
}

QWidget* TFormMira::partitionsPage() {
    BoundPage* page = newPage("pageStrefy");
    PageSketch s(binding(), page);
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(t("Wejścia") + QLatin1Char(':'), page), 0, 0);
    QStringList columns = {QString()};
    for (int input = 1; input <= kInputs; ++input)
        columns << QString::number(input);
    const QStringList kinds = {t("Należące do strefy:"), t("Automatycznie blokowane:"),
                               t("Blok. przy braku wyjścia:")};
    // `kinds + kinds` makes six rows: rows 0..2 belong to partition A and rows 3..5 to B. Column 0
    // holds only the partition label, and columns 1..8 hold inputs 1..8.
    auto* sets = s.grid("strefyWejscia", kinds + kinds, columns);
    for (int p = 0; p < 2; ++p) {
        const std::string n = std::to_string(p);
        GridCell label;
        // The label is produced when the cell is shown; 'A' + p gives "A" for p = 0 and "B" for p
        // = 1. Column 0 of rows 3p + 1 and 3p + 2 is left without a cell.
        label.text = [this, p] { return t("Strefa") + QLatin1Char(' ') + QChar(QLatin1Char('A' + p)); };
        sets->setCell(3 * p, 0, label);
        for (int input = 1; input <= kInputs; ++input) {
            GridCell member = GridCell::toggled("we_strefy" + n, input);
            member.bold = true;
            sets->setCell(3 * p, input, member);
            sets->setCell(3 * p + 1, input, GridCell::toggled("we_blkc_s" + n, input, QStringLiteral(" a")));
            sets->setCell(3 * p + 2, input, GridCell::toggled("we_blks_s" + n, input, QStringLiteral(" b")));
        }
    }
    sets->setColumnWidth(0, 70);
    for (int input = 1; input <= kInputs; ++input)
        sets->setColumnWidth(input, 28);
    sets->fitToContents();
    layout->addWidget(sets, 1, 0, 1, 2);
    // Row 2 holds the two option boxes side by side. Each check's caption comes from its field's
    // descriptor.
    layout->addWidget(s.checks(t("Opcje stref"), {"opc_man.0", "opc_man.1", "opc_man.2", "opc_man.4", "opc_man.5",
                                                   "opc_man.6", "opc_man.7"}),
                      2, 0, Qt::AlignTop);
    layout->addWidget(s.checks(t("Opcje manipulatora"), {"sygn_man.0", "sygn_man.1", "sygn_man.2", "sygn_man.3",
                                                          "sygn_man.4", "sygn_man.5", "sygn_man.6", "sygn_man.7"}),
                      2, 1, Qt::AlignTop);
    // The stretch in row 3 and column 2 takes the spare space, keeping the content at the top
    // left.
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(2, 1);
    return page;
}

QWidget* TFormMira::outputsPage() {
    BoundPage* page = newPage("pageWyjscia");
    PageSketch s(binding(), page);
    auto* layout = new QHBoxLayout(page);
    QStringList rows;
    for (int output = 1; output <= kOutputs; ++output)
        rows << QString::number(output);
    auto* grid = s.grid("wyjscia", rows,
                        {t("Funkcja"), t("Czas"), t("Pol."), t("Zatrz."), t("min."), t("Pulsujące"),
                         t("Wyzwalanie")});
    for (int row = 0; row < kOutputs; ++row) {
        // Output fields carry the number in their name ("typ_wy1") rather than an index.
        const std::string n = std::to_string(row + 1);
        grid->setCell(row, 0, GridCell::picked("typ_wy" + n, QStringLiteral("90")));
        GridCell time = GridCell::typed("czas_wy" + n, QStringLiteral("90"));
        time.toStored = maskedValue;
        grid->setCell(row, 1, time);
        // Bit 7 falls in column 2 ("Pol.") and bit 4 in column 5 ("Pulsujące").
        for (int bit = 7; bit >= 4; --bit)
            grid->setCell(row, 2 + (7 - bit), GridCell::toggled("opcje_wy" + n + "." + std::to_string(bit)));
        grid->setCell(row, 6, GridCell::show("wyzwalanie" + n));
    }
    // This is called after the cells are set, as on the inputs page, with the output names.
    followNames(page, binding(), grid, "nazwa_wyjscia");
    grid->setColumnWidth(0, 210);
    grid->setColumnWidth(1, 70);
    for (int column = 2; column <= 5; ++column)
        grid->setColumnWidth(column, 60);
    grid->setColumnWidth(6, 140);
    grid->verticalHeader()->setMinimumWidth(150);
    grid->fitToContents();
    auto* left = new QVBoxLayout;
    left->addWidget(grid);
    left->addStretch();
    layout->addLayout(left);
    // Inputs 1..4 and 5..8 in two rows; in "Strefy" mode the first row's first two cells are A and B.
    auto* panel = page->bind(new TriggerPanel(binding(), grid, TriggerShape{2, 4, 2, ".1-0"}, page));
    auto* right = new QVBoxLayout;
    right->addWidget(panel);
    right->addStretch();
    layout->addLayout(right);
    layout->addStretch();
    return page;
}

}  // namespace panlink
