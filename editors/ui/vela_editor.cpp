// The Vela editor and its page "Opcje".

#include "editors/ui/vela_editor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "core/device_kind.h"
#include "editors/vela_map.h"
#include "editors/ui/information_page.h"
#include "editors/ui/page_sketch.h"
#include "users/user_table.h"

namespace panlink {

// The pages are built and added in tab order, and followKind is called only once every page
// exists, so it runs with all the pages in place.
TFormVela::TFormVela(Workspace& workspace, QWidget* parent) : FamilyEditor(workspace, velaMap(), isVela, parent) {
    setObjectName(QStringLiteral("TFormVela"));
    setWindowTitle(QStringLiteral("Edycja danych"));
    // The information page is the only one built through newPage plus a separate builder; the
    // other three come from member functions that return a finished page.
    BoundPage* information = newPage("pageInformacje");
    buildInformationPage(information, workspace);
    addPage(information, "Informacje");
    addPage(optionsPage(), "Opcje");
    addPage(inputsOutputsPage(), "Wejścia / Wyjścia");
    addPage(monitoringPage(), "Monitorowanie");
    followKind();
}

// The binding's context is read on each call rather than once when the page is built, so the
// lambdas that call this see the dial set of the data currently loaded.
bool TFormVela::extendedDialSet() {
    return binding().context().dialSet == DialSet::Extended;
}

// Three vertical columns sit side by side: keypad and service options on the left, dialler, clock
// correction and service password in the middle, downloading and names on the right.
QWidget* TFormVela::optionsPage() {
    BoundPage* page = newPage("pageOpcje");
    PageSketch s(binding(), page);
    auto* columns = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (auto* column : {left, middle, right})
        columns->addLayout(column);

    QGroupBox* keypad = nullptr;
    QGridLayout* keypadLayout = s.box(t("Opcje manipulatora"), &keypad);
    // One running row counter stacks every control of the box in the grid, so inserting a control
    // shifts everything below it; the dialler box resets it at its own start.
    int row = 0;
    for (const char* name : {"iOpcje1.0", "iOpcje1.1", "iOpcje1.2", "iOpcje1.3", "iOpcje1.4", "iOpcje2.0", "iOpcje2.1",
                             "iOpcje2.2"})
        s.check(keypadLayout, row++, name);
    // The backlight choice spans all three grid columns. Its name matches the two-bit group at
    // bits 4..3 of iOpcje2, which the map gives three choices.
    keypadLayout->addWidget(s.radios("iOpcje2.4-3", t("Podświetlenie"), 3), row++, 0, 1, 3);
    // The spin ranges 0..255 are the same ranges the map declares for iCzasNaWy and iCzasAlMan.
    s.spin(keypadLayout, row++, t("Czas na wyjście:"), "iCzasNaWy", 0, 255, t("sek."));
    s.spin(keypadLayout, row++, t("Czas alarmu w manip.:"), "iCzasAlMan", 0, 255, t("sek."));
    left->addWidget(keypad);
    // Revisions move some of these bits; the names stay, so each box follows its setting.
    left->addWidget(s.checks(t("Opcje serwisowe"), {"iOpcje3.0", "iOpcje3.1", "iOpcje3.2", "iOpcje3.3", "iOpcje3.4",
                                                     "iOpcje4.0", "iOpcje4.4", "glosny_sabotaz", "wygas_czuwanie",
                                                     "iOpcje5.0", "iOpcje5.1", "iOpcje5.2", "opcje5.3"}));
    // The stretch pushes the boxes to the top of the column; the middle and right columns end the
    // same way.
    left->addStretch();

    QGroupBox* dialler = nullptr;
    QGridLayout* diallerLayout = s.box(t("Opcje dialera"), &dialler);
    row = 0;
    // The opcje5.n names are the unnamed byte after iOpcjeT1 that the map's group5 helper builds,
    // so these three boxes edit that byte, not iOpcjeT1.
    for (const char* name : {"iOpcjeT1.1", "iOpcjeT1.2", "opcje5.0", "opcje5.1", "opcje5.2"})
        s.check(diallerLayout, row++, name);
    // Both dialling choices go in one row spanning three columns; each is a single-bit choice of
    // iOpcjeT1, at bit 4 and bit 3.
    auto* choices = new QHBoxLayout;
    choices->addWidget(s.radios("iOpcjeT1.4-4", t("Wybieranie")));
    choices->addWidget(s.radios("iOpcjeT1.3-3", t("Wybieranie impulsowe")));
    diallerLayout->addLayout(choices, row++, 0, 1, 3);
    // The limit of 7 matches IleDzwonk, which the map keeps in the low three bits only (mask
    // 0x07).
    s.spin(diallerLayout, row++, t("Ilość dzwonków:"), "IleDzwonk", 0, 7);
    s.spin(diallerLayout, row++, t("Opóźnienie awarii tel.:"), "iMaxBrakTel", 0, 99);
    middle->addWidget(dialler);
    QGroupBox* clock = nullptr;
    s.clockCorrection(s.box(t("Korekta zegara"), &clock), "Kor_RTC");
    middle->addWidget(clock);
    // This adapts onCommandsChange to the form that password() takes, so each password editor can
    // register a rule that is re-run when commands change.
    const auto followCommands = [this](BoundPage* on, std::function<void()> rule) {
        onCommandsChange(on, std::move(rule));
    };
    QGroupBox* service = nullptr;
    // The service password is offered only while the workspace's current user is 1.
    auto* servicePassword = s.password(
        s.box(t("Hasło serwisowe"), &service), 0, t("Hasło serwisowe"), "HasloSerw",
        [this] { return workspace().currentUser == 1; }, followCommands);
    servicePassword->acceptOnly(QStringLiteral("0123456789"), 6);
    // For example, typing 1234 stores "x", and typing 123456 stores 123456. toStoredWhenDone
    // passes the typed text through unchanged.
    servicePassword->toStored = [](const QString& typed) { return typed.size() == 6 ? typed : QStringLiteral("x"); };
    servicePassword->toStoredWhenDone = [](const QString& typed) { return typed; };
    middle->addWidget(service);
    middle->addStretch();

    QGroupBox* download = nullptr;
    QGridLayout* downloadLayout = s.box(t("Downloading"), &download);
    s.dialNumber(downloadLayout, 0);
    s.phone(downloadLayout, 1, t("Nr telefonu do komputera:"), "NrKomp", [this] { return extendedDialSet(); });
    // A single test of the communication-passwords bit in the user's rights serves as both the
    // editor's rule and its enabledRule below.
    const auto communicationRight = [this] {
        return (workspace().userRights & users::right::kCommunicationPasswords) != 0;
    };
    // Rows 2 and 3 of the downloading grid follow the dial number at row 0 and the computer's
    // phone number at row 1.
    for (const auto& [caption, field, at] : {std::tuple{"Hasło komunikacji centrali:", "HasCent", 2},
                                             std::tuple{"Hasło komunikacji komp.:", "HasKomp", 3}}) {
        // Sixteen hex digits, stored only when all sixteen are there.
        auto* edit = s.password(downloadLayout, at, t(caption), field, communicationRight, followCommands);
        edit->enabledRule = communicationRight;
        // Sixteen hex digits fill the eight bytes the map gives HasCent and HasKomp, one nibble
        // per digit.
        edit->acceptOnly(QStringLiteral("0123456789ABCDEF"), 16, true);
        edit->setMinimumWidth(150);
    }
    right->addWidget(download);

    QGroupBox* names = nullptr;
    QGridLayout* namesLayout = s.box(t("Nazwy"), &names);
    const QString mask = QStringLiteral("cccccccccccccccc;1; ");
    QStringList inputs;
    // The input rows are labelled 1..5, but the lambda binds row 0 to OpisWe0. Input names are
    // numbered from zero, as in the map.
    for (int input = 1; input <= 5; ++input)
        inputs << QString::number(input);
    auto* inputNames = s.column("nazwyWejsc", t("Nazwa wejścia"), inputs,
                                [](int row) { return "OpisWe" + std::to_string(row); }, mask);
    inputNames->verticalHeader()->setToolTip(t("Nr"));
    namesLayout->addWidget(inputNames, 0, 0, Qt::AlignLeft);
    // User rows go through a different mapping. Rows 0..4 bind OpisUz1..OpisUz5, for example row 2
    // to OpisUz3, and row 5 binds OpisUzM, matching the map's 1-based user names.
    const QStringList users = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("M")};
    namesLayout->addWidget(s.column("nazwyUzytkownikow", t("Użytkownik"), users,
                                    [](int row) { return row < 5 ? "OpisUz" + std::to_string(row + 1)
                                                                 : std::string("OpisUzM"); },
                                    mask),
                           1, 0, Qt::AlignLeft);
    right->addWidget(names);
    right->addStretch();
    return page;
}

}  // namespace panlink
