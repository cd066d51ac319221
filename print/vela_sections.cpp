// The Vela report: the options and monitoring sections built from the Vela map of the panel's revision.

#include "editors/tarn_map.h"
#include "editors/vela_map.h"
#include "print/sheet_builder.h"

namespace panlink {

namespace {

// Forwards to the workspace's translation, reached through the reader, so every text below follows
// the program's language.
std::string tr(const FieldReader& reader, std::string_view text) {
    return reader.ws().tr(text);
}

// Strips only plain spaces at both ends, not tabs, so a padded description such as "  Drzwi  "
// prints as "Drzwi". An all-space text comes back empty.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    return text;
}

// A label of its own words only: the group and the unit in parentheses left out ("Czas na wyjście:").
std::string bareLabel(std::string label) {
    // The tail is cut at the last " (" only when the label also ends with ')'. "Czas na wyjście:
    // (sek.)" keeps "Czas na wyjście:", while a label with ')' but no " (" is left whole.
    if (const std::size_t unit = label.rfind(" ("); unit != std::string::npos && label.ends_with(')'))
        label.erase(unit);
    return afterGroup(label);
}

// A field the reader does not have prints as kVelaDisabled instead of a number with its unit.
std::string withUnit(const FieldReader& r, std::string_view name, std::string_view unit) {
    return r.exists(name) ? number(r, name) + " " + tr(r, unit) : std::string(kVelaDisabled);
}

}  // namespace

