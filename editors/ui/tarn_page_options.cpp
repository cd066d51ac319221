// The pages "Informacje" and "Opcje" of the Tarn editor.

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data_file_record.h"
#include "editors/info_notes.h"
#include "editors/tarn_map.h"
#include "editors/ui/edit_masks.h"
#include "editors/ui/information_page.h"
#include "editors/ui/tarn_editor.h"
#include "users/user_table.h"

namespace panlink {

namespace {


// Creates an empty group box owned by parent through Qt's parent chain; callers give it a layout
// afterwards.
QGroupBox* group(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    return box;
}

}  // namespace

// Both pages start from page(); the information page's contents come wholly from
// buildInformationPage with the editor's ws.
QWidget* TarnPageBuilder::informationPage() {
    BoundPage* result = page();
    buildInformationPage(result, ws);
    return result;
}

// Builds the options page as three vertical columns side by side; every bound control passes
// through result->bind before it is placed, and the groups are added to the left, middle and right
// columns in turn.
QWidget* TarnPageBuilder::optionsPage() {
    BoundPage* result = page();
    result->setObjectName(QStringLiteral("pageOpcje"));
    auto* columns = new QHBoxLayout(result);
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);

    // Global parameters, counters and timers.
    auto* globals = group(tr("Parametry globalne"), result);
    auto* globalsLayout = new QVBoxLayout(globals);
    // Four rows and one column: each row is one time field named by its row head, so the column
    // header is hidden.
    auto* times = result->bind(new BoundGrid(binding, 4, 1, globals));
    times->setObjectName(QStringLiteral("parametryGlobalne"));
    times->horizontalHeader()->hide();
    times->setHeads(
        {tr("Czas na wejście"), tr("Czas na wyjście"), tr("Czas alarmu"), tr("Opóźnienie awarii zas. AC")},
        {});
    // The field order matches the row heads above: row 0 is the entry time and row 3 the AC fault
    // delay.
    const char* timeFields[] = {"ee_gt_we", "ee_gt_wy", "ee_gt_al", "ac_trdel"};
    for (int row = 0; row < 4; ++row) {
        // The first three times are in seconds and the last in minutes, so row 1 gets the mask "90
        // sek.;1;_" and the suffix "sek.", while row 3 gets "90 min.;1;_" and "min.".
        const QString unit = row < 3 ? tr("sek.") : tr("min.");
        GridCell cell =
            GridCell::typed(timeFields[row], QStringLiteral("90 ") + unit + QStringLiteral(";1;_"));
        cell.suffix = unit;
        cell.toStored = maskedValue;
        times->setCell(row, 0, cell);
    }
    times->setColumnWidth(0, 90);
    times->fitToContents();
    globalsLayout->addWidget(times);

