// The pages "Monitoring" (stations, event codes, Telim) and "Powiadamianie" of the Tarn editor.

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/time_codec.h"
#include "editors/tarn_map.h"
#include "editors/ui/edit_masks.h"
#include "editors/ui/page_sketch.h"
#include "editors/ui/pager_window.h"
#include "editors/ui/tarn_editor.h"

namespace panlink {

namespace {

// Builds two pages of the Tarn editor. The monitoring page is a tab widget of five bound
// sub-pages: stations and options, input event codes, partition event codes, system event codes,
// and Telim messages, the last one shown only when the binding has its fields. The notification
// page holds the telephone table, the dialling settings and the pager message group. Each widget
// or grid cell is bound to a named field of the shared binding. Many cells carry lambdas for their
// text, mask or enabling, and refill callbacks reread the binding, so masks, enabling, labels and
// hidden rows follow the current kind, the code display and option values.
constexpr const char* kInputCodeRows[] = {"_alarm_lin",  "_tamp_lin",   "_trbl_lin", "_viol_lin", "_rest_lin",
                                          "_tmplin_res", "_trblin_res", "blok_lin",  "odblok_lin"};
// The sixteen system codes of the first system grid; rows 0 to 7 take their station report flags
// from zd_sys1_s1 and zd_sys1_s2, and rows 8 to 15 from zd_sys2_s1 and zd_sys2_s2.
constexpr const char* kSystemCodes[] = {"_ac_trbl",  "_ac_rest",   "_batt_trbl",  "_batt_rest",
                                        "_ovl_out1", "_ovl_o1res", "_ovl_out2",   "_ovl_o2res",
                                        "_ovl_aux",  "_ovl_axres", "_prnt_err",   "_prnt_res",
                                        "_progs_on", "_progs_off", "_dwnl_start", "_dwnl_end"};
// The ten further system codes get a code column and an address column, but no station report
// flags.
constexpr const char* kFurtherSystemCodes[] = {"_ovl_out4", "_ovl_o4res", "_tlm_trbl", "_ovr_stm",
                                               "_rtc_err",  "_ram_err",   "_restart",  "_test_tlm",
                                               "_ovl_out7", "_ovl_o7res"};

// Builds an indexed field name: at("blok_lin", 3) gives "blok_lin[3]".
std::string at(const std::string& name, int index) {
    return name + "[" + std::to_string(index) + "]";
}

// Returns only the part of the field's label that binding.shownPart picks out, or an empty string
// when binding.find returns null.
QString partOf(FieldBinding& binding, const std::string& name) {
    const ResolvedField* field = binding.find(name);
    return field == nullptr ? QString() : binding.shownPart(field->descriptor->label);
}

// Returns the whole translated label, or an empty string when the field is not found.
QString labelOf(FieldBinding& binding, Workspace& ws, const std::string& name) {
    const ResolvedField* field = binding.find(name);
    return field == nullptr ? QString() : QString::fromStdString(ws.tr(field->descriptor->label));
}

}  // namespace

QWidget* TarnPageBuilder::monitoringPage() {
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("pageMonitoring"));
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    auto* sub = new QTabWidget(holder);
    sub->setObjectName(QStringLiteral("monitoringSubPages"));
    holderLayout->addWidget(sub);

    // The code cells follow the display that a Telim station switches on.
    const auto codeMask = [this] {
        return binding.context().codeDisplay == CodeDisplay::Extended ? QStringLiteral(">A-A;1")
                                                                      : QStringLiteral(">Aa;; ");
    };
    // Every code cell gets this mask function and upper-case input; the mask passed to typed is
    // left empty.
    const auto codeCell = [codeMask](std::string field) {
        GridCell cell = GridCell::typed(std::move(field), {});
        cell.maskFor = codeMask;
        cell.upperCase = true;
        return cell;
    };
    // The station report flags are usable only while opcje_mon.1-0 holds 3; any other value
    // disables them.
    const auto bothStations = [this] { return binding.value("opcje_mon.1-0") == 3; };