void buildVelaOptions(const FieldReader& r, PrintSheet& sheet) {
    const FieldMap& map = velaMap();
    SheetTable& sg = sheet.sg();
    // resize takes columns then rows, as the set calls show. Columns 0–1 hold the keypad options,
    // 3–4 the dialer and service options, and 6–7 the input and user names.
    sg.resize(8, 21);
    sg.set(0, 0, upperCaption(tr(r, "Opcje manipulatora")));
    int row = 1;
    // The sixteen options fill rows 1–16. Row 17 stays empty and the three timed values take rows
    // 18–20.
    for (const char* name : {"iOpcje1.0", "iOpcje1.4", "iOpcje1.1", "iOpcje1.2", "iOpcje1.3", "iOpcje2.0",
                             "iOpcje2.1", "iOpcje2.2", "iOpcje5.0", "wygas_czuwanie", "iOpcje3.4",
                             "glosny_sabotaz", "iOpcje3.0", "iOpcje3.1", "iOpcje3.2", "iOpcje3.3"})
        putBox(sg, 0, row++, r, map, name, kVelaDisabled);
    const auto timed = [&](int at, std::string_view name, std::string_view unit) {
        // The caption's own unit is dropped by bareLabel and replaced by the translated unit, so
        // "(sek.)" is not printed twice.
        sg.set(0, at, bareLabel(captionOf(r, map, name)) + " (" + tr(r, unit) + ")");
        sg.set(1, at, number(r, name));
    };
    timed(18, "iCzasNaWy", "sek.");
    timed(19, "iCzasAlMan", "sek.");
    timed(20, "Kor_RTC", "sek./24h");

    sg.set(3, 0, upperCaption(tr(r, "Opcje dialera")));
    row = 1;
    for (const char* name : {"iOpcjeT1.0", "opcje5.0", "iOpcjeT1.1", "iOpcjeT1.2"})
        putBox(sg, 3, row++, r, map, name, kVelaDisabled);
    sg.set(3, 5, tr(r, "Wybieranie"));
    sg.set(4, 5, item(r, "iOpcjeT1.4-4", kVelaDisabled));
    sg.set(3, 6, tr(r, "Wybieranie impulsowe"));
    sg.set(4, 6, item(r, "iOpcjeT1.3-3", kVelaDisabled));
    putBox(sg, 3, 7, r, map, "opcje5.1", kVelaDisabled);
    sg.set(3, 8, tr(r, "Ilość dzwonków:"));
    sg.set(4, 8, number(r, "IleDzwonk"));
    sg.set(3, 9, tr(r, "Opóźnienie awarii tel.:") + " (" + tr(r, "min.") + ")");
    sg.set(4, 9, number(r, "iMaxBrakTel"));
    sg.set(3, 11, upperCaption(tr(r, "Opcje serwisowe")));
    putBox(sg, 3, 12, r, map, "iOpcje4.0", kVelaDisabled);
    putBox(sg, 3, 13, r, map, "opcje5.3", kVelaDisabled);
    sg.set(3, 19, tr(r, "Nr telefonu do centrali:"));
    // The panel's number comes from the workspace, not from the reader's fields.
    sg.set(4, 19, r.ws().dialNumber);
    sg.set(3, 20, tr(r, "Nr telefonu do komputera:"));
    sg.set(4, 20, r.text("NrKomp"));

    sg.set(7, 0, tr(r, "Nazwa wejścia"));
    for (int input = 0; input < 5; ++input) {
        sg.set(6, input + 1, std::to_string(input + 1));
        // The description fields count from 0 while the printed numbers count from 1: row 1 shows
        // "OpisWe0".
        sg.set(7, input + 1, trimmed(r.text("OpisWe" + std::to_string(input))));
    }
    sg.set(7, 7, tr(r, "Nazwa użytkownika"));
    const char* users[] = {"M", "1", "2", "3", "4", "5"};
    for (int user = 0; user < 6; ++user) {
        sg.set(6, 8 + user, users[user]);
        sg.set(7, 8 + user, trimmed(r.text(std::string("OpisUz") + users[user])));
    }
    sg.shown = true;

    // The inputs: the editor's input table, the delay with its unit.
    const char* flags[] = {"A3", "AW", "BW", "P", "PU", "RD", "RB", "AD", "CH", "ALM"};
    // The input table is built apart and then copied into sga with copyGrid.
    SheetTable inputs;
    inputs.resize(15, 6);
    const char* heads[] = {"Typ linii", "Czułość", "Typ Reakcji", "Czas na We."};
    for (int column = 0; column < 4; ++column)
        inputs.set(1 + column, 0, tr(r, heads[column]));
    for (int flag = 0; flag < 10; ++flag)
        inputs.set(5 + flag, 0, flags[flag]);
    for (int input = 1; input <= 5; ++input) {
        // The per-input fields are indexed from 1, giving "[1]" to "[5]", unlike the 0-based
        // "OpisWe" names used beside them.
        const std::string n = "[" + std::to_string(input) + "]";
        inputs.set(0, input,
                   std::to_string(input) + ": " + trimmed(r.text("OpisWe" + std::to_string(input - 1))));
        inputs.set(1, input, cellText(r, "TypCzWe0.typ_linii" + n));
        inputs.set(2, input, cellText(r, "FltrWe0" + n, tr(r, "ms.")));
        inputs.set(3, input, cellText(r, "TypCzWe0.typ_reakcji" + n));
        inputs.set(4, input, cellText(r, "TypCzWe0.czas" + n, tr(r, "sek.")));
        for (int flag = 0; flag < 10; ++flag)
            inputs.set(5 + flag, input, toggle(r, std::string("TypCzWe0.") + flags[flag] + n, 0));
    }
    copyGrid(inputs, sheet.sga());
    sheet.sga().shown = true;

    SheetTable& sgb = sheet.sgb();
    sgb.resize(2, 11);
    sgb.set(1, 0, tr(r, "Opcje"));
    // The Vela's own options, and those it shares with the Tarn in the Tarn's words.
    const auto tarnOption = [&](int bit) {
        return oneLine(afterGroup(tr(r, tableLabel(tarnMap(), "opcje_we." + std::to_string(bit)))));
    };
    // The ten entries pair with flags by position. For example, index 3 ("P") is described by the
    // Tarn's option bit 7, and index 5 ("RD") by bit 0.
    const std::string descriptions[] = {
        tr(r, "Automatycznie blokowana po 3 alarmach") + " " + tr(r, "(AUTORESET 3)"),
        tr(r, "Alarm, jeśli naruszona ") + tr(r, "po upłynięciu czasu na wyjście"),
        tr(r, "Blokowana przy braku wyjścia z obiektu"),
        tarnOption(7),
        tarnOption(2),
        tarnOption(0),
        tarnOption(1),
        tarnOption(3),
        tarnOption(6),
        tr(r, "Wyzwala wyjście OUT1")};
    for (int flag = 0; flag < 10; ++flag) {
        sgb.set(0, flag + 1, flags[flag]);
        sgb.set(1, flag + 1, descriptions[flag]);
    }
    sgb.shown = true;

    // The outputs, one block each.
    SheetTable& sgc = sheet.sgc();
    // OUT1 fills rows 0–3. OUT2 starts at row 5 and OUT3 at row 9, three rows each, so 12 rows
    // hold all three blocks.
    sgc.resize(4, 12);
    sgc.set(0, 0, upperCaption(tr(r, "Wyjście alarmowe OUT1")));
    int outRow = 1;
    for (const char* name : {"pozar_jak_alarm", "potwierdzanie", "polaryzacja_out1"}) {
        sgc.set(0, outRow, afterGroup(captionOf(r, map, name)));
        sgc.set(1, outRow, yesNo(r, name, kVelaDisabled));
        ++outRow;
    }
    sgc.set(2, 1, bareLabel(captionOf(r, map, "iCzasAlSygn")));
    sgc.set(3, 1, withUnit(r, "iCzasAlSygn", "sek."));
    sgc.set(2, 2, bareLabel(captionOf(r, map, "iCzasOpSygn")));
    sgc.set(3, 2, withUnit(r, "iCzasOpSygn", "sek."));
    for (int output = 2; output <= 3; ++output) {
        const int top = output == 2 ? 5 : 9;
        const std::string n = std::to_string(output);
        sgc.set(0, top, upperCaption(tr(r, "Wyjście programowalne OUT" + n)));
        // The output type's label is followed by the field's raw text in the same cell, with no
        // second column.
        sgc.set(0, top + 1, bareLabel(captionOf(r, map, "TypOut" + n)) + " " + r.text("TypOut" + n));
        sgc.set(0, top + 2, bareLabel(captionOf(r, map, "polaryzacja_out" + n)));
        sgc.set(1, top + 2, yesNo(r, "polaryzacja_out" + n, kVelaDisabled));
        sgc.set(2, top + 1, bareLabel(captionOf(r, map, "CzasOut" + n)));
        sgc.set(3, top + 1, withUnit(r, "CzasOut" + n, "sek."));
        sgc.set(2, top + 2, bareLabel(captionOf(r, map, "OpznOut" + n)));
        // The delay is printed only while its field is enabled. A disabled delay shows
        // kVelaDisabled even if the field exists.
        sgc.set(3, top + 2,
                r.enabled("OpznOut" + n) ? withUnit(r, "OpznOut" + n, "sek.") : std::string(kVelaDisabled));
    }
    sgc.shown = true;
}

