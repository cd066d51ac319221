// The page "Monitorowanie" of the Vela editor: the event codes, the station, the identifier and the test
// transmissions.

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/ui/page_sketch.h"
#include "editors/ui/vela_editor.h"

namespace panlink {

namespace {

// kInputCodes follows the six column heads in order and matches the column order of the map's
// input codes.
constexpr int kInputs = 5;
constexpr const char* kInputCodes[] = {"KodyAlWe", "KodyRAlWe", "KodySabWe", "KodyRSaWe", "KodyBlk", "KodyRBlk"};
// kSingleCodes gives rows 7..13 of the arming grid, one code each.
constexpr const char* kSingleCodes[] = {"KodQuickA", "KodKasAl", "PanicKpd", "FireKpd",
                                        "AuxKpd",    "KodDuress", "Kod3PErr"};

// For example, at("KodyZal", 3) gives "KodyZal[3]".
std::string at(const std::string& name, int index) {
    return name + "[" + std::to_string(index) + "]";
}

}  // namespace

QWidget* TFormVela::monitoringPage() {
    BoundPage* page = newPage("pageMonitorowanie");
    PageSketch s(binding(), page);
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;

    // "Kody zdarzeń wejść": a row per input, a column per event.
    const QStringList inputHeads = {t("Alarm"), t("Koniec"), t("Sabotaż "), t("Koniec sabotażu"), t("Blok."),
                                    t("Odblok.")};
    QStringList inputRows;
    for (int n = 1; n <= kInputs; ++n)
        inputRows << QString::number(n);
    // The grid is five inputs by six events. The element index is row + 1, so row 0 binds
    // KodyAlWe[1] and so on.
    auto* inputCodes = s.grid("kodyWejsc", inputRows, inputHeads);
    for (int row = 0; row < kInputs; ++row)
        for (int column = 0; column < 6; ++column)
            inputCodes->setCell(row, column, s.codeCell(at(kInputCodes[column], row + 1)));
    // Column 3 is wider only for its longer heading "Koniec sabotażu".
    for (int column = 0; column < 6; ++column)
        inputCodes->setColumnWidth(column, column == 3 ? 110 : 60);
    inputCodes->fitToContents();
    left->addWidget(new QLabel(t("Kody zdarzeń wejść"), page));
    left->addWidget(inputCodes);

    // "Kody czuwań/alarmów": users 1..5 by name, the master, the arming input, then one code per event.
    QStringList userRows = {QString(), QString(), QString(), QString(), QString(), QStringLiteral("M :"),
                            t("Wejście zał./wył.")};
    // Rows 0..4 start empty and are filled by the refill below, row 5 is the master and row 6 the
    // arming input. The seven single codes bring the grid to 14 rows.
    for (const char* code : kSingleCodes)
        userRows << s.caption(code);
    auto* userCodes = s.grid("kodyCzuwan", userRows, {t("Zał."), t("Wył.")});
    // The element names 1..5 and M are the same row names the map attaches to KodyZal and KodyWyl.
    const char* users[] = {"1", "2", "3", "4", "5", "M"};
    for (int row = 0; row < 6; ++row) {
        userCodes->setCell(row, 0, s.codeCell(std::string("KodyZal[") + users[row] + "]"));
        userCodes->setCell(row, 1, s.codeCell(std::string("KodyWyl[") + users[row] + "]"));
    }
    userCodes->setCell(6, 0, s.codeCell("KodZalWe"));
    userCodes->setCell(6, 1, s.codeCell("KodWylWe"));
    // The single codes fill rows 7..13 in column 0 only; their column 1 has no cell.
    for (int row = 0; row < 7; ++row)
        userCodes->setCell(7 + row, 0, s.codeCell(kSingleCodes[row]));
    // Only user rows 0..4 are refreshed, from OpisUz1..OpisUz5; the master row keeps its fixed
    // head "M :".
    page->onRefill([this, userCodes] {
        for (int user = 1; user <= 5; ++user) {
            const QString name = binding().text("OpisUz" + std::to_string(user)).trimmed();
            const QString head = QString::number(user) + QStringLiteral(": ") + name;
            if (userCodes->verticalHeaderItem(user - 1) == nullptr ||
                userCodes->verticalHeaderItem(user - 1)->text() != head)
                userCodes->setVerticalHeaderItem(user - 1, new QTableWidgetItem(head));
        }
    });
    userCodes->verticalHeader()->setMinimumWidth(150);
    userCodes->setColumnWidth(0, 50);
    userCodes->setColumnWidth(1, 50);
    userCodes->fitToContents();
    left->addWidget(new QLabel(t("Kody czuwań/alarmów"), page));
    left->addWidget(userCodes);
    left->addStretch();

    // "Kody zdarzeń systemowych": the event code and, for rows 1..7 and the keypad tamper, its restore code.
    QStringList systemRows;
    // The names keep the event number across both arrays. Event 9 is "KdSyst2[9]" even though it
    // is the first element of KdSyst2, matching the map's names.
    for (int event = 1; event <= 14; ++event)
        systemRows << s.caption(at(event <= 8 ? "KdSyst1" : "KdSyst2", event));
    systemRows << s.caption("KodSabKpd");
    auto* systemCodes = s.grid("kodySystemu", systemRows, {t("Zdarz."), t("Koniec")});
    for (int event = 1; event <= 14; ++event) {
        systemCodes->setCell(event - 1, 0, s.codeCell(at(event <= 8 ? "KdSyst1" : "KdSyst2", event)));
        // Only events 1..7 have a restore code; rows 8..14 leave the "Koniec" column empty.
        if (event <= 7)
            systemCodes->setCell(event - 1, 1, s.codeCell(at("ReSyst1", event)));
    }
    // Row 14, after the fourteen system events, holds the keypad tamper with both its event and
    // restore codes.
    systemCodes->setCell(14, 0, s.codeCell("KodSabKpd"));
    systemCodes->setCell(14, 1, s.codeCell("RESabKpd"));
    systemCodes->setColumnWidth(0, 55);
    systemCodes->setColumnWidth(1, 55);
    systemCodes->fitToContents();
    middle->addWidget(new QLabel(t("Kody zdarzeń systemowych"), page));
    middle->addWidget(systemCodes);
    middle->addStretch();

    // The station, the identifier, the test transmissions.
    auto* right = new QVBoxLayout;
    QGroupBox* station = nullptr;
    QGridLayout* stationLayout = s.box(t("Stacja monitorująca"), &station);
    // Each station takes two grid rows: phone at 2·(n−1) and format at the row after. Station 2
    // therefore uses rows 2 and 3, and the rows below start at 4.
    for (int number = 1; number <= 2; ++number) {
        const std::string n = std::to_string(number);
        s.phone(stationLayout, 2 * (number - 1), QString::fromStdString(n) + QLatin1Char(':'), "NrStacji" + n,
                [this] { return extendedDialSet(); });
        s.list(stationLayout, 2 * (number - 1) + 1, QString(), "iFormatS" + n)->setMinimumWidth(260);
    }
    s.check(stationLayout, 4, "iOpcjeT1.0");
    auto* id = s.edit(stationLayout, 5, t("Identyfikator centrali:"), "IdCentr");
    // Four hex digits fill the two bytes the map gives IdCentr.
    id->acceptOnly(QStringLiteral("0123456789ABCDEF"), 4, true);
    s.spin(stationLayout, 6, t("Okres zawieszania monitorowania:"), "OkresZaw", 0, 99, t("min."));
    right->addWidget(station);
    QGroupBox* tests = nullptr;
    QGridLayout* testsLayout = s.box(t("Transmisje testowe"), &tests);
    s.time(testsLayout, 0, t("o godzinie:"), "CzasTMO");
    s.period(testsLayout, 1, t("co:"), "OkresTMO");
    // From revision 10.
    s.period(testsLayout, 2, t("gdy czuwa:"), "OkresTMO1");
    right->addWidget(tests);
    QGroupBox* ac = nullptr;
    // The AC delay sits in a box without a title.
    s.spin(s.box(QString(), &ac), 0, t("Opóźnienie zgłoszenia awarii zasilania AC:"), "iMaxBrakAC", 0, 99,
           t("min."));
    right->addWidget(ac);
    auto* import = new QPushButton(t("Wczytaj dane monitorowania"), page);
    import->setObjectName(QStringLiteral("wczytajDaneMonitorowania"));
    QObject::connect(import, &QPushButton::clicked, this, [this] { importMonitoringData(); });
    right->addWidget(import, 0, Qt::AlignLeft);
    right->addStretch();
    // The columns are added to the page only after they are filled; the final stretch keeps them
    // against the left edge.
    for (auto* column : {left, middle, right})
        layout->addLayout(column);
    layout->addStretch();
    return page;
}

}  // namespace panlink