    // "Stacje i opcje".
    BoundPage* stations = page();
    stations->setObjectName(QStringLiteral("pageStacje"));
    auto* stationsLayout = new QGridLayout(stations);
    // Station 1 binds nr_tel_s1 and format_s1, station 2 nr_tel_s2 and format_s2; the phone field
    // takes only the listed digits and letters, up to 16 characters.
    for (int s = 1; s <= 2; ++s) {
        const std::string n = std::to_string(s);
        auto* box = new QGroupBox(tr("Stacja") + QStringLiteral(" ") + QString::fromStdString(n), stations);
        auto* boxLayout = new QGridLayout(box);
        boxLayout->addWidget(new QLabel(tr("Numer telefonu:"), box), 0, 0);
        auto* phone = stations->bind(new BoundLineEdit(binding, "nr_tel_s" + n, box));
        phone->setObjectName(QString::fromStdString("nr_tel_s" + n));
        phone->acceptOnly(QStringLiteral("0123456789BCDEF*#abcd"), 16);
        boxLayout->addWidget(phone, 0, 1);
        boxLayout->addWidget(new QLabel(tr("Format transmisji:"), box), 1, 0);
        auto* format = stations->bind(new BoundComboBox(binding, "format_s" + n, box));
        format->setObjectName(QString::fromStdString("format_s" + n));
        format->setMinimumWidth(300);
        phone->setMinimumWidth(300);
        boxLayout->addWidget(format, 1, 1);
        stationsLayout->addWidget(box, s - 1, 0);
    }
    auto* use =
        stations->bind(new BoundRadioGroup(binding, "opcje_mon.1-0", tr("Stacje"),
                                           BoundRadioGroup::choicesOf(binding, "opcje_mon.1-0"), stations));
    use->setObjectName(QStringLiteral("stacje"));
    stationsLayout->addWidget(use, 2, 0);
    auto* flags = new QGroupBox(stations);
    auto* flagsLayout = new QVBoxLayout(flags);
    flagsLayout->setSpacing(1);
    // The labels come from the field descriptors, so a field that binding.find cannot resolve gets
    // an empty label.
    for (const char* name : {"opcje_mon.2", "opcje_mon.3", "opcje_mon.4", "opcje_mon.5", "opcje_mon.6",
                             "opcje_mon.7", "ee_swtch3.2"}) {
        auto* box = stations->bind(new BoundCheckBox(binding, name, labelOf(binding, ws, name), flags));
        box->setObjectName(QString::fromLatin1(name));
        flagsLayout->addWidget(box);
    }
    stationsLayout->addWidget(flags, 3, 0);

    // Six rows for two stations: row 0 binds id_sN_lin, rows 1 to 4 bind id_sN_str0 to id_sN_str3
    // under the heads A to D, and row 5 binds id_sN_syst. For example, station 2, row 3 binds
    // id_s2_str2 in column 1.
    auto* ids = stations->bind(new BoundGrid(binding, 6, 2, stations));
    ids->setObjectName(QStringLiteral("identyfikatory"));
    ids->setHeads({tr("Wejść"), QStringLiteral(" A"), QStringLiteral(" B"), QStringLiteral(" C"),
                   QStringLiteral(" D"), tr("System")},
                  {tr("Stacja 1"), tr("Stacja 2")});
    for (int s = 1; s <= 2; ++s) {
        const std::string prefix = "id_s" + std::to_string(s) + "_";
        const std::string rows[] = {prefix + "lin",  prefix + "str0", prefix + "str1",
                                    prefix + "str2", prefix + "str3", prefix + "syst"};
        for (int row = 0; row < 6; ++row) {
            GridCell cell = GridCell::typed(rows[row], QStringLiteral("CCCC;0;_"));
            cell.upperCase = true;
            ids->setCell(row, s - 1, cell);
        }
    }
    ids->setColumnWidth(0, 70);
    ids->setColumnWidth(1, 70);
    ids->fitToContents();
    auto* idsBox = new QGroupBox(tr("Ident. zdarzeń"), stations);
    auto* idsLayout = new QVBoxLayout(idsBox);
    idsLayout->addWidget(ids);
    stationsLayout->addWidget(idsBox, 0, 1, 2, 1);