void buildVelaMonitoring(const FieldReader& r, PrintSheet& sheet) {
    const FieldMap& map = velaMap();
    SheetTable& sg = sheet.sg();
    // The table has three columns: the station numbers in column 0, the phone numbers in column 1
    // and the formats in column 2. Stations 1 and 2 go in rows 2 and 3.
    sg.resize(3, 4);
    sg.set(1, 0, tr(r, "Monitorowanie") + ": " + yesNo(r, "iOpcjeT1.0", kVelaDisabled));
    sg.set(2, 0, tr(r, "Identyfikator centrali: ") + ": " + r.text("IdCentr"));
    sg.set(1, 1, tr(r, "Numer telefonu:"));
    sg.set(2, 1, tr(r, "Format transmisji:"));
    for (int s = 1; s <= 2; ++s) {
        sg.set(0, 1 + s, " " + std::to_string(s) + ":");
        sg.set(1, 1 + s, r.text("NrStacji" + std::to_string(s)));
        sg.set(2, 1 + s, r.text("iFormatS" + std::to_string(s)));
    }
    sg.shown = true;

    SheetTable& sga = sheet.sga();
    sga.resize(2, 5);
    putBox(sga, 0, 0, r, map, "opcje5.2", kVelaDisabled);
    sga.set(0, 1, bareLabel(captionOf(r, map, "OkresZaw")));
    sga.set(1, 1, withUnit(r, "OkresZaw", "min."));
    sga.set(0, 2, tr(r, "Opóźnienie zgłoszenia awarii zasilania AC:"));
    sga.set(1, 2, withUnit(r, "iMaxBrakAC", "min."));
    sga.set(0, 3, tr(r, "Transmisje testowe") + " " + tr(r, "o godzinie:"));
    sga.set(1, 3, r.text("CzasTMO"));
    sga.set(0, 4, tr(r, "Transmisje testowe") + " " + tr(r, "co:"));
    std::string digits;
    // Only ASCII digits are kept, so a period text like "co 24 h" prints as "24", and a text
    // without digits prints empty.
    for (const char c : r.text("OkresTMO"))
        digits += c >= '0' && c <= '9' ? std::string(1, c) : std::string();
    sga.set(1, 4, digits);
    sga.shown = true;

    const std::pair<const char*, const char*> inputRows[] = {
        {"KodyAlWe", "Alarm"},    {"KodyRAlWe", "Koniec"},
        {"KodySabWe", "Sabotaż"}, {"KodyRSaWe", "Koniec sabotażu"},
        {"KodyBlk", "Blok."},     {"KodyRBlk", "Odblok."}};
    SheetTable& sgb = sheet.sgb();
    // There are six event rows under a header row, and five input columns beside the label column.
    sgb.resize(6, 7);
    sgb.set(0, 0, tr(r, "Kody zdarzeń wejść"));
    for (int input = 1; input <= 5; ++input)
        sgb.set(input, 0, std::to_string(input));
    for (int row = 0; row < 6; ++row) {
        sgb.set(0, row + 1, tr(r, inputRows[row].second));
        for (int input = 1; input <= 5; ++input)
            sgb.set(input, row + 1,
                    cellText(r, std::string(inputRows[row].first) + "[" + std::to_string(input) + "]"));
    }
    sgb.shown = true;

    // The user codes with the system code table beside them.
    SheetTable& sgc = sheet.sgc();
    // The user codes take columns 0–2 and the system codes take columns 4–6. Column 3 separates
    // them.
    sgc.resize(7, 17);
    sgc.set(0, 0, tr(r, "Kody czuwań/alarmów"));
    sgc.set(1, 0, tr(r, "Zał."));
    sgc.set(2, 0, tr(r, "Wył."));
    const char* users[] = {"M", "1", "2", "3", "4", "5"};
    for (int user = 0; user < 6; ++user) {
        sgc.set(0, 1 + user, std::string(users[user]));
        sgc.set(1, 1 + user, cellText(r, std::string("KodyZal[") + users[user] + "]"));
        sgc.set(2, 1 + user, cellText(r, std::string("KodyWyl[") + users[user] + "]"));
    }
    sgc.set(0, 7, tr(r, "Wejście zał./wył.:"));
    sgc.set(1, 7, cellText(r, "KodZalWe"));
    sgc.set(2, 7, cellText(r, "KodWylWe"));
    // The seven named codes take rows 8–14. The code at row 9 ("KodKasAl") prints in the "Wył."
    // column, and every other one in "Zał.". The unused column gets kDisabledBox.
    int row = 8;
    for (const char* name :
         {"KodQuickA", "KodKasAl", "PanicKpd", "FireKpd", "AuxKpd", "KodDuress", "Kod3PErr"}) {
        sgc.set(0, row, afterGroup(captionOf(r, map, name)));
        sgc.set(1, row, row == 9 ? std::string(kDisabledBox) : cellText(r, name));
        sgc.set(2, row, row == 9 ? cellText(r, name) : std::string(kDisabledBox));
        ++row;
    }
    // The system codes: an event and its restore per row.
    sgc.set(4, 0, tr(r, "Kody zdarzeń systemowych"));
    sgc.set(5, 0, tr(r, "Zdarz."));
    sgc.set(6, 0, tr(r, "Koniec"));
    row = 1;
    // Events 1–8 read set 1 and events 9–14 read set 2, keeping the event number as the index:
    // event 9 reads "KdSyst2[9]". A missing event is skipped without using a row, so the rows stay
    // packed.
    for (int event = 1; event <= 14; ++event) {
        const std::string set = event <= 8 ? "1" : "2";
        const std::string name = "KdSyst" + set + "[" + std::to_string(event) + "]";
        if (!r.exists(name))
            continue;
        std::string label = afterGroup(r.label(name));
        // Only the text before the last ": " is kept, so the value's prompt does not appear in the
        // label column.
        if (const std::size_t colon = label.rfind(": "); colon != std::string::npos)
            label.erase(colon);
        sgc.set(4, row, label);
        sgc.set(5, row, cellText(r, name));
        const std::string restore = "ReSyst" + set + "[" + std::to_string(event) + "]";
        // An event without a restore code shows kDisabledBox in the "Koniec" column.
        sgc.set(6, row, r.exists(restore) ? cellText(r, restore) : std::string(kDisabledBox));
        ++row;
    }
    // The keypad tamper code follows the last event row. With all 14 events present it lands on
    // row 15, inside the 17 rows.
    sgc.set(4, row, afterGroup(r.label("KodSabKpd")));
    // The label is trimmed at its last ": " in place, read back from the cell just written.
    if (const std::size_t colon = sgc.cell(4, row).rfind(": "); colon != std::string::npos)
        sgc.set(4, row, sgc.cell(4, row).substr(0, colon));
    sgc.set(5, row, cellText(r, "KodSabKpd"));
    sgc.set(6, row, cellText(r, "RESabKpd"));
    sgc.shown = true;
}

}  // namespace panlink
