// The page "Wejścia / Wyjścia" of the Vela editor: the input grid and the three outputs.

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "editors/ui/edit_masks.h"
#include "editors/ui/page_sketch.h"
#include "editors/ui/vela_editor.h"

namespace panlink {

namespace {

// kInputOptions is in the same column order as the map's own option list, so grid column 4 + i
// binds the i-th option.
constexpr int kInputs = 5;
constexpr const char* kInputOptions[] = {"A3", "AW", "BW", "P", "PU", "RD", "RB", "AD", "CH", "ALM"};

// For example, input("czas", 3) gives "TypCzWe0.czas[3]". The number is 1-based, so callers pass
// row + 1.
std::string input(const char* column, int number) {
    return std::string("TypCzWe0.") + column + "[" + std::to_string(number) + "]";
}

}  // namespace

QWidget* TFormVela::inputsOutputsPage() {
    BoundPage* page = newPage("pageWejsciaWyjscia");
    PageSketch s(binding(), page);
    auto* layout = new QGridLayout(page);
    // In these editions the second letter of AW and BW becomes E, so the headings read AE and BE.
    // Other headings, and the field names used for binding, are unchanged.
    const bool english = workspace().edition.code == "EN" || workspace().edition.code == "KVB";
    QStringList heads = {t("Typ linii"), t("Czułość"), t("Typ Reakcji"), t("Czas na We.")};
    for (const char* option : kInputOptions) {
        QString head = QString::fromLatin1(option);
        if (english && (head == QStringLiteral("AW") || head == QStringLiteral("BW")))
            head.replace(1, 1, QLatin1Char('E'));
        heads << head;
    }
    QStringList rows;
    for (int n = 1; n <= kInputs; ++n)
        rows << QString::number(n);
    // The grid has 14 columns: four per-input settings followed by the ten option toggles.
    auto* grid = s.grid("wejscia", rows, heads);
    for (int row = 0; row < kInputs; ++row) {
        const int n = row + 1;
        grid->setCell(row, 0, GridCell::picked(input("typ_linii", n), QStringLiteral("0")));
        // Sensitivity lives in its own FltrWe0 array rather than in the four-byte TypCzWe0 record.
        // maskedValue turns the masked text into the stored value.
        GridCell sensitivity = GridCell::typed("FltrWe0[" + std::to_string(n) + "]", QStringLiteral("9990"));
        sensitivity.suffix = t("ms.");
        sensitivity.toStored = maskedValue;
        grid->setCell(row, 1, sensitivity);
        grid->setCell(row, 2, GridCell::picked(input("typ_reakcji", n), QStringLiteral("90")));
        grid->setCell(row, 3, GridCell::typed(input("czas", n), QStringLiteral("990")));
        for (int option = 0; option < 10; ++option)
            grid->setCell(row, 4 + option, GridCell::toggled(input(kInputOptions[option], n)));
    }
    // The row heads are the input's number and name.
    page->onRefill([this, grid] {
        // On every refill the row heads are rebuilt from the input names. For example, input 2
        // named "Garaż " is shown as "2: Garaż", because trailing blanks are trimmed.
        for (int row = 0; row < kInputs; ++row) {
            const QString head = QString::number(row + 1) + QStringLiteral(": ") +
                                 binding().text("OpisWe" + std::to_string(row)).trimmed();
            // A new header item is created only when the text differs, so a refill that changes no
            // name leaves the header alone.
            if (grid->verticalHeaderItem(row) == nullptr || grid->verticalHeaderItem(row)->text() != head)
                grid->setVerticalHeaderItem(row, new QTableWidgetItem(head));
        }
    });
    grid->setColumnWidth(0, 120);
    grid->setColumnWidth(1, 80);
    grid->setColumnWidth(2, 170);
    grid->setColumnWidth(3, 95);
    // Only the ten toggle columns, from column 4 to the last, get the narrow width.
    for (int column = 4; column < grid->columnCount(); ++column)
        grid->setColumnWidth(column, 36);
    grid->verticalHeader()->setMinimumWidth(150);
    grid->fitToContents();
    layout->addWidget(grid, 0, 0, 1, 3);

    // OUT1, the alarm output, and the programmable OUT2 and OUT3; the times are kept in 4-second units.
    QGroupBox* alarm = nullptr;
    QGridLayout* alarmLayout = s.box(t("Wyjście alarmowe OUT1"), &alarm);
    // The step of 4 and the top of 1020 follow the four-second storage: 1020 seconds is 255 units.
    s.spin(alarmLayout, 0, t("Czas alarmowania:"), "iCzasAlSygn", 0, 1020, t("sek."))->setSingleStep(4);
    s.spin(alarmLayout, 1, t("Opóźnienie sygn.:"), "iCzasOpSygn", 0, 1020, t("sek."))->setSingleStep(4);
    s.check(alarmLayout, 2, "pozar_jak_alarm");
    s.check(alarmLayout, 3, "potwierdzanie");
    s.check(alarmLayout, 4, "polaryzacja_out1");
    // The map defines this OUT1 input-only bit only from revision 9; up to revision 8 the same bit
    // holds OUT2's polarity.
    s.check(alarmLayout, 5, "iOpcje5.3");
    layout->addWidget(alarm, 1, 0, Qt::AlignTop);
    // OUT2 and OUT3 go into grid columns 1 and 2, next to OUT1 in column 0.
    for (int output = 2; output <= 3; ++output) {
        const std::string n = std::to_string(output);
        QGroupBox* box = nullptr;
        QGridLayout* boxLayout = s.box(t("Wyjście programowalne") + QStringLiteral(" OUT") + QString::number(output), &box);
        box->setObjectName(QStringLiteral("out%1").arg(output));
        s.spin(boxLayout, 0, t("Czas działania:"), "CzasOut" + n, 0, 1020, t("sek."))->setSingleStep(4);
        // 15, 16 or 17 functions by the revision: the map lists the revision's own.
        s.list(boxLayout, 1, t("Typ wyjścia:"), "TypOut" + n)->setMinimumWidth(220);
        // The map defines OpznOut2 and OpznOut3 only from revision 8.
        s.spin(boxLayout, 2, t("Opóźnienie sygn.:"), "OpznOut" + n, 0, 1020, t("sek."))->setSingleStep(4);
        s.check(boxLayout, 3, "polaryzacja_out" + n);
        layout->addWidget(box, 1, output - 1, Qt::AlignTop);
    }
    // The stretches on row 2 and column 3 keep the grid and the output boxes packed at the top
    // left.
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(3, 1);
    return page;
}

}  // namespace panlink