    auto* prefixes = new QGroupBox(tr("Telim Prefix"), stations);
    prefixes->setObjectName(QStringLiteral("telimPrefix"));
    prefixes->setToolTip(tr("Prefiksy dla formatu Telim"));
    auto* prefixesLayout = new QGridLayout(prefixes);
    // Each prefix takes at most two hexadecimal characters.
    for (int s = 1; s <= 2; ++s) {
        prefixesLayout->addWidget(new QLabel(tr("Stacja %1:").arg(s), prefixes), s - 1, 0);
        auto* prefix = stations->bind(new BoundLineEdit(binding, "prefiks_s" + std::to_string(s), prefixes));
        prefix->setObjectName(QStringLiteral("prefiks_s%1").arg(s));
        prefix->acceptOnly(QStringLiteral("0123456789ABCDEF"), 2, true);
        prefixesLayout->addWidget(prefix, s - 1, 1);
    }
    stationsLayout->addWidget(prefixes, 2, 1);
    auto* radio = new QGroupBox(tr("Monitorowanie radiowe przez systemowe radio VISONIC"), stations);
    radio->setObjectName(QStringLiteral("monitorowanieRadiowe"));
    auto* radioLayout = new QGridLayout(radio);
    radioLayout->addWidget(
        stations->bind(new BoundCheckBox(binding, "opcje5.0", tr("Monitorowanie radiowe"), radio)), 0, 0, 1,
        2);
    radioLayout->addWidget(new QLabel(tr("Adres radia:"), radio), 1, 0);
    radioLayout->addWidget(stations->bind(new BoundSpinBox(binding, "adr_radio", 0, 7, radio)), 1, 1);
    radioLayout->addWidget(new QLabel(tr("Test co:"), radio), 2, 0);
    auto* radioTest = stations->bind(new BoundLineEdit(binding, "test_radio", radio));
    radioTest->setObjectName(QStringLiteral("test_radio"));
    // The unit words are literal characters of the mask, so the Czech edition needs its own mask.
    radioTest->setInputMask(qtInputMask(ws.edition.code == "CZ" ? QStringLiteral("!99 hod. 99 min.;0;_")
                                                                : QStringLiteral("!99 godz. 99 min.;0;_")));
    bindPeriodWords(radioTest, ws, false);
    radioLayout->addWidget(radioTest, 2, 1);
    stationsLayout->addWidget(radio, 3, 1);
    // The Telim prefixes and radio monitoring exist from kind 6.
    stations->onRefill([this, prefixes, radio] {
        // Each group's enabling tests one field: prefiks_s1 enables both prefixes and adr_radio
        // enables the whole radio box.
        prefixes->setEnabled(binding.exists("prefiks_s1"));
        radio->setEnabled(binding.exists("adr_radio"));
    });
    auto* import = new QPushButton(tr("Wczytaj dane monitorowania"), stations);
    import->setObjectName(QStringLiteral("wczytajDaneMonitorowania"));
    // The page only forwards the click; the import itself is done by the editor form.
    QObject::connect(import, &QPushButton::clicked, stations, [this] { form.importMonitoringData(); });
    stationsLayout->addWidget(import, 4, 0, 1, 2, Qt::AlignLeft);
    stationsLayout->setRowStretch(5, 1);
    stationsLayout->setColumnStretch(2, 1);
    sub->addTab(stations, tr("Stacje i opcje"));