    globalsLayout->addWidget(new QLabel(tr("Liczniki wejść liczących"), globals));
    // Rows are the two settings and columns are counters 1 to 3; counter 2, for instance, lands in
    // column 1 with the fields "licz_ll2" and "twd_lc2".
    auto* counters = result->bind(new BoundGrid(binding, 2, 3, globals));
    counters->setObjectName(QStringLiteral("liczniki"));
    counters->setHeads({tr("Maksimum licznika"),
                        tr("Czas zliczania") + QStringLiteral(" (") + tr("sek.") + QLatin1Char(')')},
                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    for (int counter = 1; counter <= 3; ++counter) {
        const std::string n = std::to_string(counter);
        counters->setCell(0, counter - 1, GridCell::typed("licz_ll" + n, QStringLiteral("0")));
        counters->setCell(1, counter - 1, GridCell::typed("twd_lc" + n, QStringLiteral("990")));
    }
    for (int counter = 0; counter < 3; ++counter)
        counters->setColumnWidth(counter, 50);
    counters->fitToContents();
    globalsLayout->addWidget(counters);

    // One row per timer, with four columns: switch-on time, switch-off time, function and the P
    // flag.
    auto* timers = result->bind(new BoundGrid(binding, 4, 4, globals));
    timers->setObjectName(QStringLiteral("timery"));
    timers->setHeads({QStringLiteral("Timer 1"), QStringLiteral("Timer 2"), QStringLiteral("Timer 3"),
                      QStringLiteral("Timer 4")},
                     {tr("Zał."), tr("Wył."), tr("Funkcja"), QStringLiteral("P")});
    for (int timer = 0; timer < 4; ++timer) {
        // Timer entries are numbered from 0 ("timer_0.on"), while the function array is indexed
        // from 1, so timer 0 uses "tim_fun[1]".
        const std::string entry = "timer_" + std::to_string(timer);
        for (const auto& [column, part] : {std::pair{0, ".on"}, std::pair{1, ".off"}}) {
            GridCell time = GridCell::typed(entry + part, QStringLiteral("90:00;1;_"));
            time.toStored = withTwoHourDigits;
            timers->setCell(timer, column, time);
        }
        const std::string function = "tim_fun[" + std::to_string(timer + 1) + "]";
        // The function is typed as its one hex digit; C to F lie above the list and become 0.
        GridCell pick = GridCell::picked(function, QStringLiteral(">A"));
        pick.hexCode = true;
        timers->setCell(timer, 2, pick);
        // The P flags run backwards over the bits of option byte 4: timer 0 uses "ee_swtch4.3" and
        // timer 3 uses "ee_swtch4.0".
        timers->setCell(timer, 3, GridCell::toggled("ee_swtch4." + std::to_string(3 - timer)));
    }
    timers->setColumnWidth(0, 60);
    timers->setColumnWidth(1, 60);
    timers->setColumnWidth(2, 190);
    timers->setColumnWidth(3, 30);
    timers->fitToContents();
    globalsLayout->addWidget(timers);
    left->addWidget(globals);

    // Keypad addresses: read-only, one line per clock line.
    auto* addresses = group(tr("Adresy manipulatorów"), result);
    auto* addressesLayout = new QVBoxLayout(addresses);
    // Rows are clock lines and columns are partitions A to D; every cell reads the same field, and
    // only its text differs.
    auto* clk = result->bind(new BoundGrid(binding, 4, 4, addresses));
    clk->setObjectName(QStringLiteral("adresyManipulatorow"));
    clk->setHeads(
        {QStringLiteral("CLK 1"), QStringLiteral("CLK 2"), QStringLiteral("CLK 3"), QStringLiteral("CLK 4")},
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    for (int line = 0; line < 4; ++line) {
        for (int partition = 0; partition < 4; ++partition) {
            GridCell cell = GridCell::show("adr_man");
            cell.text = [this, line, partition] {
                // "CLK 1: A,B; CLK 2: -; ..." as the map words it.
                const QStringList lines = binding.text("adr_man").split(QStringLiteral("; "));
                const QString served = lines.value(line).section(QStringLiteral(": "), 1);
                if (served == QStringLiteral("-") || served.isEmpty())
                    return QStringLiteral("  -");
                return served.split(QLatin1Char(',')).contains(QString(QChar(QLatin1Char('A' + partition))))
                           ? QStringLiteral(" X")
                           : QString();
            };
            clk->setCell(line, partition, cell);
        }
    }
    for (int partition = 0; partition < 4; ++partition)
        clk->setColumnWidth(partition, 34);
    clk->fitToContents();
    addressesLayout->addWidget(clk);
    left->addWidget(addresses);
    left->addStretch();

    // Dialler.
    auto* dialler = group(tr("Opcje dialera"), result);
    auto* diallerLayout = new QGridLayout(dialler);
    diallerLayout->setVerticalSpacing(1);
    int row = 0;
    // Each check box takes a row spanning both columns; its caption is the translated label of the
    // resolved field, or the raw field name when this kind has no such field.
    for (const char* name : {"ee_swtch1.7", "ee_swtch1.6", "ee_swtch1.5", "ee_swtch2.7", "ee_swtch2.5",
                             "ee_swtch2.4", "ee_swtch2.3", "ee_swtch2.2", "ee_swtch2.0"}) {
        const ResolvedField* field = binding.find(name);
        const QString caption = field == nullptr ? QString::fromLatin1(name)
                                                 : QString::fromStdString(ws.tr(field->descriptor->label));
        diallerLayout->addWidget(result->bind(new BoundCheckBox(binding, name, caption, dialler)), row++, 0,
                                 1, 2);
    }
    // The dialling kind and the pulse ratio share one grid row, so row advances only after the
    // second of the pair is placed.
    auto* dialling = result->bind(new BoundRadioGroup(
        binding, "ee_swtch2.6-6", tr("Wybieranie"),
        {{tr("Impulsowe"), QStringLiteral("0")}, {tr("Tonowe"), QStringLiteral("1")}}, dialler));
    diallerLayout->addWidget(dialling, row, 0);
    auto* pulse = result->bind(new BoundRadioGroup(
        binding, "ee_swtch4.5-5", tr("Wybieranie impulsowe"),
        {{QStringLiteral("1/2"), QStringLiteral("0")}, {QStringLiteral("1/1,5"), QStringLiteral("1")}},
        dialler));
    diallerLayout->addWidget(pulse, row++, 1);
    diallerLayout->addWidget(new QLabel(tr("Ilość dzwonków:"), dialler), row, 0);
    // The ring count is limited to 0 to 7 and the phone fault delay to 0 to 99.
    diallerLayout->addWidget(result->bind(new BoundSpinBox(binding, "ee_ilrng", 0, 7, dialler)), row++, 1);
    diallerLayout->addWidget(new QLabel(tr("Opóźnienie awarii tel.:"), dialler), row, 0);
    diallerLayout->addWidget(result->bind(new BoundSpinBox(binding, "tawl_min", 0, 99, dialler)), row++, 1);
    middle->addWidget(dialler);

    // Printer.
    auto* printer = group(tr("Opcje drukowania"), result);
    auto* printerLayout = new QGridLayout(printer);
    printerLayout->addWidget(
        result->bind(new BoundCheckBox(binding, "ee_swtch1.4", tr("Drukowanie bieżące"), printer)), 0, 0);
    printerLayout->addWidget(result->bind(new BoundCheckBox(binding, "ee_swtch1.3", tr("Auto-LF"), printer)),
                             1, 0);
    printerLayout->addWidget(result->bind(new BoundRadioGroup(binding, "ee_swtch1.2-2", tr("Transmisja"),
                                                              {{QStringLiteral("1200"), QStringLiteral("0")},
                                                               {QStringLiteral("2400"), QStringLiteral("1")}},
                                                              printer)),
                             0, 1, 2, 1);
    const bool german = ws.edition.code == "GE";
    // Parity choices are taken from the field itself; only a German edition with exactly three
    // choices has the second and third recaptioned, and any other count keeps the map's wording.
    auto parityItems = BoundRadioGroup::choicesOf(binding, "ee_swtch1.1-0");
    if (german && parityItems.size() == 3) {
        parityItems[1].caption = QStringLiteral("ungerade");
        parityItems[2].caption = QStringLiteral("gerade");
    }
    auto* parity =
        result->bind(new BoundRadioGroup(binding, "ee_swtch1.1-0", tr("Parzystość"), parityItems, printer));
    printerLayout->addWidget(parity, 0, 2, 2, 1);
    middle->addWidget(printer);

    // OUT5/6 transmission: one choice over three bits of two option bytes.
    auto* out56 =
        result->bind(new BoundRadioGroup(binding, "transmisja_out56", tr("Transmisja na OUT5/6"),
                                         BoundRadioGroup::choicesOf(binding, "transmisja_out56"), result, 2));
    out56->setObjectName(QStringLiteral("transmisjaOut56"));
    // The kinds before 3 lack the format bits, so their items differ.
    onKindChange([this, out56] { out56->setItems(BoundRadioGroup::choicesOf(binding, "transmisja_out56")); });
    middle->addWidget(out56);

    // Clock correction.
    auto* clock = group(tr("Korekta zegara"), result);
    auto* clockLayout = new QHBoxLayout(clock);
    // The correction spans -19 to 19 seconds per day.
    auto* correction = result->bind(new BoundSpinBox(binding, "kor_RTC", -19, 19, clock));
    correction->setObjectName(QStringLiteral("korektaZegara"));
    clockLayout->addWidget(correction);
    clockLayout->addWidget(new QLabel(tr("sek./24h"), clock));
    // Beside the spin box, a read-only line shows the raw bytes of kor_RTC from the work image; it
    // is rewritten on every refill and left empty when the field does not resolve.
    auto* raw = new QLineEdit(clock);
    raw->setReadOnly(true);
    raw->setMaximumWidth(40);
    result->onRefill([this, raw] {
        const ResolvedField* field = binding.find("kor_RTC");
        raw->setText(field == nullptr ? QString()
                                      : QString::fromStdString(fieldBytesText(
                                            *field, ws.workImage.span(0, kImageSize), binding.context())));
    });
    clockLayout->addWidget(raw);
    clockLayout->addStretch();
    middle->addWidget(clock);
    middle->addStretch();

    // Downloading and the passwords.
    auto* download = group(tr("Downloading"), result);
    auto* downloadLayout = new QGridLayout(download);
    downloadLayout->addWidget(new QLabel(tr("Nr telefonu do centrali:"), download), 0, 0);
    // This number is not a bound field: it lives in ws.dialNumber and is written straight from the
    // edit.
    auto* dial = new QLineEdit(download);
    dial->setObjectName(QStringLiteral("nrTelefonuDoCentrali"));
    dial->setMaxLength(16);
    // Accepts digits, commas and the letters D, E, F and W in either case, up to 16 characters.
    dial->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,DdEeFfWw]*")), dial));
    // Typing "12w" is shown and kept as "12W", with the cursor still after the third character;
    // setText does not emit textEdited, so the handler does not run again.
    QObject::connect(dial, &QLineEdit::textEdited, dial, [this, dial](const QString& typed) {
        const QString upper = typed.toUpper();
        if (upper != typed) {
            const int cursor = dial->cursorPosition();
            dial->setText(upper);
            dial->setCursorPosition(cursor);
        }
        ws.dialNumber = upper.toStdString();
    });
    // A refill while the engineer is typing would overwrite the text and move the cursor, so the
    // number is reloaded only when the edit has no focus.
    result->onRefill([this, dial] {
        if (!dial->hasFocus())
            dial->setText(QString::fromStdString(ws.dialNumber));
    });
    downloadLayout->addWidget(dial, 0, 1);
    downloadLayout->addWidget(new QLabel(tr("Nr telefonu do komputera:"), download), 1, 0);
    auto* computerPhone = result->bind(new BoundLineEdit(binding, "tel_dwnl", download));
    computerPhone->setObjectName(QStringLiteral("tel_dwnl"));
    // The computer's number is limited by acceptOnly to the characters "0123456789BCDEF*#abcd" and
    // to 16 places.
    computerPhone->acceptOnly(QStringLiteral("0123456789BCDEF*#abcd"), 16);
    downloadLayout->addWidget(computerPhone, 1, 1);

    // Adds a caption, a secret bound edit and a hold-to-show button on row at; it captures
    // downloadLayout by reference, so whichever layout that variable holds at the moment of the
    // call receives the row.
    const auto passwordRow = [&](const char* caption, const std::string& field, int at,
                                 std::function<bool()> mayReveal, std::function<bool()> enabled) {
        downloadLayout->addWidget(new QLabel(tr(caption), download), at, 0);
        auto* edit = result->bind(new BoundLineEdit(binding, field, download));
        edit->setObjectName(QString::fromStdString(field));
        edit->setSecret(true);
        edit->mayReveal = mayReveal;
        edit->enabledRule = enabled;
        auto* eye = new QToolButton(download);
        eye->setObjectName(QString::fromStdString(field) + QStringLiteral("_eye"));
        eye->setText(QStringLiteral("◉"));
        eye->setToolTip(tr("Pokaż hasło"));
        // The password shows only while the button is held down, and the button's enabled state
        // follows mayReveal each time the commands change.
        QObject::connect(eye, &QToolButton::pressed, edit, [edit] { edit->reveal(true); });
        QObject::connect(eye, &QToolButton::released, edit, [edit] { edit->reveal(false); });
        onCommandsChange(result, [eye, mayReveal] { eye->setEnabled(mayReveal()); });
        downloadLayout->addWidget(edit, at, 1);
        downloadLayout->addWidget(eye, at, 2);
        return edit;
    };
    // Both communication passwords may be revealed and edited only when the user's rights include
    // kCommunicationPasswords.
    const auto communicationRight = [this] {
        return (ws.userRights & users::right::kCommunicationPasswords) != 0;
    };
    for (const auto& [caption, field, at] : {std::tuple{"Hasło komunikacji centrali:", "has_cent", 2},
                                             std::tuple{"Hasło komunikacji komp.:", "has_komp", 3}}) {
        auto* edit = passwordRow(caption, std::string(field), at, communicationRight, communicationRight);
        // Each communication password takes up to six hex digits.
        edit->acceptOnly(QStringLiteral("0123456789ABCDEF"), 6, true);
    }
    right->addWidget(download);

    auto* service = group(tr("Hasło serwisowe"), result);
    auto* serviceLayout = new QGridLayout(service);
    // Redirecting the captured variable sends the service row into the service group; its widgets
    // are created under download, but adding them to this layout reparents them to service.
    downloadLayout = serviceLayout;
    auto* servicePassword = passwordRow(
        "Hasło serwisowe", "haslo_serw", 0, [this] { return ws.currentUser == 1; }, nullptr);
    servicePassword->acceptOnly(QStringLiteral("0123456789"), 6);
    // Six digits are stored as they are typed; a shorter password (the factory's four) is filled with "A" to
    // six places when the engineer leaves the field, so that typing never stores "1AAAAA" on the way.
    servicePassword->toStored = [](const QString& typed) {
        // Typing "1234" stores "x" at each keystroke, while "123456" is stored as typed; when the
        // field is left, toStoredWhenDone passes the text on unchanged.
        return typed.size() == 6 ? typed : QStringLiteral("x");
    };
    servicePassword->toStoredWhenDone = [](const QString& typed) { return typed; };
    right->addWidget(service);

    // Option groups 3, 4 and 5.
    auto* options = group(tr("Opcje"), result);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->setSpacing(1);
    // Bits 4.5 and 4.3 to 4.0 are absent here because the pulse ratio and the timer P flags above
    // already show them.
    std::vector<std::string> names = {"ee_swtch3.7", "ee_swtch3.6", "ee_swtch3.5",
                                      "ee_swtch3.4", "ee_swtch3.3", "ee_swtch3.2",
                                      "ee_swtch4.7", "ee_swtch4.6", "ee_swtch4.4"};
    // Bit 0 of group 5, "Monitorowanie radiowe", belongs to the monitoring page's radio group.
    for (int bit = 7; bit >= 1; --bit)
        names.push_back("opcje5." + std::to_string(bit));
    for (const std::string& name : names) {
        // Captions come from every table, so a box shows its label even in a kind that lacks its field.
        QString caption = QString::fromStdString(name);
        // When several descriptors share the name, the last one's label wins; when none matches,
        // the raw name stays as the caption.
        for (const auto* table : {&tarnOptionFields()}) {
            for (const auto& descriptor : *table) {
                if (descriptor.name == name)
                    caption = QString::fromStdString(ws.tr(descriptor.label));
            }
        }
        auto* box = result->bind(new BoundCheckBox(binding, name, caption, options));
        box->setObjectName(QString::fromStdString(name));
        optionsLayout->addWidget(box);
    }
    right->addWidget(options);
    right->addStretch();
    return result;
}

}  // namespace panlink
