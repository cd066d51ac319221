// The Mira report: the sections built from the Mira map.

#include "editors/mira_map.h"
#include "editors/pager_codec.h"
#include "print/sheet_builder.h"

namespace panlink {

namespace {

// Builds an array element's name, e.g. at("tim_fun", 2) gives "tim_fun[2]".
std::string at(std::string_view name, int index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

std::string tr(const FieldReader& reader, std::string_view text) {
    return reader.ws().tr(text);
}

// Only ASCII spaces are removed; tabs and other blanks stay.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    return text;
}

// A label without the element number an array adds ("Alarmy z wejść 1" -> "Alarmy z wejść").
std::string rowLabel(std::string label) {
    // The text is cut only when characters follow the last blank and all of them are digits.
    // "Wejście 12" becomes "Wejście". "A 1b" and a label ending in a space stay as they are.
    const std::size_t blank = label.rfind(' ');
    if (blank != std::string::npos && blank + 1 < label.size() &&
        label.find_first_not_of("0123456789", blank + 1) == std::string::npos)
        label.erase(blank);
    return label;
}

// A name table of keypad 1 at a column: its head, then the rows.
void nameTable(SheetTable& table, int column, int row, const FieldReader& r, std::string_view head,
               std::string_view base, const std::vector<std::string>& tags) {
    // The head sits over the value column, column + 1. Each tag goes in the column itself and is
    // also used as the element index, e.g. "lcd1.nazwa_strefy[A]". Because the name is always
    // "lcd1.", the reader's own keypad plays no part.
    table.set(column + 1, row, tr(r, head));
    for (std::size_t i = 0; i < tags.size(); ++i) {
        table.set(column, row + 1 + static_cast<int>(i), tags[i]);
        table.set(column + 1, row + 1 + static_cast<int>(i),
                  trimmed(r.text("lcd1." + std::string(base) + "[" + tags[i] + "]")));
    }
}

// The range is inclusive at both ends; first > last gives no tags.
std::vector<std::string> numbers(int first, int last) {
    std::vector<std::string> tags;
    for (int n = first; n <= last; ++n)
        tags.push_back(std::to_string(n));
    return tags;
}

}  // namespace

void buildMiraOptions(const FieldReader& r, PrintSheet& sheet) {
    const FieldMap& map = miraMap();
    SheetTable& sg = sheet.sg();
    // resize takes columns first, then rows, matching set(column, row): columns 0 to 11 and rows 0
    // to 4 here.
    sg.resize(12, 5);
    sg.set(0, 0, upperCaption(tr(r, "Parametry globalne")));
    const std::pair<const char*, const char*> globals[] = {{"Czas na wejście", "ee_gt_we"},
                                                           {"Czas na wyjście", "ee_gt_wy"},
                                                           {"Czas alarmu", "ee_gt_al"},
                                                           {"Opóźnienie awarii zas. AC", "ac_trdel"}};
    // The first three globals print with the seconds unit and the fourth, "ac_trdel", with
    // minutes.
    for (int row = 0; row < 4; ++row) {
        sg.set(0, row + 1, tr(r, globals[row].first));
        sg.set(1, row + 1, cellText(r, globals[row].second, tr(r, row < 3 ? "sek." : "min.")));
    }
    // Counter n fills column 3 + n: columns 4 to 6. Its number is in row 1, its maximum in row 2
    // and its counting time in row 3. Their row labels are in column 3.
    for (int counter = 1; counter <= 3; ++counter) {
        sg.set(3 + counter, 1, std::to_string(counter));
        sg.set(3 + counter, 2, cellText(r, "licz_ll" + std::to_string(counter)));
        sg.set(3 + counter, 3, cellText(r, "twd_lc" + std::to_string(counter)));
    }
    sg.set(3, 2, tr(r, "Maksimum licznika"));
    sg.set(3, 3, tr(r, "Czas zliczania") + " (" + tr(r, "sek.") + ")");
    const char* timerHeads[] = {"Zał.", "Wył.", "Funkcja"};
    for (int column = 0; column < 3; ++column)
        sg.set(9 + column, 0, tr(r, timerHeads[column]));
    // The timer entries are named from 0 ("timer_0") while tim_fun elements are taken from 1.
    // Timer t therefore pairs "timer_t" with "tim_fun[t+1]" and is printed as "Timer t+1".
    for (int timer = 0; timer < 4; ++timer) {
        const std::string entry = "timer_" + std::to_string(timer);
        sg.set(8, timer + 1, "Timer " + std::to_string(timer + 1));
        sg.set(9, timer + 1, cellText(r, entry + ".on"));
        sg.set(10, timer + 1, cellText(r, entry + ".off"));
        sg.set(11, timer + 1, cellText(r, at("tim_fun", timer + 1)));
    }
    sg.shown = true;

    SheetTable& sga = sheet.sga();
    sga.resize(5, 15);
    sga.set(0, 0, upperCaption(tr(r, "Opcje dialera")));
    int row = 1;
    // The boxes fill rows 1 to 5 of column 0 in the order listed, not in bit order.
    for (const char* name : {"ee_swtch1.7", "ee_swtch1.6", "ee_swtch1.5", "ee_swtch2.7", "ee_swtch4.4"})
        putBox(sga, 0, row++, r, map, name);
    sga.set(0, 6, tr(r, "Wybieranie"));
    sga.set(1, 6, item(r, "ee_swtch2.6-6"));
    sga.set(0, 7, tr(r, "Wybieranie impulsowe"));
    sga.set(1, 7, item(r, "ee_swtch4.5-5", kDisabledGroup));
    row = 8;
    for (const char* name : {"ee_swtch2.4", "ee_swtch2.3", "ee_swtch2.2", "ee_swtch2.5", "ee_swtch2.0"})
        putBox(sga, 0, row++, r, map, name);
    sga.set(0, 13, tr(r, "Ilość dzwonków:"));
    sga.set(1, 13, number(r, "ee_ilrng"));
    sga.set(0, 14, tr(r, "Opóźnienie awarii tel.:") + " (" + tr(r, "min.") + ")");
    sga.set(1, 14, number(r, "tawl_min"));
    sga.set(3, 0, upperCaption(tr(r, "Opcje")));
    row = 1;
    for (const char* name : {"ee_swtch4.7", "ee_swtch4.6", "ee_swtch3.6", "ee_swtch3.5"})
        putBox(sga, 3, row++, r, map, name);
    sga.set(3, 5, tr(r, "Transmisja na OUT5/6"));
    sga.set(4, 5, item(r, "transmisja_out56"));
    sga.set(3, 6, tr(r, "Korekta zegara") + " (" + tr(r, "sek./24h") + ")");
    // A kind without "Kor_RTC" gets the disabled-box marker instead of a number.
    sga.set(4, 6, r.exists("Kor_RTC") ? number(r, "Kor_RTC") : std::string(kDisabledBox));
    sga.set(3, 8, tr(r, "Nr telefonu do centrali:"));
    // The dial number is taken from the workspace itself, not from a field.
    sga.set(4, 8, r.ws().dialNumber);
    sga.set(3, 9, tr(r, "Nr telefonu do komputera:"));
    sga.set(4, 9, r.text("tel_dwnl"));
    sga.shown = true;

    SheetTable& sgb = sheet.sgb();
    sgb.resize(10, 7);
    // Columns are: 0 for the partition letter, 1 for the kind of set, 2 to 9 for inputs 1 to 8.
    sgb.set(0, 0, tr(r, "Strefa"));
    for (int input = 1; input <= 8; ++input)
        sgb.set(1 + input, 0, std::to_string(input));
    const char* kinds[] = {"Należące do strefy:", "Automatycznie blokowane:", "Blok. przy braku wyjścia:"};
    // Each of the three sets has its own mark, so the three rows of a partition can be told apart.
    const char* marks[] = {" X", " a", " b"};
    for (int p = 0; p < 2; ++p) {
        const std::string n = std::to_string(p);
        const std::string sets[] = {"we_strefy" + n, "we_blkc_s" + n, "we_blks_s" + n};
        for (int k = 0; k < 3; ++k) {
            // Partition p and set k use row 1 + 3p + k. For example, partition B (p 1) with the
            // auto-blocked set (k 1) lands in row 5.
            const int sheetRow = 1 + 3 * p + k;
            sgb.set(0, sheetRow, std::string("    ") + static_cast<char>('A' + p) + " ");
            sgb.set(1, sheetRow, tr(r, kinds[k]));
            for (int input = 1; input <= 8; ++input)
                sgb.set(1 + input, sheetRow, toggle(r, sets[k], input, marks[k]));
        }
    }
    sgb.shown = true;

    SheetTable& sgc = sheet.sgc();
    // Layout: box options in column 0, rows 1 to 16. Input names go in columns 3 and 4. Partition
    // names start at row 0 and output names at row 3, both in columns 6 and 7. User names go in
    // columns 9 and 10.
    sgc.resize(11, 17);
    sgc.set(0, 0, upperCaption(tr(r, "Opcje stref")));
    row = 1;
    // The boxes are listed explicitly; opc_man.3 is not among them.
    for (const char* name :
         {"opc_man.0", "opc_man.1", "opc_man.2", "opc_man.4", "opc_man.5", "opc_man.6", "opc_man.7"})
        putBox(sgc, 0, row++, r, map, name);
    sgc.set(0, 8, upperCaption(tr(r, "Opcje manipulatora")));
    for (int bit = 0; bit < 8; ++bit)
        putBox(sgc, 0, 9 + bit, r, map, "sygn_man." + std::to_string(bit));
    nameTable(sgc, 3, 0, r, "Nazwa wejścia", "nazwa_wejscia", numbers(1, 8));
    nameTable(sgc, 6, 0, r, "Nazwa strefy", "nazwa_strefy", {"A", "B"});
    nameTable(sgc, 6, 3, r, "Nazwa wyjścia", "nazwa_wyjscia", numbers(1, 5));
    // The user tags start with "M" and continue with 1 to 12. This gives 13 rows under the head,
    // rows 1 to 13.
    std::vector<std::string> users = {"M"};
    for (const std::string& n : numbers(1, 12))
        users.push_back(n);
    nameTable(sgc, 9, 0, r, "Użytkownik", "uzytkownik", users);
    sgc.shown = true;
}

void buildMiraInputsOutputs(const FieldReader& r, PrintSheet& sheet) {
    // The 14 heads go in columns 1 to 14. Entries 6 to 13 are the option letters for bits 7 down
    // to 0 of opcje_we.
    const char* heads[] = {"A", "B",  "Czułość", "Typ linii", "Typ Reakcji", "Opóźnienie", "P",
                           "G", "A1", "A3",      "AD",        "PU",          "RB",         "RD"};
    // The inputs and outputs grids are built as local tables and copied into sg and sgb. The
    // legend is written straight into sga.
    SheetTable inputs;
    inputs.resize(15, 10);
    for (int column = 0; column < 14; ++column)
        inputs.set(column + 1, 0, tr(r, heads[column]));
    for (int input = 1; input <= 8; ++input) {
        // Input names are always read from keypad 1's memory.
        std::string name = trimmed(r.text("lcd1." + at("nazwa_wejscia", input)));
        inputs.set(0, input, std::to_string(input) + ": " + name);
        for (int p = 0; p < 2; ++p)
            inputs.set(1 + p, input, toggle(r, "we_strefy" + std::to_string(p), input));
        inputs.set(3, input, cellText(r, at("czulosc_we", input), tr(r, "ms.")));
        inputs.set(4, input, cellText(r, at("typ_czujnik", input)));
        inputs.set(5, input, cellText(r, at("typ_wejscia", input)));
        inputs.set(6, input, cellText(r, at("czas_na_we", input), tr(r, "sek.")));
        // Column is 7 + (7 - bit): bit 7 goes to column 7 and bit 0 to column 14, following the
        // heads.
        for (int bit = 7; bit >= 0; --bit)
            inputs.set(7 + (7 - bit), input, toggle(r, at("opcje_we." + std::to_string(bit), input), 0));
    }
    // The CTL input as one more row.
    inputs.set(0, 9, tr(r, "Wejście sterujące CTL"));
    // The value selects the partitions: 1 marks A, 2 marks B, 3 marks both. 0, or -1 for an absent
    // field, marks neither.
    const int range = r.value("fun_aux.1-0");
    inputs.set(1, 9, range == 1 || range == 3 ? " X" : "");
    inputs.set(2, 9, range == 2 || range == 3 ? " X" : "");
    // Columns that do not apply to the CTL row are shown as dashes.
    for (int column : {3, 4, 6})
        inputs.set(column, 9, " ---");
    inputs.set(5, 9, r.text("fun_aux.6-4"));
    for (int column = 7; column <= 14; ++column)
        inputs.set(column, 9, " -");
    copyGrid(inputs, sheet.sg());
    sheet.sg().shown = true;

    SheetTable& legend = sheet.sga();
    legend.resize(2, 9);
    legend.set(1, 0, tr(r, "Opcje"));
    for (int bit = 7; bit >= 0; --bit) {
        // Bit b goes to row 8 - b, so bit 7 heads the legend in row 1. Each description comes from
        // element 1 of the option array.
        legend.set(0, 8 - bit, tr(r, heads[6 + (7 - bit)]));
        legend.set(1, 8 - bit, oneLine(afterGroup(r.label(at("opcje_we." + std::to_string(bit), 1)))));
    }
    legend.shown = true;

    const char* outputHeads[] = {"Funkcja", "Czas", "Pol.", "Zatrz.", "min.", "Pulsujące", "Wyzwalanie"};
    SheetTable outputs;
    outputs.resize(8, 6);
    for (int column = 0; column < 7; ++column)
        outputs.set(column + 1, 0, tr(r, outputHeads[column]));
    for (int output = 1; output <= 5; ++output) {
        const std::string n = std::to_string(output);
        outputs.set(0, output, n + ": " + trimmed(r.text("lcd1." + at("nazwa_wyjscia", output))));
        outputs.set(1, output, cellText(r, "typ_wy" + n));
        outputs.set(2, output, cellText(r, "czas_wy" + n));
        // Bits 7 to 4 of opcje_wyN fill columns 3 to 6, under the heads "Pol." to "Pulsujące".
        for (int bit = 7; bit >= 4; --bit)
            outputs.set(3 + (7 - bit), output, toggle(r, "opcje_wy" + n + "." + std::to_string(bit), 0));
        outputs.set(7, output, cellText(r, "wyzwalanie" + n));
    }
    copyGrid(outputs, sheet.sgb());
    sheet.sgb().shown = true;
}

void buildMiraMonitoring(const FieldReader& r, PrintSheet& sheet) {
    const FieldMap& map = miraMap();
    SheetTable& sg = sheet.sg();
    sg.resize(4, 8);
    sg.set(1, 0, tr(r, "Stacja 1"));
    sg.set(2, 0, tr(r, "Stacja 2"));
    sg.set(0, 1, tr(r, "Numer telefonu:"));
    sg.set(0, 2, tr(r, "Format transmisji:"));
    sg.set(0, 3, tr(r, "Identyfikatory"));
    // Station s (1 or 2) takes column s and the fields suffixed with s.
    for (int s = 1; s <= 2; ++s) {
        sg.set(s, 1, r.text("nr_tel_s" + std::to_string(s)));
        sg.set(s, 2, r.text("format_s" + std::to_string(s)));
        sg.set(s, 3, r.text("id_s" + std::to_string(s)));
    }
    sg.set(0, 5, tr(r, "Stacje"));
    sg.set(1, 5, item(r, "opcje_mon.1-0"));
    putBox(sg, 0, 6, r, map, "opcje_mon.4");
    putBox(sg, 0, 7, r, map, "opcje_mon.5");
    putBox(sg, 2, 5, r, map, "opcje_mon.6");
    putBox(sg, 2, 6, r, map, "opcje_mon.7");
    putBox(sg, 2, 7, r, map, "ee_swtch1.4");
    sg.shown = true;

    // This flag decides whether single-character input codes get a trailing "+".
    const bool inputNumbers = r.member("opcje_mon.5");
    // Only non-space characters are counted. With adds set, "5" becomes "5+" and " 5" becomes "
    // 5+". "5+", "12" and a lone "+" stay as they are.
    const auto plus = [](std::string code, bool adds) {
        std::size_t characters = 0;
        for (const char c : code)
            characters += c != ' ' ? 1 : 0;
        if (adds && characters == 1 && !code.ends_with('+'))
            code += '+';
        return code;
    };
    SheetTable& sga = sheet.sga();
    const char* inputRows[] = {"_alarm_lin", "_tamp_lin", "_viol_lin", "_rest_lin", "_tmplin_res"};
    sga.resize(11, 6);
    sga.set(0, 0, tr(r, "Kody  - wejścia"));
    for (int input = 1; input <= 8; ++input)
        sga.set(input, 0, std::to_string(input));
    // Columns 9 and 10 show members 1 to 5 of zd_we_s1 and zd_we_s2, one per code row.
    sga.set(9, 0, "S1");
    sga.set(10, 0, "S2");
    for (int row = 0; row < 5; ++row) {
        // Each row is labelled from element 1 of its array, with the element number stripped.
        sga.set(0, row + 1, rowLabel(r.label(at(inputRows[row], 1))));
        for (int input = 1; input <= 8; ++input)
            sga.set(input, row + 1, plus(cellText(r, at(inputRows[row], input)), inputNumbers));
        sga.set(9, row + 1, toggle(r, "zd_we_s1", row + 1));
        sga.set(10, row + 1, toggle(r, "zd_we_s2", row + 1));
    }
    sga.shown = true;

    // The partition codes: the events of each partition down, code and the two stations across.
    SheetTable& sgb = sheet.sgb();
    const char* events[] = {"_arm_s",   "_dis_s",  "_we_blks", "_part_s",
                            "_arm_sil", "_arm_bp", "_dur_s",   "_kd_qarm"};
    sgb.resize(7, 13);
    sgb.set(0, 0, tr(r, "Kody - strefy"));
    sgb.set(1, 0, "  A");
    sgb.set(4, 0, "  B");
    for (int p = 0; p < 2; ++p) {
        const std::string n = std::to_string(p);
        // Partition p fills column 1 + 3p with the code, 2 + 3p with S1 and 3 + 3p with S2: A uses
        // columns 1 to 3, B uses 4 to 6. Event e sits in row 2 + e and is member e + 1 of the
        // station sets.
        sgb.set(1 + 3 * p, 1, tr(r, "Strefa") + " " + static_cast<char>('A' + p) + " KOD");
        sgb.set(2 + 3 * p, 1, "S1");
        sgb.set(3 + 3 * p, 1, "S2");
        for (int e = 0; e < 8; ++e) {
            const std::string name = events[e] + n;
            // The rows are shared by both partitions, so labels are written once, from partition
            // A's field names.
            if (p == 0)
                sgb.set(0, 2 + e, r.label(name));
            sgb.set(1 + 3 * p, 2 + e, cellText(r, name));
            sgb.set(2 + 3 * p, 2 + e, toggle(r, "zd_str" + n + "_s1", e + 1));
            sgb.set(3 + 3 * p, 2 + e, toggle(r, "zd_str" + n + "_s2", e + 1));
        }
        const std::string tag = std::string(1, static_cast<char>('A' + p));
        // Rows 10 to 12 fill only the code column of each partition. Their labels are set after
        // the loop from partition A's fields.
        sgb.set(1 + 3 * p, 10, cellText(r, "kont_s1[" + tag + "]"));
        sgb.set(1 + 3 * p, 11, cellText(r, "nkont_s1[" + tag + "]"));
        sgb.set(1 + 3 * p, 12, cellText(r, "_KasAlarmuStr" + std::to_string(p + 1)));
    }
    sgb.set(0, 10, r.label("kont_s1[A]"));
    sgb.set(0, 11, r.label("nkont_s1[A]"));
    sgb.set(0, 12, r.label("_KasAlarmuStr1"));
    sgb.shown = true;

    SheetTable& sgc = sheet.sgc();
    const char* system[] = {"_ac_trbl",    "_ac_rest",   "_batt_trbl", "_batt_rest",
                            "_ovl_out1",   "_ovl_o1res", "_ovl_out2",  "_ovl_o2res",
                            "_ovl_aux",    "_ovl_axres", "_progs_on",  "_progs_off",
                            "_dwnl_start", "_dwnl_end",  "_alrm_fik",  "_alrm_pan"};
    const char* further[] = {"_alrm_auxk", "_alrm_tmpm", "_alrm_3h", "_bzp_trbl", "_bzp_res",
                             "_tlm_trbl",  "_ovr_stm",   "_rtc_err", "_ram_err",  "_restart"};
    // The 16 system codes take columns 0 and 1, rows 1 to 16. The 10 further codes take columns 5
    // and 6, rows 1 to 10. Both columns get the same heading.
    sgc.resize(7, 17);
    sgc.set(0, 0, tr(r, "Kody - system"));
    sgc.set(5, 0, tr(r, "Kody - system"));
    for (int row = 0; row < 16; ++row) {
        sgc.set(0, row + 1, r.label(system[row]));
        sgc.set(1, row + 1, cellText(r, system[row]));
    }
    for (int row = 0; row < 10; ++row) {
        sgc.set(5, row + 1, r.label(further[row]));
        sgc.set(6, row + 1, cellText(r, further[row]));
    }
    sgc.set(5, 12, tr(r, "Transmisje testowe") + " " + tr(r, "o godzinie:"));
    sgc.set(6, 12, r.text("czas_tlm"));
    sgc.set(5, 13, tr(r, "Transmisje testowe") + " " + tr(r, "co:"));
    std::string digits;
    // Only ASCII digits of the text are kept, e.g. "12 h" gives "12".
    for (const char c : r.text("maxcz_tlm"))
        digits += c >= '0' && c <= '9' ? std::string(1, c) : std::string();
    sgc.set(6, 13, digits);
    sgc.set(5, 15, tr(r, "Opóźnienie zgłoszenia awarii zasilania AC:"));
    sgc.set(6, 15, number(r, "ac_trdel") + tr(r, "min."));
    sgc.shown = true;
}

void buildMiraNotification(const FieldReader& r, PrintSheet& sheet) {
    SheetTable numbers;
    numbers.resize(4, 5);
    const char* heads[] = {"A", "B", "Numery telefonów", "Komunikat"};
    for (int column = 0; column < 4; ++column)
        numbers.set(column, 0, tr(r, heads[column]));
    for (int row = 1; row <= 4; ++row) {
        // Row r (1 to 4) reads element r of str_kom: bit 7 marks partition A and bit 6 marks
        // partition B. The phone numbers are numbered from 0, so row r shows "nr_tel" with r - 1.
        numbers.set(0, row, toggle(r, at("str_kom.7", row), 0));
        numbers.set(1, row, toggle(r, at("str_kom.6", row), 0));
        numbers.set(2, row, r.text("nr_tel" + std::to_string(row - 1)));
        // A code of 0, or -1 for an absent field, prints the synthesizer entry. Codes 1 and 2 name
        // a pager message, e.g. 2 gives "2: pager kom.2". Larger codes print as the bare number.
        const int message = r.value(at("str_kom.3-2", row));
        if (message <= 0)
            numbers.set(3, row, "0: " + tr(r, "Syntezer"));
        else if (message <= 2)
            numbers.set(3, row,
                        std::to_string(message) + ": " + tr(r, "pager kom.") + std::to_string(message));
        else
            numbers.set(3, row, std::to_string(message));
    }
    copyGrid(numbers, sheet.sg());
    sheet.sg().shown = true;

    SheetTable& sga = sheet.sga();
    sga.resize(2, 3);
    sga.set(0, 0, tr(r, "Opcje"));
    sga.set(0, 1, tr(r, "Ilość kolejek:"));
    sga.set(1, 1, number(r, "ee_kol.2-0"));
    sga.set(0, 2, tr(r, "Max. powtarzania telefonowania w jednej kolejce:"));
    sga.set(1, 2, number(r, "ee_kol.7-4"));
    sga.shown = true;

    SheetTable messages;
    messages.resize(2, 3);
    messages.set(1, 0, tr(r, "Komunikaty pagerów"));
    for (int row = 1; row <= 2; ++row) {
        messages.set(0, row, " " + std::to_string(row));
        messages.set(1, row, PagerDigitsToText(r.text("kom" + std::to_string(row))));
    }
    copyGrid(messages, sheet.sgb());
    sheet.sgb().shown = true;
}

}  // namespace panlink