    // "Kody  - wejścia".
    BoundPage* inputCodes = page();
    inputCodes->setObjectName(QStringLiteral("pageKodyWejscia"));
    auto* inputLayout = new QVBoxLayout(inputCodes);
    // Nine event rows by eighteen columns: columns 0 to 15 are inputs 1 to 16, and columns 16 and
    // 17 are the report flags for stations 1 and 2.
    auto* inputGrid = inputCodes->bind(new BoundGrid(binding, 9, 18, inputCodes));
    inputGrid->setObjectName(QStringLiteral("kodyWejsc"));
    QStringList inputHeads;
    for (int input = 1; input <= 16; ++input)
        inputHeads << QString::number(input);
    inputHeads << QStringLiteral("S1") << QStringLiteral("S2");
    QStringList inputRows;
    for (int row = 0; row < 9; ++row) {
        const std::string base = kInputCodeRows[row];
        // For example, row 0, input 5 binds _alarm_lin[5] into column 4.
        for (int input = 1; input <= 16; ++input)
            inputGrid->setCell(row, input - 1, codeCell(at(base, input)));
        // The two line block rows share one reporting bit.
        const int member = row < 7 ? row + 1 : 8;
        // Example: row 6 toggles member 7 of zd_we_s1 and zd_we_s2, while rows 7 and 8 both toggle
        // member 8.
        inputGrid->setCell(row, 16, GridCell::toggled("zd_we_s1", member));
        inputGrid->setCell(row, 17, GridCell::toggled("zd_we_s2", member));
        // The row head is the translated label of the row's input 1 field, and stays empty when
        // that field is not found.
        const ResolvedField* field = binding.find(at(base, 1));
        QString label;
        if (field != nullptr)
            label = QString::fromStdString(ws.tr(field->descriptor->label));
        inputRows << label;
    }
    inputGrid->setHeads(inputRows, inputHeads);
    // Rows 8 and 9 exist from kind 6; their labels come from the table of any kind.
    inputCodes->onRefill([this, inputGrid] {
        // Rows 7 and 8 are hidden whenever their input 1 field does not exist; the two heads are
        // then replaced with fixed translated captions on every refill.
        for (int row = 7; row < 9; ++row)
            inputGrid->setRowHidden(row, !binding.exists(at(kInputCodeRows[row], 1)));
        inputGrid->setVerticalHeaderItem(7, new QTableWidgetItem(tr("Zablokowanie linii")));
        inputGrid->setVerticalHeaderItem(8, new QTableWidgetItem(tr("Odblokowanie linii")));
    });
    for (int column = 0; column < 18; ++column)
        inputGrid->setColumnWidth(column, 40);
    inputLayout->addWidget(inputGrid);
    inputLayout->addStretch();
    sub->addTab(inputCodes, tr("Kody  - wejścia"));

    // "Kody - strefy".
    BoundPage* partitionCodes = page();
    partitionCodes->setObjectName(QStringLiteral("pageKodyStrefy"));
    auto* partitionLayout = new QVBoxLayout(partitionCodes);
    // Eighteen rows and three columns per partition: partition p uses column 3p for its code and
    // columns 3p+1 and 3p+2 for stations 1 and 2. Partition C's code is therefore in column 6 and
    // its S2 flag in column 8.
    auto* partitionGrid = partitionCodes->bind(new BoundGrid(binding, 18, 12, partitionCodes));
    partitionGrid->setObjectName(QStringLiteral("kodyStref"));
    QStringList partitionHeads;
    QStringList partitionRows;
    for (int p = 0; p < 4; ++p) {
        const QString letter = QString(QChar(QLatin1Char('A' + p)));
        partitionHeads << tr("Strefa") + QLatin1Char(' ') + letter + QLatin1Char(' ') + tr("KOD")
                       << QStringLiteral("S1") << QStringLiteral("S2");
        const std::string codes = "_zd_str" + std::to_string(p);
        for (int event = 1; event <= 16; ++event) {
            GridCell code = codeCell(at(codes, event));
            if (event <= 8) {
                // A one-digit code gets the user number appended when the option says so.
                const std::string name = at(codes, event);
                // The text is read from the field when it is shown: with member 0 of opcje_mon.4
                // set, a code " 3" trims to one character and is shown as " 3+". Longer codes and
                // all of events 9 to 16 show the field text unchanged.
                code.text = [this, name] {
                    const QString shown = binding.text(name);
                    if (shown.trimmed().size() == 1 && binding.member("opcje_mon.4", 0))
                        return shown + QLatin1Char('+');
                    return shown;
                };
            }
            partitionGrid->setCell(event - 1, 3 * p, code);
            for (int s = 1; s <= 2; ++s) {
                // Flag names combine partition and station, for example zd_str1_s2 for partition B
                // on station 2, and the member is the event number.
                GridCell report =
                    GridCell::toggled("zd_str" + std::to_string(p) + "_s" + std::to_string(s), event);
                report.enabled = bothStations;
                // From kind 5 the row's code bytes hold option byte 5 and the test period, so the event is
                // not reported either.
                if (event == 6) {
                    // Event 6 needs both stations and a kind below 5, so from kind 5 on it stays
                    // disabled.
                    report.enabled = [this, bothStations] { return bothStations() && binding.kind() < 5; };
                }
                partitionGrid->setCell(event - 1, 3 * p + s, report);
            }
        }
        // Rows 16 and 17 hold only a code cell per partition, keyed by letter, such as
        // _wewy_us[A]; their flag columns are left unset.
        partitionGrid->setCell(16, 3 * p, codeCell("_wewy_us[" + letter.toStdString() + "]"));
        partitionGrid->setCell(17, 3 * p, codeCell("_tm_kktr[" + letter.toStdString() + "]"));
    }
    // The event's part of the caption ("Strefa A: Załączenie czuwania").
    for (int event = 1; event <= 16; ++event)
        partitionRows << partOf(binding, at("_zd_str0", event));
    partitionRows[5] = tr("Wył. czuwania i alarmu");
    partitionRows << tr("Wejście/Wyjście (Obchód)") << tr("Brak obchodu wartownika");
    partitionGrid->setHeads(partitionRows, partitionHeads);
    for (int column = 0; column < 12; ++column)
        partitionGrid->setColumnWidth(column, column % 3 == 0 ? 90 : 30);
    partitionLayout->addWidget(partitionGrid);
    sub->addTab(partitionCodes, tr("Kody - strefy"));

