// The Mira editor and its pages "Opcje" and "Nazwy".

#include "editors/ui/mira_editor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/device_kind.h"
#include "editors/mira_map.h"
#include "editors/ui/edit_masks.h"
#include "editors/ui/information_page.h"
#include "editors/ui/page_sketch.h"
#include "users/user_table.h"

namespace panlink {

namespace {

// The input mask used by every name column on the page Nazwy.
constexpr char kNameMask[] = "cccccccccccccccc;1; ";

// Builds column or row heads counting up from first: numbers(3) gives 1, 2, 3 and numbers(2, 5)
// gives 5, 6.
QStringList numbers(int count, int first = 1) {
    QStringList heads;
    for (int n = first; n < first + count; ++n)
        heads << QString::number(n);
    return heads;
}

}  // namespace

// isMira is handed to FamilyEditor together with the field map. The page Informacje is built on a
// page of its own before the rest, and followKind is called only once every page exists.
TFormMira::TFormMira(Workspace& workspace, QWidget* parent) : FamilyEditor(workspace, miraMap(), isMira, parent) {
    setObjectName(QStringLiteral("TFormMira"));
    setWindowTitle(QStringLiteral("Edycja danych"));
    BoundPage* information = newPage("pageInformacje");
    buildInformationPage(information, workspace);
    addPage(information, "Informacje");
    addPage(optionsPage(), "Opcje");
    addPage(namesPage(), "Nazwy");
    addPage(inputsPage(), "Wejścia");
    addPage(partitionsPage(), "Strefy");
    addPage(outputsPage(), "Wyjścia");
    addPage(monitoringPage(), "Monitoring");
    addPage(notificationPage(), "Powiadamianie");
    followKind();
}

bool TFormMira::mira6() const {
    // binding() is not const, hence the const_cast; the result is true only for the MiraV6 kind.
    return const_cast<TFormMira*>(this)->binding().kind() == kind::MiraV6;
}

QWidget* TFormMira::optionsPage() {
    BoundPage* page = newPage("pageOpcje");
    PageSketch s(binding(), page);
    // Lays out three columns side by side. The left holds the global parameters, the middle the
    // dialler, transmission and clock, and the right the options, downloading and the service
    // password.
    auto* columns = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (auto* column : {left, middle, right})
        columns->addLayout(column);

    // "Parametry globalne": the times, the counters and the timers.
    QGroupBox* globals = nullptr;
    QGridLayout* globalsLayout = s.box(t("Parametry globalne"), &globals);
    auto* times = s.grid("parametryGlobalne",
                         {t("Czas na wejście"), t("Czas na wyjście"), t("Czas alarmu"),
                          t("Opóźnienie awarii zas. AC")},
                         {QString()});
    times->horizontalHeader()->hide();
    // The fields are paired by row with the four row heads above. The first three are in seconds
    // and the fourth in minutes, and the unit is both part of the mask and shown as the cell's
    // suffix.
    const char* timeFields[] = {"ee_gt_we", "ee_gt_wy", "ee_gt_al", "ac_trdel"};
    for (int row = 0; row < 4; ++row) {
        const QString unit = row < 3 ? t("sek.") : t("min.");
        GridCell cell = GridCell::typed(timeFields[row], QStringLiteral("90 ") + unit + QStringLiteral(";1;_"));
        cell.suffix = unit;
        cell.toStored = maskedValue;
        times->setCell(row, 0, cell);
    }
    times->setColumnWidth(0, 90);
    times->fitToContents();
    globalsLayout->addWidget(times, 0, 0, Qt::AlignLeft);
    globalsLayout->addWidget(new QLabel(t("Liczniki wejść liczących"), globals), 1, 0);
    auto* counters =
        s.grid("liczniki", {t("Maksimum licznika"), t("Czas zliczania") + QStringLiteral(" (") + t("sek.") + ')'},
               numbers(3));
    // Column n holds counter n: the limit in licz_ll plus n on row 0 and the counting time in
    // twd_lc plus n on row 1, so counter 2 reads licz_ll2 and twd_lc2.
    for (int counter = 1; counter <= 3; ++counter) {
        const std::string n = std::to_string(counter);
        counters->setCell(0, counter - 1, GridCell::typed("licz_ll" + n, QStringLiteral("0")));
        counters->setCell(1, counter - 1, GridCell::typed("twd_lc" + n, QStringLiteral("990")));
        counters->setColumnWidth(counter - 1, 50);
    }
    counters->fitToContents();
    globalsLayout->addWidget(counters, 2, 0, Qt::AlignLeft);
    auto* timers = s.grid("timery", {"Timer 1", "Timer 2", "Timer 3", "Timer 4"}, {t("Zał."), t("Wył."), t("Funkcja")});
    for (int timer = 0; timer < 4; ++timer) {
        // The time entries count timers from 0 while the function table counts from 1, so timer
        // row 0 binds timer_0.on, timer_0.off and tim_fun[1].
        const std::string entry = "timer_" + std::to_string(timer);
        for (const auto& [column, part] : {std::pair{0, ".on"}, std::pair{1, ".off"}}) {
            GridCell time = GridCell::typed(entry + part, QStringLiteral("90:00;1;_"));
            // withTwoHourDigits gives the stored text for both the on time and the off time.
            time.toStored = withTwoHourDigits;
            timers->setCell(timer, column, time);
        }
        // The function is typed as its digit; 10 and above lie beyond the list and become 0.
        GridCell pick = GridCell::picked("tim_fun[" + std::to_string(timer + 1) + "]", QStringLiteral("9"));
        pick.hexCode = true;
        timers->setCell(timer, 2, pick);
    }
    timers->setColumnWidth(0, 60);
    timers->setColumnWidth(1, 60);
    timers->setColumnWidth(2, 170);
    timers->fitToContents();
    globalsLayout->addWidget(timers, 3, 0, Qt::AlignLeft);
    left->addWidget(globals);
    left->addStretch();

    // "Opcje dialera".
    QGroupBox* dialler = nullptr;
    QGridLayout* diallerLayout = s.box(t("Opcje dialera"), &dialler);
    // One row counter runs through the box: the ten switches take rows 0 to 9, the two radio
    // groups row 10, and the two spin boxes rows 11 and 12.
    int row = 0;
    for (const char* name : {"ee_swtch1.7", "ee_swtch1.6", "ee_swtch1.5", "ee_swtch2.7", "ee_swtch2.5", "ee_swtch2.4",
                             "ee_swtch2.3", "ee_swtch2.2", "ee_swtch2.0", "ee_swtch4.4"})
        s.check(diallerLayout, row++, name);
    auto* choices = new QHBoxLayout;
    choices->addWidget(s.radios("ee_swtch2.6-6", t("Wybieranie")));
    choices->addWidget(s.radios("ee_swtch4.5-5", t("Wybieranie impulsowe")));
    diallerLayout->addLayout(choices, row++, 0, 1, 3);
    // Mira 2 counts 0..7 rings, the later kinds 1..15.
    s.spin(diallerLayout, row++, t("Ilość dzwonków:"), "ee_ilrng", 0, 15)->followFieldRange();
    s.spin(diallerLayout, row++, t("Opóźnienie awarii tel.:"), "tawl_min", 0, 99);
    middle->addWidget(dialler);
    middle->addWidget(s.radios("transmisja_out56", t("Transmisja na OUT5/6")));
    QGroupBox* clock = nullptr;
    QGridLayout* clockLayout = s.box(t("Korekta zegara"), &clock);
    s.clockCorrection(clockLayout, "Kor_RTC");
    middle->addWidget(clock);
    middle->addStretch();

    // "Opcje", "Downloading", "Hasło serwisowe".
    right->addWidget(s.checks(t("Opcje"), {"ee_swtch3.6", "ee_swtch4.7", "ee_swtch1.4", "ee_swtch4.6", "ee_swtch3.5",
                                            "_OpcjeSystem5.7", "_OpcjeSystem5.6"}));
    QGroupBox* download = nullptr;
    QGridLayout* downloadLayout = s.box(t("Downloading"), &download);
    s.dialNumber(downloadLayout, 0);
    // The rule is a lambda, so the kind is checked again each time the rule is used rather than
    // once here.
    s.phone(downloadLayout, 1, t("Nr telefonu do komputera:"), "tel_dwnl", [this] { return mira6(); });
    // True only when the current user's rights include the communication-passwords bit.
    const auto communicationRight = [this] {
        return (workspace().userRights & users::right::kCommunicationPasswords) != 0;
    };
    // Gives the password controls a way to register a rule with onCommandsChange for their page.
    const auto followCommands = [this](BoundPage* on, std::function<void()> rule) {
        onCommandsChange(on, std::move(rule));
    };
    // The two communication passwords go on rows 2 and 3, below the dial number on row 0 and the
    // computer phone on row 1. Each uses the same rule both as its password rule and as its
    // enabled rule.
    for (const auto& [caption, field, at] : {std::tuple{"Hasło komunikacji centrali:", "has_cent", 2},
                                             std::tuple{"Hasło komunikacji komp.:", "has_komp", 3}}) {
        auto* edit = s.password(downloadLayout, at, t(caption), field, communicationRight, followCommands);
        edit->enabledRule = communicationRight;
        // Typing accepts only hex digits, with a length argument of six.
        edit->acceptOnly(QStringLiteral("0123456789ABCDEF"), 6, true);
    }
    right->addWidget(download);
    QGroupBox* service = nullptr;
    QGridLayout* serviceLayout = s.box(t("Hasło serwisowe"), &service);
    auto* servicePassword = s.password(
        serviceLayout, 0, t("Hasło serwisowe"), "haslo_serw", [this] { return workspace().currentUser == 1; },
        followCommands);
    // Only decimal digits are accepted here, unlike the hex communication passwords.
    servicePassword->acceptOnly(QStringLiteral("0123456789"), 6);
    // Six digits are stored as they are typed; a shorter password is filled up when the engineer leaves the
    // field, so that typing never stores a half password on the way.
    servicePassword->toStored = [](const QString& typed) { return typed.size() == 6 ? typed : QStringLiteral("x"); };
    servicePassword->toStoredWhenDone = [](const QString& typed) { return typed; };
    right->addWidget(service);
    right->addStretch();
    return page;
}

QWidget* TFormMira::namesPage() {
    BoundPage* page = newPage("pageNazwy");
    PageSketch s(binding(), page);
    auto* layout = new QHBoxLayout(page);
    // Builds the function that maps a row to the field of one name table, counting from 1:
    // names("nazwa_wejscia") maps row 0 to lcd.nazwa_wejscia[1].
    const auto names = [](const char* table) {
        return [table](int row) { return std::string("lcd.") + table + "[" + std::to_string(row + 1) + "]"; };
    };
    const QString mask = QString::fromLatin1(kNameMask);
    auto* inputsAndOutputs = new QVBoxLayout;
    inputsAndOutputs->addWidget(s.column("nazwyWejsc", t("Nazwa wejścia"), numbers(8), names("nazwa_wejscia"), mask));
    inputsAndOutputs->addWidget(s.column("nazwyWyjsc", t("Nazwa wyjścia"), numbers(5), names("nazwa_wyjscia"), mask));
    inputsAndOutputs->addStretch();
    auto* partitionsAndUsers = new QVBoxLayout;
    partitionsAndUsers->addWidget(s.column(
        "nazwyStref", t("Nazwa strefy"), {QStringLiteral(" A"), QStringLiteral(" B")},
        [](int row) { return std::string("lcd.nazwa_strefy[") + static_cast<char>('A' + row) + "]"; }, mask));
    partitionsAndUsers->addStretch();
    // The user heads are M followed by 1 to 12, thirteen rows in all, and they double as the field
    // index.
    QStringList users = {QStringLiteral("M")};
    users << numbers(12);
    auto* userNames = s.column(
        "nazwyUzytkownikow", t("Użytkownik"), users,
        [users](int row) { return "lcd.uzytkownik[" + users[row].toStdString() + "]"; }, mask);
    layout->addLayout(inputsAndOutputs);
    layout->addLayout(partitionsAndUsers);
    auto* usersColumn = new QVBoxLayout;
    usersColumn->addWidget(userNames);
    usersColumn->addStretch();
    layout->addLayout(usersColumn);
    layout->addStretch();
    return page;
}

}  // namespace panlink
