// The pages "Monitoring" (stations, event codes and their stations, test transmissions) and
// "Powiadamianie" of the Mira editor.

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/ui/mira_editor.h"
#include "editors/ui/page_sketch.h"
#include "editors/ui/pager_window.h"

namespace panlink {

namespace {

// There are eight inputs; the event names in `kInputCodeRows` are indexed 1..8 by input, as in
// "_alarm_lin[3]".
constexpr int kInputs = 8;
// These are the five input event rows in grid order. Row r also takes index r + 1 in the station
// fields "zd_we_s1" and "zd_we_s2".
constexpr const char* kInputCodeRows[] = {"_alarm_lin", "_tamp_lin", "_viol_lin", "_rest_lin", "_tmplin_res"};
// Partition events 1..8 as named in partition A (partition B's names end in 1).
constexpr const char* kPartitionEvents[] = {"_arm_s", "_dis_s", "_we_blks", "_part_s",
                                            "_arm_sil", "_arm_bp", "_dur_s", "_kd_qarm"};
// These are nineteen system events, each with a code and flags for both stations. The 1-based
// position selects the set through `systemSet` and serves as the index within it.
constexpr const char* kReportedSystemCodes[] = {
    "_ac_trbl",  "_ac_rest",   "_batt_trbl", "_batt_rest", "_ovl_out1", "_ovl_o1res", "_ovl_out2",
    "_ovl_o2res", "_ovl_aux",  "_ovl_axres", "_progs_on",  "_progs_off", "_dwnl_start", "_dwnl_end",
    "_alrm_fik", "_alrm_pan",  "_alrm_auxk", "_alrm_tmpm", "_alrm_3h"};
// These are nine system events that have only a code cell, with no station flags.
constexpr const char* kFurtherSystemCodes[] = {"_bzp_trbl", "_bzp_res", "_tlm_trbl", "_ovr_stm", "_rtc_err",
                                               "_ram_err",  "_restart", "_test_tlm", "_rtc_prog"};

std::string at(const std::string& name, int index) {
    return name + "[" + std::to_string(index) + "]";
}

// The set of system events that holds event e (1..19) for a station: 1..8, 9..14, 15..19.
std::string systemSet(int event, int station) {
    // For event 10 and station 2 this gives "zd_sys2_s2". Callers pass the whole event number, not
    // its position within the set, as the cell index.
    const int set = event <= 8 ? 1 : (event <= 14 ? 2 : 3);
    return "zd_sys" + std::to_string(set) + "_s" + std::to_string(station);
}

}  // namespace

QWidget* TFormMira::monitoringPage() {
    QTabWidget* sub = nullptr;
    // `subPages` sets `sub` to the tab widget that receives the three tabs below, in order.
    // `holder` is what the page returns.
    QWidget* holder = subPages("pageMonitoring", &sub);

    // "Stacje i opcje".
    BoundPage* stations = newPage("pageStacje");
    PageSketch s(binding(), stations);
    auto* layout = new QGridLayout(stations);
    for (int station = 1; station <= 2; ++station) {
        const std::string n = std::to_string(station);
        QGroupBox* box = nullptr;
        QGridLayout* boxLayout = s.box(t("Stacja") + QLatin1Char(' ') + QString::fromStdString(n), &box);
        // The extended character set is allowed only on a Mira 6. It is rechecked on each refill.
        s.phone(boxLayout, 0, t("Numer telefonu:"), "nr_tel_s" + n, [this] { return mira6(); })->setMinimumWidth(300);
        // 16 formats on a Mira+, 13 on the other kinds: the map offers the kind's own list.
        s.list(boxLayout, 1, t("Format transmisji:"), "format_s" + n)->setMinimumWidth(300);
        layout->addWidget(box, station - 1, 0);
    }
    layout->addWidget(s.radios("opcje_mon.1-0", t("Stacje")), 2, 0);
    // The box has no title, and its last check is a bit of "ee_swtch1" rather than of "opcje_mon".
    layout->addWidget(s.checks(QString(), {"opcje_mon.4", "opcje_mon.5", "opcje_mon.6", "opcje_mon.7", "ee_swtch1.4"}),
                      3, 0);
    auto* ids = s.grid("identyfikatory", {QStringLiteral(" 1"), QStringLiteral(" 2")}, {t("Stacja")});
    for (int station = 1; station <= 2; ++station) {
        // A code of two bytes: four hex digits.
        GridCell id = GridCell::typed("id_s" + std::to_string(station), {});
        id.upperCase = true;
        id.accepts = [] { return QStringLiteral("0123456789ABCDEF"); };
        id.maxLength = [] { return 4; };
        ids->setCell(station - 1, 0, id);
    }
    ids->setColumnWidth(0, 80);
    ids->fitToContents();
    QGroupBox* idsBox = nullptr;
    s.box(t("Identyfikatory:"), &idsBox)->addWidget(ids, 0, 0);
    // The identifiers box spans rows 0 and 1 of column 1, beside the two station boxes.
    layout->addWidget(idsBox, 0, 1, 2, 1, Qt::AlignTop);
    auto* import = new QPushButton(t("Wczytaj dane monitorowania"), stations);
    import->setObjectName(QStringLiteral("wczytajDaneMonitorowania"));
    QObject::connect(import, &QPushButton::clicked, this, [this] { importMonitoringData(); });
    layout->addWidget(import, 4, 0, 1, 2, Qt::AlignLeft);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(2, 1);
    sub->addTab(stations, t("Stacje i opcje"));

    // "Kody  - wejścia/strefy": the input codes above the partition codes.
    BoundPage* codes = newPage("pageKodyWejsciaStrefy");
    PageSketch c(binding(), codes);
    auto* codesLayout = new QVBoxLayout(codes);
    QStringList inputRows;
    for (const char* row : kInputCodeRows)
        inputRows << c.caption(at(row, 1));
    QStringList inputHeads;
    for (int input = 1; input <= kInputs; ++input)
        inputHeads << QString::number(input);
    // Columns 0..7 hold the codes of inputs 1..8, and columns 8 and 9 hold the flags for stations
    // 1 and 2.
    inputHeads << QStringLiteral("S1") << QStringLiteral("S2");
    auto* inputGrid = c.grid("kodyWejsc", inputRows, inputHeads);
    for (int row = 0; row < 5; ++row) {
        for (int input = 1; input <= kInputs; ++input)
            inputGrid->setCell(row, input - 1, c.codeCell(at(kInputCodeRows[row], input)));
        // One station flag per event row covers all eight inputs; row 0 is index 1 of "zd_we_s1".
        inputGrid->setCell(row, kInputs, GridCell::toggled("zd_we_s1", row + 1));
        inputGrid->setCell(row, kInputs + 1, GridCell::toggled("zd_we_s2", row + 1));
    }
    for (int column = 0; column < inputGrid->columnCount(); ++column)
        inputGrid->setColumnWidth(column, 40);
    inputGrid->fitToContents();
    codesLayout->addWidget(inputGrid);

    QStringList partitionRows;
    for (const char* event : kPartitionEvents)
        partitionRows << c.caption(std::string(event) + "0");
    // There are eleven rows: the eight partition events, named by their partition A captions,
    // followed by three rows with fixed heads.
    partitionRows << t("Wejście/Wyjście (Obchód)") << t("Brak obchodu wartownika") << t("Kasowanie alarmu");
    QStringList partitionHeads;
    // Each partition takes three columns — code, S1, S2 — so partition p occupies columns 3p to 3p
    // + 2.
    for (int p = 0; p < 2; ++p) {
        partitionHeads << t("Strefa") + QLatin1Char(' ') + QChar(QLatin1Char('A' + p)) + QStringLiteral(" KOD")
                       << QStringLiteral("S1") << QStringLiteral("S2");
    }
    auto* partitionGrid = c.grid("kodyStref", partitionRows, partitionHeads);
    for (int p = 0; p < 2; ++p) {
        const std::string letter(1, static_cast<char>('A' + p));
        // For partition B (p = 1) these names are "kont_s1[B]", "nkont_s1[B]" and
        // "_KasAlarmuStr2". The first two are indexed by letter, the last by the 1-based partition
        // number.
        const std::string last[] = {"kont_s1[" + letter + "]", "nkont_s1[" + letter + "]",
                                    "_KasAlarmuStr" + std::to_string(p + 1)};
        for (int event = 1; event <= 11; ++event) {
            // Events 1..8 append the partition digit: "_arm_s0" for A, "_arm_s1" for B. Event 9
            // takes `last[0]` and event 11 takes `last[2]`.
            const std::string code =
                event <= 8 ? std::string(kPartitionEvents[event - 1]) + std::to_string(p) : last[event - 9];
            partitionGrid->setCell(event - 1, 3 * p, c.codeCell(code));
            for (int station = 1; station <= 2; ++station) {
                // Events 1..8 in `zd_str`, 9..11 in `KK_S<station>_ST<partition>`; the map greys them unless
                // both stations are used.
                const std::string set = event <= 8
                                            ? "zd_str" + std::to_string(p) + "_s" + std::to_string(station)
                                            : "KK_S" + std::to_string(station) + "_ST" + std::to_string(p + 1);
                // The index is the event number itself. Event 10 of partition B at station 2 is
                // index 10 of "KK_S2_ST2".
                partitionGrid->setCell(event - 1, 3 * p + station, GridCell::toggled(set, event));
            }
        }
    }
    for (int column = 0; column < partitionGrid->columnCount(); ++column)
        partitionGrid->setColumnWidth(column, column % 3 == 0 ? 110 : 30);
    partitionGrid->fitToContents();
    codesLayout->addWidget(partitionGrid);
    codesLayout->addStretch();
    sub->addTab(codes, t("Kody  - wejścia/strefy"));

    // "Kody - system".
    BoundPage* system = newPage("pageKodySystem");
    PageSketch y(binding(), system);
    auto* systemLayout = new QGridLayout(system);
    QStringList reportedRows;
    for (const char* code : kReportedSystemCodes)
        reportedRows << y.caption(code);
    auto* reported = y.grid("kodySystemu", reportedRows, {t("KOD"), QStringLiteral("S1"), QStringLiteral("S2")});
    for (int event = 1; event <= 19; ++event) {
        reported->setCell(event - 1, 0, y.codeCell(kReportedSystemCodes[event - 1]));
        for (int station = 1; station <= 2; ++station)
            reported->setCell(event - 1, station, GridCell::toggled(systemSet(event, station), event));
    }
    QStringList furtherRows;
    for (const char* code : kFurtherSystemCodes)
        furtherRows << y.caption(code);
    auto* further = y.grid("kodySystemuDalsze", furtherRows, {t("KOD")});
    for (int row = 0; row < 9; ++row)
        further->setCell(row, 0, y.codeCell(kFurtherSystemCodes[row]));
    reported->setColumnWidth(1, 30);
    reported->setColumnWidth(2, 30);
    // Both grids share the width of the code column and are fitted after all widths are set.
    for (BoundGrid* grid : {reported, further}) {
        grid->setColumnWidth(0, 50);
        grid->fitToContents();
    }
    systemLayout->addWidget(new QLabel(t("Kody zdarzeń"), system), 0, 0);
    // The reported grid spans rows 1..3 of column 0. Column 1 stacks the further codes, the test
    // transmissions and the AC delay.
    systemLayout->addWidget(reported, 1, 0, 3, 1);
    systemLayout->addWidget(new QLabel(t("Kody zdarzeń"), system), 0, 1);
    systemLayout->addWidget(further, 1, 1);
    QGroupBox* tests = nullptr;
    QGridLayout* testsLayout = y.box(t("Transmisje testowe"), &tests);
    y.time(testsLayout, 0, t("o godzinie:"), "czas_tlm");
    y.period(testsLayout, 1, t("co:"), "maxcz_tlm");
    // Mira 6 only.
    y.period(testsLayout, 2, t("gdy czuwa:"), "_TrTestPoArmed");
    y.check(testsLayout, 3, "ee_swtch1.3");
    systemLayout->addWidget(tests, 2, 1);
    QGroupBox* ac = nullptr;
    QGridLayout* acLayout = y.box(QString(), &ac);
    // The delay is limited to 0..99, in minutes.
    y.spin(acLayout, 0, t("Opóźnienie zgłoszenia awarii zasilania AC:"), "ac_trdel", 0, 99, t("min."));
    systemLayout->addWidget(ac, 3, 1, Qt::AlignTop);
    systemLayout->setRowStretch(4, 1);
    systemLayout->setColumnStretch(2, 1);
    sub->addTab(system, t("Kody - system"));
    return holder;
}

QWidget* TFormMira::notificationPage() {
    BoundPage* page = newPage("pagePowiadamianie");
    PageSketch s(binding(), page);
    auto* layout = new QGridLayout(page);
    auto* numbers = s.grid("numeryTelefonow",
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                           {QStringLiteral("A"), QStringLiteral("B"), t("Numery telefonów"), t("Komunikat")});
    for (int row = 0; row < 4; ++row) {
        for (int p = 0; p < 2; ++p)
            numbers->setCell(row, p, GridCell::toggled(at("str_kom." + std::to_string(7 - p), row + 1)));
        // The phone fields are numbered from 0 ("nr_tel0".."nr_tel3"), while the "str_kom"
        // elements run from 1.
        GridCell number = GridCell::typed("nr_tel" + std::to_string(row), {});
        // `mira6()` is asked each time the accepted set is needed, so the set follows the current
        // kind.
        number.accepts = [this] {
            return mira6() ? QStringLiteral("0123456789BCDEF*#abcd") : QStringLiteral("0123456789BCDEF");
        };
        number.maxLength = [] { return 16; };
        numbers->setCell(row, 2, number);
        // 0 the voice message, 1 or 2 a pager message.
        numbers->setCell(row, 3, GridCell::typed(at("str_kom.3-2", row + 1), QStringLiteral("0")));
    }
    for (int p = 0; p < 2; ++p) {
        numbers->horizontalHeaderItem(p)->setToolTip(t("Przydział do strefy") + QLatin1Char(' ') +
                                                     QChar(QLatin1Char('A' + p)));
        numbers->setColumnWidth(p, 28);
    }
    // The tooltip lists the three values of the message column: 0, 1 and 2.
    numbers->horizontalHeaderItem(3)->setToolTip(QStringLiteral("0: ") + t("Syntezer") + QStringLiteral(", 1: ") +
                                                 t("pager kom.") + QStringLiteral(" 1, 2: ") + t("pager kom.") +
                                                 QStringLiteral(" 2"));
    numbers->setColumnWidth(2, 170);
    numbers->setColumnWidth(3, 80);
    numbers->fitToContents();
    layout->addWidget(new QLabel(t("Strefa"), page), 0, 0);
    layout->addWidget(numbers, 1, 0);

    QGroupBox* dialling = nullptr;
    QGridLayout* diallingLayout = s.box(t("Telefonowanie"), &dialling);
    // The three bits 2-0 hold 0..7 queues. Bits 7-4 are limited to 0..9 repeats.
    s.spin(diallingLayout, 0, t("Ilość kolejek:"), "ee_kol.2-0", 0, 7);
    s.spin(diallingLayout, 1, t("Max. powtarzania telefonowania w jednej kolejce:"), "ee_kol.7-4", 0, 9);
    layout->addWidget(dialling, 1, 1, Qt::AlignTop);

    // Each click opens a new pager window parented to the page. `WA_DeleteOnClose` deletes the
    // window when it is closed.
    QGroupBox* pagers = s.pagerMessages(2, [this, page] {
        auto* window = new TFormPager(binding(), page);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->open();
    });
    layout->addWidget(pagers, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(2, 1);
    return page;
}

}  // namespace panlink