    // "Kody - system".
    BoundPage* systemCodes = page();
    systemCodes->setObjectName(QStringLiteral("pageKodySystem"));
    auto* systemLayout = new QGridLayout(systemCodes);
    auto* systemGrid = systemCodes->bind(new BoundGrid(binding, 16, 4, systemCodes));
    systemGrid->setObjectName(QStringLiteral("kodySystemu"));
    auto* furtherGrid = systemCodes->bind(new BoundGrid(binding, 10, 2, systemCodes));
    furtherGrid->setObjectName(QStringLiteral("kodySystemuDalsze"));
    // The address column shows the field's offset as a decimal number, or nothing when the field
    // is not found.
    const auto addressCell = [this](std::string name) {
        GridCell cell;
        cell.text = [this, name] {
            const ResolvedField* field = binding.find(name);
            return field == nullptr ? QString() : QString::number(field->offset);
        };
        return cell;
    };
    QStringList systemRows;
    for (int row = 0; row < 16; ++row) {
        const std::string name = kSystemCodes[row];
        systemGrid->setCell(row, 0, codeCell(name));
        for (int s = 1; s <= 2; ++s) {
            // The member is row+1 in both halves, so rows 0 to 7 toggle members 1 to 8 of
            // zd_sys1_sN and rows 8 to 15 toggle members 9 to 16 of zd_sys2_sN.
            const std::string set = std::string(row < 8 ? "zd_sys1_s" : "zd_sys2_s") + std::to_string(s);
            GridCell report = GridCell::toggled(set, row + 1);
            report.enabled = bothStations;
            systemGrid->setCell(row, s, report);
        }
        systemGrid->setCell(row, 3, addressCell(name));
        systemRows << labelOf(binding, ws, name);
    }
    systemGrid->setHeads(systemRows, {tr("KOD"), QStringLiteral("S1"), QStringLiteral("S2"), QString()});
    QStringList furtherRows;
    for (int row = 0; row < 10; ++row) {
        const std::string name = kFurtherSystemCodes[row];
        furtherGrid->setCell(row, 0, codeCell(name));
        furtherGrid->setCell(row, 1, addressCell(name));
        furtherRows << labelOf(binding, ws, name);
    }
    furtherGrid->setHeads(furtherRows, {tr("KOD"), QString()});
    systemGrid->setColumnWidth(1, 30);
    systemGrid->setColumnWidth(2, 30);
    // columnCount() - 1 is column 3 in systemGrid and column 1 in furtherGrid, the address column
    // of each, so code and address columns both get 50.
    for (BoundGrid* grid : {systemGrid, furtherGrid}) {
        grid->setColumnWidth(0, 50);
        grid->setColumnWidth(grid->columnCount() - 1, 50);
        grid->fitToContents();
    }
    systemLayout->addWidget(new QLabel(tr("Kody zdarzeń"), systemCodes), 0, 0);
    systemLayout->addWidget(systemGrid, 1, 0, 3, 1);
    systemLayout->addWidget(new QLabel(tr("Kody zdarzeń"), systemCodes), 0, 1);
    systemLayout->addWidget(furtherGrid, 1, 1);
    auto* test = new QGroupBox(tr("Transmisja testowa"), systemCodes);
    auto* testLayout = new QGridLayout(test);
    testLayout->addWidget(new QLabel(tr("o godzinie:"), test), 0, 0);
    auto* testTime = systemCodes->bind(new BoundLineEdit(binding, "czas_tlm", test));
    testTime->setObjectName(QStringLiteral("czas_tlm"));
    testTime->setInputMask(qtInputMask(QStringLiteral("!99:99;1;_")));
    // Entered times pass through withTwoHourDigits before they are stored.
    testTime->toStored = withTwoHourDigits;
    testLayout->addWidget(testTime, 0, 1);
    testLayout->addWidget(new QLabel(tr("co:"), test), 1, 0);
    auto* period = systemCodes->bind(new BoundLineEdit(binding, "okres_tlm", test));
    period->setObjectName(QStringLiteral("okres_tlm"));
    // The mask is assembled from the translated unit words; for the Czech edition it is replaced
    // with fixed words.
    QString periodMask = QStringLiteral("!99 ") + tr("dni") + QStringLiteral(" 99 ") + tr("godz.") +
                         QStringLiteral(" 99 ") + tr("min.") + QStringLiteral(";0;_");
    if (ws.edition.code == "CZ")
        periodMask = QStringLiteral("!99 dny 99 hod. 99 min.;0;_");
    period->setInputMask(qtInputMask(periodMask));
    bindPeriodWords(period, ws, true);
    testLayout->addWidget(period, 1, 1);
    systemLayout->addWidget(test, 2, 1);
    auto* ac = new QHBoxLayout;
    ac->addWidget(new QLabel(tr("Opóźnienie zgłoszenia awarii zasilania AC:"), systemCodes));
    ac->addWidget(systemCodes->bind(new BoundSpinBox(binding, "ac_trdel", 0, 99, systemCodes)));
    ac->addWidget(new QLabel(tr("min."), systemCodes));
    ac->addStretch();
    systemLayout->addLayout(ac, 3, 1);
    systemLayout->setRowStretch(4, 1);
    systemLayout->setColumnStretch(2, 1);
    sub->addTab(systemCodes, tr("Kody - system"));

