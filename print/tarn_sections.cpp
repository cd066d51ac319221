// The Tarn report: the sections built from the Tarn map in the layout of the editor's pages.

#include <array>

#include "editors/pager_codec.h"
#include "editors/pager_service.h"
#include "editors/tarn_map.h"
#include "print/sheet_builder.h"

namespace panlink {

namespace {

// Builds indexed field names: at("czulosc_we", 3) gives "czulosc_we[3]".
std::string at(std::string_view name, int index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

std::string letter(int partition) {
    // Partition index 0..3 becomes the letter "A".."D".
    return std::string(1, static_cast<char>('A' + partition));
}

std::string tr(const FieldReader& reader, std::string_view text) {
    return reader.ws().tr(text);
}

// "1: " and the name keypad 1 gives an input or output, as the editor's row heads show them.
std::string numberedName(const FieldReader& reader, std::string_view names, int number) {
    // The name always comes from keypad 1's fields ("lcd1." prefix). Blanks at both ends are
    // trimmed, so number 2 with " Door  " gives "2: Door".
    std::string name = reader.text("lcd1." + at(names, number));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(name.begin());
    return std::to_string(number) + ": " + name;
}

}  // namespace

void buildTarnOptions(const FieldReader& r, PrintSheet& sheet) {
    const FieldMap& map = tarnMap();
    SheetTable& sg = sheet.sg();
    // Globals go in columns 0-1, counters in 3-6 and timers in 8-12; columns 2 and 7 stay empty as
    // spacers.
    sg.resize(13, 5);
    sg.set(0, 0, upperCaption(tr(r, "Parametry globalne")));
    const std::array<std::pair<const char*, const char*>, 4> globals = {
        {{"Czas na wejście", "ee_gt_we"},
         {"Czas na wyjście", "ee_gt_wy"},
         {"Czas alarmu", "ee_gt_al"},
         {"Opóźnienie awarii zas. AC", "ac_trdel"}}};
    for (int row = 0; row < 4; ++row) {
        sg.set(0, row + 1, tr(r, globals[row].first));
        // The first three global times are in seconds, the fourth in minutes.
        sg.set(1, row + 1, cellText(r, globals[row].second, tr(r, row < 3 ? "sek." : "min.")));
    }
    sg.set(4, 1, "1");
    sg.set(5, 1, "2");
    sg.set(6, 1, "3");
    sg.set(3, 2, tr(r, "Maksimum licznika"));
    sg.set(3, 3, tr(r, "Czas zliczania") + " (" + tr(r, "sek.") + ")");
    // Counter n goes in column 3 + n, under the heading number written in row 1.
    for (int counter = 1; counter <= 3; ++counter) {
        sg.set(3 + counter, 2, cellText(r, "licz_ll" + std::to_string(counter)));
        sg.set(3 + counter, 3, cellText(r, "twd_lc" + std::to_string(counter)));
    }
    const char* timerHeads[] = {"Zał.", "Wył.", "Funkcja"};
    for (int column = 0; column < 3; ++column)
        sg.set(9 + column, 0, tr(r, timerHeads[column]));
    sg.set(12, 0, "P");
    for (int timer = 0; timer < 4; ++timer) {
        const std::string entry = "timer_" + std::to_string(timer);
        sg.set(8, timer + 1, "Timer " + std::to_string(timer + 1));
        sg.set(9, timer + 1, cellText(r, entry + ".on"));
        sg.set(10, timer + 1, cellText(r, entry + ".off"));
        sg.set(11, timer + 1, cellText(r, at("tim_fun", timer + 1)));
        // The P bits run in reverse: timer 0 reads ee_swtch4.3, timer 3 reads ee_swtch4.0.
        sg.set(12, timer + 1, toggle(r, "ee_swtch4." + std::to_string(3 - timer), 0));
    }
    sg.shown = true;

    SheetTable& sga = sheet.sga();
    sga.resize(8, 17);
    sga.set(0, 0, upperCaption(tr(r, "Opcje")));
    const char* options[] = {"ee_swtch4.7", "ee_swtch4.6", "ee_swtch3.7", "ee_swtch3.6", "ee_swtch3.5",
                             "ee_swtch3.4", "ee_swtch3.3", "ee_swtch4.4", "opcje5.5",    "opcje5.6",
                             "opcje5.7",    "opcje5.4",    "opcje5.3",    "opcje5.2",    "opcje5.1"};
    for (int row = 0; row < 15; ++row) {
        const std::string_view name = options[row];
        // Only these fields print kDisabledBox when not enabled; the rest always print Tak or Nie.
        const bool marked = name == "ee_swtch4.7" || name == "ee_swtch4.4" || name.starts_with("opcje5.");
        putBox(sga, 0, row + 1, r, map, name, marked ? kDisabledBox : std::string_view());
    }
    sga.set(3, 0, upperCaption(tr(r, "Opcje dialera")));
    // row carries on through the blocks: dialer boxes in rows 1-4, two choice rows 5-6, boxes in
    // rows 7-11, then numbers from row 12.
    int row = 1;
    for (const char* name : {"ee_swtch1.7", "ee_swtch1.6", "ee_swtch1.5", "ee_swtch2.7"})
        putBox(sga, 3, row++, r, map, name);
    sga.set(3, 5, tr(r, "Wybieranie"));
    sga.set(4, 5, item(r, "ee_swtch2.6-6"));
    sga.set(3, 6, tr(r, "Wybieranie impulsowe"));
    sga.set(4, 6, item(r, "ee_swtch4.5-5", kDisabledGroup));
    row = 7;
    for (const char* name : {"ee_swtch2.4", "ee_swtch2.3", "ee_swtch2.2", "ee_swtch2.5", "ee_swtch2.0"})
        putBox(sga, 3, row++, r, map, name);
    sga.set(3, 12, tr(r, "Ilość dzwonków:"));
    sga.set(4, 12, number(r, "ee_ilrng"));
    sga.set(3, 13, tr(r, "Opóźnienie awarii tel.:") + " (" + tr(r, "min.") + ")");
    sga.set(4, 13, number(r, "tawl_min"));
    sga.set(3, 14, tr(r, "Nr telefonu do centrali:"));
    // The dial number comes from the workspace, not from a field.
    sga.set(4, 14, r.ws().dialNumber);
    sga.set(3, 15, tr(r, "Nr telefonu do komputera:"));
    sga.set(4, 15, r.text("tel_dwnl"));

    sga.set(6, 0, upperCaption(tr(r, "Opcje drukowania")));
    sga.set(6, 1, tr(r, "Drukowanie bieżące"));
    sga.set(7, 1, yesNo(r, "ee_swtch1.4"));
    sga.set(6, 2, tr(r, "Transmisja"));
    sga.set(7, 2, item(r, "ee_swtch1.2-2"));
    sga.set(6, 3, tr(r, "Auto-LF"));
    sga.set(7, 3, yesNo(r, "ee_swtch1.3"));
    sga.set(6, 4, tr(r, "Parzystość"));
    sga.set(7, 4, item(r, "ee_swtch1.1-0"));
    sga.set(6, 6, tr(r, "Transmisja na OUT5/6"));
    sga.set(7, 6, item(r, "transmisja_out56"));
    sga.set(6, 7, tr(r, "Korekta zegara") + " (" + tr(r, "sek./24h") + ")");
    // The clock correction prints kDisabledBox when the field is absent, instead of the empty
    // string number would give.
    sga.set(7, 7, r.exists("kor_RTC") ? number(r, "kor_RTC") : std::string(kDisabledBox));
    sga.shown = true;

    // The partitions: the input sets of page "Strefy" and its partition options.
    SheetTable& sgb = sheet.sgb();
    // Column 0 holds the partition letter, column 1 the kind, columns 2-17 inputs 1-16, column 18
    // an empty spacer, column 19 the option captions and columns 20-23 partitions A-D.
    sgb.resize(24, 17);
    sgb.set(0, 0, tr(r, "Strefa"));
    const char* kinds[] = {"Należące do strefy:", "Automatycznie blokowane:", "Blok. przy braku wyjścia:",
                           "Wyświetlane w manip. LED:"};
    const char* marks[] = {" X", " a", " b", " o"};
    for (int input = 1; input <= 16; ++input)
        sgb.set(1 + input, 0, std::to_string(input));
    for (int p = 0; p < 4; ++p) {
        const std::string n = std::to_string(p);
        const std::string sets[] = {"we_strefy" + n, "we_blkc_s" + n, "we_blks_s" + n, "we_wysw_s" + n};
        for (int k = 0; k < 4; ++k) {
            // Each partition takes four rows: partition C (p = 2) with kind 1 goes in row 1 + 8 +
            // 1 = 10.
            const int sheetRow = 1 + 4 * p + k;
            sgb.set(0, sheetRow, "    " + letter(p) + " ");
            sgb.set(1, sheetRow, tr(r, kinds[k]));
            for (int input = 1; input <= 16; ++input)
                sgb.set(1 + input, sheetRow, toggle(r, sets[k], input, marks[k]));
        }
    }
    for (int p = 0; p < 4; ++p)
        sgb.set(20 + p, 0, letter(p));
    for (int bit = 0; bit < 16; ++bit) {
        std::string caption;
        // Rows 1-3 are the GOTO blocks; bits 3-7 come from opc_str and bits 8-15 from sygn_str
        // bits 0-7, so bit 10 is "sygn_str0.2". Captions use partition 0's labels.
        if (bit < 3) {
            caption = tr(r, "Blokada GOTO:");
        } else {
            const std::string name = (bit < 8 ? "opc_str0." : "sygn_str0.") + std::to_string(bit % 8);
            caption = afterGroup(r.label(name));
        }
        sgb.set(19, bit + 1, caption);
    }
    for (int p = 0; p < 4; ++p) {
        // The three other partitions fill rows 1-3 in order, each read from bit gotoRow. For p =
        // 1, row 1 is bit 0 marked " A", row 2 bit 1 " C" and row 3 bit 2 " D".
        int gotoRow = 0;
        for (int other = 0; other < 4; ++other) {
            if (other == p)
                continue;
            sgb.set(20 + p, gotoRow + 1,
                    toggle(r, "opc_str" + std::to_string(p) + "." + std::to_string(gotoRow), 0,
                           " " + letter(other)));
            ++gotoRow;
        }
        for (int bit = 3; bit < 16; ++bit) {
            const std::string entry = bit < 8 ? "opc_str" : "sygn_str";
            sgb.set(20 + p, bit + 1, toggle(r, entry + std::to_string(p) + "." + std::to_string(bit % 8), 0));
        }
    }
    // Width 0 hides the spacer column; layOutSection then gives it no text width, so only its gap
    // remains.
    sgb.setWidth(18, 0);
    sgb.shown = true;
}

void buildTarnKeypad(const FieldReader& r, PrintSheet& sheet) {
    const FieldMap& map = tarnMap();
    SheetTable& sg = sheet.sg();
    sg.resize(5, 9);
    sg.set(0, 0, tr(r, "Opcje"));
    for (int p = 0; p < 4; ++p) {
        std::string caption = tr(r, "Strefa %1 (GOTO %1)");
        // Every "%1" is replaced, so a translation may use it anywhere and any number of times;
        // partition index 0 puts "1" in each place.
        for (std::size_t mark = caption.find("%1"); mark != std::string::npos; mark = caption.find("%1"))
            caption.replace(mark, 2, std::to_string(p + 1));
        sg.set(0, p + 1, caption);
        sg.set(1, p + 1, yesNo(r, "lcd.opcje." + std::to_string(p)));
    }
    // The keypad number is 1-based, and the memories are indexed from 0.
    const auto memory = r.ws().keypadMemories.keypad(static_cast<std::size_t>(r.keypad() - 1));
    const auto keypadCaption = [&](std::string_view name) {
        const ResolvedField* field = r.find(name);
        // An absent field gets an empty caption.
        return field == nullptr ? std::string() : r.ws().tr(tarnKeypadLabel(*field, memory));
    };
    int row = 5;
    for (const char* name : {"lcd.opcje2.2", "lcd.opcje2.3", "lcd.opcje2.4", "lcd.opcje2.5"}) {
        sg.set(0, row, keypadCaption(name));
        sg.set(1, row, yesNo(r, name));
        ++row;
    }
    // The right half starts again at row 1: two boxes in rows 1-2, then the five choice groups in
    // rows 3-7.
    row = 1;
    for (const char* name : {"lcd.opcje3.7", "lcd.opcje3.6"}) {
        sg.set(3, row, keypadCaption(name));
        sg.set(4, row, yesNo(r, name));
        ++row;
    }
    const std::pair<const char*, const char*> groups[] = {{"Komunikat stanu strefy", "lcd.stan_strefy"},
                                                          {"Podświetlenie klawiszy", "lcd.podsw_klawiszy"},
                                                          {"Menu", "lcd.menu"},
                                                          {"Wyświetlanie zegara", "lcd.zegar"},
                                                          {"Podświetlenie  LCD:", "lcd.podsw_lcd"}};
    for (const auto& [caption, name] : groups) {
        sg.set(3, row, tr(r, caption));
        sg.set(4, row, item(r, name));
        ++row;
    }
    sg.shown = true;
    (void)map;

    const auto trimmedText = [&](const std::string& name) { return r.text(name); };
    // Single digits get a leading blank so numbers line up: 7 gives " 7", 12 gives "12".
    const auto twoPlaces = [](int n) { return (n < 10 ? " " : "") + std::to_string(n); };
    SheetTable& sga = sheet.sga();
    // Inputs 1-16 go in columns 0-1, partitions in rows 1-4 and outputs in rows 11-16 of columns
    // 3-4, and messages 1-17 in columns 6-7, which needs 18 rows.
    sga.resize(8, 18);
    sga.set(1, 0, tr(r, "Nazwa wejścia"));
    for (int input = 1; input <= 16; ++input) {
        sga.set(0, input, twoPlaces(input));
        sga.set(1, input, trimmedText("lcd." + at("nazwa_wejscia", input)));
    }
    sga.set(4, 0, tr(r, "Nazwa strefy"));
    for (int p = 0; p < 4; ++p) {
        sga.set(3, p + 1, " " + letter(p));
        sga.set(4, p + 1, trimmedText("lcd.nazwa_strefy[" + letter(p) + "]"));
    }
    sga.set(4, 10, tr(r, "Nazwa wyjścia"));
    for (int output = 1; output <= 6; ++output) {
        sga.set(3, 10 + output, twoPlaces(output));
        sga.set(4, 10 + output, trimmedText("lcd." + at("nazwa_wyjscia", output)));
    }
    sga.set(7, 0, tr(r, "Komunikat"));
    for (int message = 1; message <= 17; ++message) {
        const std::string name = "lcd." + at("komunikat", message);
        sga.set(6, message, r.label(name));
        sga.set(7, message, trimmedText(name));
    }
    sga.shown = true;

    SheetTable& sgb = sheet.sgb();
    sgb.resize(11, 15);
    for (int p = 1; p <= 4; ++p) {
        // Partitions take three columns each, so partition 4 uses columns 9-10. User 0 is "M" and
        // users 1-12 are numbered, so 13 users below two head rows make 15 rows.
        const int column = 3 * (p - 1);
        sgb.set(column + 1, 0, upperCaption(tr(r, "Strefa")) + " " + std::to_string(p));
        sgb.set(column + 1, 1, tr(r, "Strefa") + " " + std::to_string(p));
        const std::string base = "lcd.uzytkownik_s" + std::to_string(p);
        for (int user = 0; user < 13; ++user) {
            sgb.set(column, user + 2, user == 0 ? " M" : twoPlaces(user));
            sgb.set(column + 1, user + 2,
                    trimmedText(base + "[" + (user == 0 ? std::string("M") : std::to_string(user)) + "]"));
        }
    }
    sgb.shown = true;
}

void buildTarnInputsOutputs(const FieldReader& r, PrintSheet& sheet) {
    const char* heads[] = {"A",
                           "B",
                           "C",
                           "D",
                           "Czułość",
                           "Typ linii",
                           "Typ Reakcji",
                           "Opóźnienie",
                           "Maks. czas nar.",
                           "Maks. czas braku nar.",
                           "P",
                           "CH",
                           "A1",
                           "A3",
                           "AD",
                           "PU",
                           "RB",
                           "RD"};
    SheetTable inputs;
    // The name column plus 18 head columns. The table is built alone and copied, so copyGrid also
    // replaces the sheet table's column widths with this table's default widths.
    inputs.resize(19, 17);
    for (int column = 0; column < 18; ++column)
        inputs.set(column + 1, 0, tr(r, heads[column]));
    for (int input = 1; input <= 16; ++input) {
        inputs.set(0, input, numberedName(r, "nazwa_wejscia", input));
        for (int p = 0; p < 4; ++p)
            inputs.set(1 + p, input, toggle(r, "we_strefy" + std::to_string(p), input));
        inputs.set(5, input, cellText(r, at("czulosc_we", input), tr(r, "ms.")));
        inputs.set(6, input, cellText(r, at("typ_czujnik", input)));
        inputs.set(7, input, cellText(r, at("typ_wejscia", input)));
        inputs.set(8, input, cellText(r, at("czas_na_we", input), tr(r, "sek.")));
        inputs.set(9, input, cellText(r, at("t_nar_max", input), tr(r, "sek.")));
        inputs.set(10, input, cellText(r, at("t_braku_max", input), tr(r, "godz.")));
        // Option bits 7..0 go to columns 11..18, under heads P..RD in that order.
        for (int bit = 7; bit >= 0; --bit)
            inputs.set(11 + (7 - bit), input, toggle(r, at("opcje_we." + std::to_string(bit), input), 0));
    }
    copyGrid(inputs, sheet.sg());
    sheet.sg().shown = true;

    SheetTable& legend = sheet.sga();
    legend.resize(2, 9);
    legend.set(1, 0, tr(r, "Opcje"));
    for (int bit = 7; bit >= 0; --bit) {
        // Bit 7 goes in row 1 and bit 0 in row 8, beside heads[10..17]. Each description is input
        // 1's label after its group, with line breaks turned into blanks.
        const int row = 8 - bit;
        legend.set(0, row, tr(r, heads[10 + (7 - bit)]));
        legend.set(1, row, oneLine(afterGroup(r.label(at("opcje_we." + std::to_string(bit), 1)))));
    }
    legend.shown = true;

    const char* outputHeads[] = {"Funkcja", "Czas", "Pol.", "Zatrz.", "min.", "Pulsujące", "Wyzwalanie"};
    SheetTable outputs;
    outputs.resize(8, 7);
    for (int column = 0; column < 7; ++column)
        outputs.set(column + 1, 0, tr(r, outputHeads[column]));
    for (int output = 1; output <= 6; ++output) {
        const std::string n = std::to_string(output);
        outputs.set(0, output, numberedName(r, "nazwa_wyjscia", output));
        outputs.set(1, output, cellText(r, "typ_wy" + n));
        outputs.set(2, output, cellText(r, "czas_wy" + n));
        // Output option bits 7..4 go to columns 3..6.
        for (int bit = 7; bit >= 4; --bit)
            outputs.set(3 + (7 - bit), output, toggle(r, "opcje_wy" + n + "." + std::to_string(bit), 0));
        outputs.set(7, output, cellText(r, "wyzwalanie" + n));
    }
    copyGrid(outputs, sheet.sgb());
    sheet.sgb().shown = true;
}

namespace {

// The event rows of the input code table; a row prints only when its field for input 1 exists.
constexpr const char* kInputCodeRows[] = {"_alarm_lin",  "_tamp_lin",   "_trbl_lin", "_viol_lin", "_rest_lin",
                                          "_tmplin_res", "_trblin_res", "blok_lin",  "odblok_lin"};
constexpr const char* kSystemCodes[] = {"_ac_trbl",  "_ac_rest",   "_batt_trbl",  "_batt_rest",
                                        "_ovl_out1", "_ovl_o1res", "_ovl_out2",   "_ovl_o2res",
                                        "_ovl_aux",  "_ovl_axres", "_prnt_err",   "_prnt_res",
                                        "_progs_on", "_progs_off", "_dwnl_start", "_dwnl_end"};
constexpr const char* kFurtherSystemCodes[] = {"_ovl_out4", "_ovl_o4res", "_tlm_trbl", "_ovr_stm",
                                               "_rtc_err",  "_ram_err",   "_restart",  "_test_tlm",
                                               "_ovl_out7", "_ovl_o7res"};

// A one-character code gets "+" while the panel adds a number to it.
std::string withUserNumber(std::string code, bool adds) {
    // Only non-blank characters are counted: " 5" with adds becomes " 5+", while "12" and "5+"
    // stay as they are.
    std::size_t characters = 0;
    for (const char c : code)
        characters += c != ' ' ? 1 : 0;
    if (adds && characters == 1 && !code.ends_with('+'))
        code += '+';
    return code;
}

}  // namespace

void buildTarnMonitoring(const FieldReader& r, PrintSheet& sheet) {
    const FieldMap& map = tarnMap();
    SheetTable& sg = sheet.sg();
    sg.resize(4, 16);
    sg.set(0, 0, tr(r, "Strefa"));
    sg.set(1, 0, tr(r, "Stacja 1"));
    sg.set(2, 0, tr(r, "Stacja 2"));
    sg.set(0, 1, tr(r, "Numer telefonu:"));
    sg.set(0, 2, tr(r, "Format transmisji:"));
    for (int s = 1; s <= 2; ++s) {
        sg.set(s, 1, r.text("nr_tel_s" + std::to_string(s)));
        sg.set(s, 2, r.text("format_s" + std::to_string(s)));
    }
    sg.set(0, 4, tr(r, "Ident. zdarzeń"));
    sg.set(1, 4, tr(r, "Stacja 1"));
    sg.set(2, 4, tr(r, "Stacja 2"));
    const std::string rowHeads[] = {tr(r, "Wejść"), " A", " B", " C", " D", tr(r, "System")};
    const char* idRows[] = {"lin", "str0", "str1", "str2", "str3", "syst"};
    for (int row = 0; row < 6; ++row) {
        sg.set(0, 5 + row, rowHeads[row]);
        for (int s = 1; s <= 2; ++s)
            sg.set(s, 5 + row, cellText(r, "id_s" + std::to_string(s) + "_" + idRows[row]));
    }
    sg.set(0, 12, tr(r, "Stacje"));
    sg.set(1, 12, item(r, "opcje_mon.1-0"));
    for (int bit = 2; bit <= 7; ++bit) {
        // Bits 2-4 go in column 0 and bits 5-7 in column 2, both in rows 13-15; each box also
        // takes the column to its right.
        const int column = bit <= 4 ? 0 : 2;
        const int row = 13 + (bit - 2) % 3;
        putBox(sg, column, row, r, map, "opcje_mon." + std::to_string(bit));
    }
    sg.shown = true;

    // "Kody  - wejścia": rows of events down, inputs across, with the two reporting columns.
    const bool inputNumbers = r.member("opcje_mon.5");
    const bool userNumbers = r.member("opcje_mon.4");
    SheetTable& sga = sheet.sga();
    int codeRows = 0;
    for (const char* base : kInputCodeRows)
        codeRows += r.exists(at(base, 1)) ? 1 : 0;
    sga.resize(19, 1 + codeRows);
    sga.set(0, 0, tr(r, "Kody  - wejścia"));
    for (int input = 1; input <= 16; ++input)
        sga.set(input, 0, std::to_string(input));
    sga.set(17, 0, "S1");
    sga.set(18, 0, "S2");
    int sheetRow = 1;
    for (int row = 0; row < 9; ++row) {
        const std::string base = kInputCodeRows[row];
        if (!r.exists(at(base, 1)))
            continue;
        // The block and unblock rows get fixed captions; the others use the field label for input
        // 1.
        std::string label = row == 7   ? tr(r, "Zablokowanie linii")
                            : row == 8 ? tr(r, "Odblokowanie linii")
                                       : r.label(at(base, 1));
        sga.set(0, sheetRow, label);
        for (int input = 1; input <= 16; ++input)
            sga.set(input, sheetRow, withUserNumber(cellText(r, at(base, input)), inputNumbers));
        // Rows 0-6 report through members 1-7, and both block rows (7 and 8) share member 8.
        const int member = row < 7 ? row + 1 : 8;
        sga.set(17, sheetRow, toggle(r, "zd_we_s1", member));
        sga.set(18, sheetRow, toggle(r, "zd_we_s2", member));
        ++sheetRow;
    }
    sga.shown = true;

    SheetTable& sgb = sheet.sgb();
    // Each partition takes three columns from 1 + 3p (code, S1, S2). Events 1-16 go in rows 2-17,
    // and the two further codes in rows 18-19.
    sgb.resize(13, 20);
    sgb.set(0, 0, tr(r, "Kody - strefy"));
    for (int p = 0; p < 4; ++p) {
        sgb.set(1 + 3 * p, 0, "  " + letter(p));
        sgb.set(1 + 3 * p, 1, tr(r, "Strefa") + " " + letter(p) + " KOD");
        sgb.set(2 + 3 * p, 1, "S1");
        sgb.set(3 + 3 * p, 1, "S2");
        const std::string codes = "_zd_str" + std::to_string(p);
        for (int event = 1; event <= 16; ++event) {
            std::string code = cellText(r, at(codes, event));
            // Only events 1-8 can get the "+" mark.
            sgb.set(1 + 3 * p, 1 + event, event <= 8 ? withUserNumber(code, userNumbers) : code);
            for (int s = 1; s <= 2; ++s)
                sgb.set(1 + 3 * p + s, 1 + event,
                        toggle(r, "zd_str" + std::to_string(p) + "_s" + std::to_string(s), event));
        }
        sgb.set(1 + 3 * p, 18, cellText(r, "_wewy_us[" + letter(p) + "]"));
        sgb.set(1 + 3 * p, 19, cellText(r, "_tm_kktr[" + letter(p) + "]"));
    }
    // Row captions come from partition 0's labels; the row of event 6 then gets a fixed caption
    // below.
    for (int event = 1; event <= 16; ++event)
        sgb.set(0, 1 + event, afterGroup(r.label(at("_zd_str0", event))));
    sgb.set(0, 6 + 1, tr(r, "Wył. czuwania i alarmu"));
    sgb.set(0, 18, tr(r, "Wejście/Wyjście (Obchód)"));
    sgb.set(0, 19, tr(r, "Brak obchodu wartownika"));
    sgb.shown = true;

    SheetTable& sgc = sheet.sgc();
    sgc.resize(7, 17);
    sgc.set(1, 0, tr(r, "KOD"));
    sgc.set(2, 0, "S1");
    sgc.set(3, 0, "S2");
    for (int row = 0; row < 16; ++row) {
        const std::string name = kSystemCodes[row];
        sgc.set(0, row + 1, r.label(name));
        sgc.set(1, row + 1, cellText(r, name));
        for (int s = 1; s <= 2; ++s) {
            // Events in rows 0-7 report through zd_sys1 and rows 8-15 through zd_sys2; in both
            // sets the member is the row's 1-based number.
            const std::string set = std::string(row < 8 ? "zd_sys1_s" : "zd_sys2_s") + std::to_string(s);
            sgc.set(1 + s, row + 1, toggle(r, set, row + 1));
        }
    }
    sgc.set(6, 0, tr(r, "KOD"));
    // The further codes take columns 5-6 with no reporting toggles, so column 4 stays empty as a
    // spacer.
    for (int row = 0; row < 10; ++row) {
        const std::string name = kFurtherSystemCodes[row];
        sgc.set(5, row + 1, r.label(name));
        sgc.set(6, row + 1, cellText(r, name));
    }
    sgc.set(5, 12, tr(r, "Transmisja testowa") + " " + tr(r, "o godzinie:"));
    sgc.set(6, 12, r.text("czas_tlm"));
    sgc.set(5, 13, tr(r, "Opóźnienie zgłoszenia awarii zasilania AC:"));
    sgc.set(6, 13, number(r, "ac_trdel"));
    sgc.shown = true;
}

void buildTarnNotification(const FieldReader& r, PrintSheet& sheet) {
    SheetTable numbers;
    // For each of the eight numbers: partition toggles in columns 0-3, the phone number in 4 and
    // the message in 5.
    numbers.resize(6, 9);
    const char* heads[] = {"A", "B", "C", "D", "Numery telefonów", "Komunikat"};
    for (int column = 0; column < 6; ++column)
        numbers.set(column, 0, tr(r, heads[column]));
    for (int row = 1; row <= 8; ++row) {
        for (int p = 0; p < 4; ++p)
            numbers.set(p, row, toggle(r, at("str_kom." + std::to_string(7 - p), row), 0));
        numbers.set(4, row, r.text("nr_tel" + std::to_string(row - 1)));
        // The message number as words: 0 the voice synthesiser, 1..4 a pager message.
        const std::string stored = r.text(at("str_kom.3-0", row));
        int message = 0;
        bool isNumber = !stored.empty();
        for (const char c : stored)
            isNumber = isNumber && c >= '0' && c <= '9';
        // Only digit strings shorter than four characters are converted, so stoi sees at most 999.
        // "3" prints the pager text with 3, "12" prints as stored, and empty, non-digit or
        // four-digit text such as "0005" keeps message 0 and prints as the synthesiser.
        if (isNumber && stored.size() < 4)
            message = std::stoi(stored);
        if (!isNumber || message == 0)
            numbers.set(5, row, "0: " + tr(r, "Syntezer"));
        else if (message <= 4)
            numbers.set(5, row,
                        std::to_string(message) + ": " + tr(r, "pager kom.") + std::to_string(message));
        else
            numbers.set(5, row, stored);
    }
    copyGrid(numbers, sheet.sg());
    sheet.sg().shown = true;

    SheetTable& sga = sheet.sga();
    sga.resize(2, 3);
    sga.set(0, 0, tr(r, "Opcje"));
    sga.set(0, 1, tr(r, "Ilość kolejek:"));
    // Both numbers are read from bit ranges of the same field, ee_kol.
    sga.set(1, 1, number(r, "ee_kol.2-0"));
    sga.set(0, 2, tr(r, "Max. powtarzania telefonowania w jednej kolejce:"));
    sga.set(1, 2, number(r, "ee_kol.7-4"));
    sga.shown = true;

    SheetTable messages;
    messages.resize(2, 5);
    messages.set(1, 0, tr(r, "Komunikaty pagerów"));
    for (int row = 1; row <= 4; ++row) {
        messages.set(0, row, " " + std::to_string(row));
        // The editor shows the messages as the letters they spell.
        messages.set(1, row, PagerDigitsToText(r.text("kom" + std::to_string(row))));
    }
    copyGrid(messages, sheet.sgb());
    sheet.sgb().shown = true;

    SheetTable& sgc = sheet.sgc();
    sgc.resize(2, 2);
    const std::string parameters = pagerParameters(r.ws());
    const auto& services = pagerServices();
    // The service index comes from the parameters string; an index past the list prints an empty
    // type name.
    const std::size_t service = pagerServiceOf(parameters);
    sgc.set(0, 0, tr(r, "Typ pagera:"));
    sgc.set(1, 0, service < services.size() ? std::string(services[service].name) : std::string());
    sgc.set(0, 1, tr(r, "Parametry identyfikacji:"));
    sgc.set(1, 1, parameters);
    sgc.shown = true;
}

}  // namespace panlink