    // "Telim", kind 6 and later.
    BoundPage* telim = page();
    telim->setObjectName(QStringLiteral("pageTelim"));
    auto* telimLayout = new QGridLayout(telim);
    telimLayout->addWidget(new QLabel(QStringLiteral("TELIM Meldungen"), telim), 0, 0, 1, 4);
    telimLayout->addWidget(new QLabel(QStringLiteral("Meldungen mit \"+\""), telim), 1, 0, 1, 2);
    telimLayout->addWidget(new QLabel(QStringLiteral("Meldungen mit \"-\""), telim), 1, 2, 1, 2);
    const QString slotNames = QStringLiteral("0123456789ABCDEF");
    for (int slot = 0; slot < 16; ++slot) {
        // Slot names run from 0 to F, so slot 10 binds telim[A].
        const std::string name = std::string("telim[") + static_cast<char>(slotNames[slot].toLatin1()) + "]";
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(slotNames.mid(slot, 1), telim));
        auto* message = new QComboBox(telim);
        message->setObjectName(QString::fromStdString(name));
        for (const auto& text : telimMessages())
            message->addItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        auto* code = telim->bind(new BoundLineEdit(binding, name, telim));
        code->setObjectName(QString::fromStdString(name) + QStringLiteral("_kod"));
        code->acceptOnly(QStringLiteral("0123456789ABCDEF"), 2, true);
        code->setMaximumWidth(40);
        // The slot shows its message, or its code when no message has it; the field shows the code.
        code->fromStored = [](const QString& shown) { return shown.size() > 2 ? shown.right(2) : shown; };
        // Picking a message stores the message's item text in the field.
        QObject::connect(message, &QComboBox::activated, telim,
                         [this, name, message](int index) { binding.store(name, message->itemText(index)); });
        // findText returns -1 when the stored text matches no message, which clears the combo's
        // selection. paintChanged marks the combo according to binding.changed for the same field.
        telim->onRefill([this, name, message] {
            const QString shown = binding.text(name);
            message->setCurrentIndex(message->findText(shown));
            paintChanged(message, binding.changed(name));
        });
        line->addWidget(message, 1);
        line->addWidget(code);
        // Slots 0 to 7 fill rows 2 to 9 in columns 0 and 1, and slots 8 to 15 fill the same rows
        // in columns 2 and 3; slot 10 lands in row 4, column 2.
        telimLayout->addLayout(line, 2 + slot % 8, slot < 8 ? 0 : 2, 1, 2);
    }
    telimLayout->setRowStretch(10, 1);
    telimLayout->setColumnStretch(4, 1);
    const int telimIndex = sub->addTab(telim, tr("Telim"));
    // The tab's visibility is checked again on each kind change, and the tab is shown only while
    // telim[0] exists.
    onKindChange([this, sub, telimIndex] { sub->setTabVisible(telimIndex, binding.exists("telim[0]")); });
    return holder;
}

QWidget* TarnPageBuilder::notificationPage() {
    BoundPage* result = page();
    result->setObjectName(QStringLiteral("pagePowiadamianie"));
    auto* layout = new QGridLayout(result);
    // Eight rows, one per telephone: columns 0 to 3 are the partition flags, column 4 is the
    // number and column 5 is the message type.
    auto* numbers = result->bind(new BoundGrid(binding, 8, 6, result));
    numbers->setObjectName(QStringLiteral("numeryTelefonow"));
    numbers->setHeads({}, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                           tr("Numery telefonów"), tr("Komunikat")});
    for (int row = 0; row < 8; ++row) {
        for (int p = 0; p < 4; ++p)
            numbers->setCell(row, p, GridCell::toggled(at("str_kom." + std::to_string(7 - p), row + 1)));
        GridCell number = GridCell::typed("nr_tel" + std::to_string(row), {});
        // The Tarn always takes the larger telephone character set.
        number.accepts = [] { return QStringLiteral("0123456789BCDEF*#abcd"); };
        // Every number cell is limited to 16 characters, the same as the station phone numbers.
        number.maxLength = [] { return 16; };
        numbers->setCell(row, 4, number);
        // Column 5 binds str_kom.3-0 of the row with a one-digit mask; the header tooltip gives 0
        // for the synthesizer and 1 to 4 for a pager message.
        numbers->setCell(row, 5, GridCell::typed(at("str_kom.3-0", row + 1), QStringLiteral("0")));
    }
    for (int p = 0; p < 4; ++p) {
        numbers->horizontalHeaderItem(p)->setToolTip(tr("Przydział do strefy") + QLatin1Char(' ') +
                                                     QChar(QLatin1Char('A' + p)));
        numbers->setColumnWidth(p, 28);
    }
    numbers->horizontalHeaderItem(5)->setToolTip(QStringLiteral("0: ") + tr("Syntezer") +
                                                 QStringLiteral(", 1..4: ") + tr("pager kom."));
    numbers->setColumnWidth(4, 170);
    numbers->setColumnWidth(5, 80);
    numbers->fitToContents();
    layout->addWidget(new QLabel(tr("Strefa"), result), 0, 0);
    layout->addWidget(numbers, 1, 0);

    auto* dialling = new QGroupBox(tr("Telefonowanie"), result);
    auto* diallingLayout = new QGridLayout(dialling);
    diallingLayout->addWidget(new QLabel(tr("Ilość kolejek:"), dialling), 0, 0);
    // The queue count takes 0 to 7 and the repeats per queue 0 to 9; they are separate parts of
    // the ee_kol field, 2-0 and 7-4.
    diallingLayout->addWidget(result->bind(new BoundSpinBox(binding, "ee_kol.2-0", 0, 7, dialling)), 0, 1);
    diallingLayout->addWidget(new QLabel(tr("Max. powtarzania telefonowania w jednej kolejce:"), dialling), 1,
                              0);
    diallingLayout->addWidget(result->bind(new BoundSpinBox(binding, "ee_kol.7-4", 0, 9, dialling)), 1, 1);
    layout->addWidget(dialling, 1, 1, Qt::AlignTop);

    PageSketch sketch(binding, result);
    // The pager window is handled like the keypad's input-display window: deleted on close, and
    // the binding announces a change once it finishes.
    QGroupBox* pagers = sketch.pagerMessages(4, [this, result] {
        auto* window = new TFormPager(binding, result);
        window->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(window, &QDialog::finished, result, [this] { binding.announceChange(); });
        window->open();
    });
    layout->addWidget(pagers, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(2, 1);
    return result;
}

}  // namespace panlink
