// The Vela image: identification, option groups (with the bits that move between firmware revisions),
// times, inputs, outputs, downloading and the names of inputs and users.

#include "editors/name_codec.h"
#include "editors/tarn_map_rows.h"
#include "editors/vela_map.h"

namespace panlink {

using namespace tarn_rows;

namespace {

constexpr int kInputs = 5;
constexpr int kUsers = 5;
// Revision 8 is the last with the old places of the moving option bits.
constexpr int kLastOldLayout = 8;

// These group names are the same texts the input/output page uses as box titles.
const std::string kOut1 = "Wyjście alarmowe OUT1";
const std::string kOut2 = "Wyjście programowalne OUT2";
const std::string kOut3 = "Wyjście programowalne OUT3";

// Option group 5 is the byte after `iOpcjeT1` and group 8 the byte before `iOpcje4`; neither has a name
// of its own.
FieldDescriptor group5(int bit, std::string_view label) {
    // For example, group5(3, …) is named "opcje5.3", lies one byte after iOpcjeT1 and uses mask
    // 0x08.
    return field("opcje5." + std::to_string(bit), Codec::Flag, label)
        .at("iOpcjeT1", 1)
        .bits(static_cast<uint8_t>(1u << bit));
}
FieldDescriptor group8(int bit, std::string_view name, std::string_view label) {
    // The offset −1 places the bits in the byte just before iOpcje4. For example, group8(3, …)
    // uses mask 0x08 there.
    return field(name, Codec::Flag, label).at("iOpcje4", -1).bits(static_cast<uint8_t>(1u << bit));
}

// A setting whose bit moves with the revision: one name, two places.
void addMoving(std::vector<FieldDescriptor>& rows, std::string_view name, std::string_view group,
               std::string_view label, FieldDescriptor oldPlace, FieldDescriptor newPlace) {
    // Both places get the same name, label, group and row, so a control bound by name finds the
    // setting in either layout. The copies are edited through pointers before they are pushed.
    for (FieldDescriptor* place : {&oldPlace, &newPlace}) {
        place->name = name;
        place->label = composedLabel(group, label, "", "");
        place->group = group;
        place->row = label;
    }
    // The old place covers minors 0..8 and the new one minors from 9 on. For example,
    // glosny_sabotaz is read at iOpcje5 bit 1 for revision 8 data and at iOpcje4 bit 1 for
    // revision 9 data.
    rows.push_back(oldPlace.fromMinor(0, kLastOldLayout));
    rows.push_back(newPlace.fromMinor(kLastOldLayout + 1));
}

void addOptions(std::vector<FieldDescriptor>& rows) {
    // Entries without fromMinor apply to every revision. Bits 1 and 2 of iOpcje5 appear here only
    // from revision 9 or 10, because up to revision 8 the moving settings below hold them.
    const std::vector<FieldDescriptor> fixed = {
        // Group 1: keypad.
        flag("iOpcje1", 0, "Dozwolony alarm NAPAD"),
        flag("iOpcje1", 1, "Dozwolony alarm POŻAR"),
        flag("iOpcje1", 2, "Dozwolony alarm MED."),
        flag("iOpcje1", 3, "Szybkie uzbrajanie"),
        flag("iOpcje1", 4, "Cichy alarm NAPAD"),
        // Group 2.
        flag("iOpcje2", 0, "sygnalizuj czas na wejscie"),
        flag("iOpcje2", 1, "Sygnalizuj czas na wyjście"),
        flag("iOpcje2", 2, "Sygnalizuj alarmy"),
        bitGroup("iOpcje2", 4, 3, Codec::Choice, "Podświetlenie")
            .choose({{0, "brak"}, {1, "auto"}, {2, "stałe"}}),
        // Group 3: users and passwords.
        flag("iOpcje3", 0, "Użytkownik 4 - PRZYMUS"),
        flag("iOpcje3", 1, "Użytk. 5  - wył. tylko gdy zał."),
        flag("iOpcje3", 2, "3 błędne hasła - zdarzenie"),
        flag("iOpcje3", 3, "3 błędne hasła - alarm"),
        flag("iOpcje3", 4, "Alarm gdy brak manipulatora"),
        // Group 4: dialler.
        flag("iOpcjeT1", 0, "Monitorowanie"),
        flag("iOpcjeT1", 1, "Blokada testu sygnałów tel."),
        flag("iOpcjeT1", 2, "Ground Start"),
        bitGroup("iOpcjeT1", 3, 3, Codec::Choice, "Wybieranie impulsowe").choose({{0, "1/2"}, {1, "1/1,5"}}),
        bitGroup("iOpcjeT1", 4, 4, Codec::Choice, "Wybieranie").choose({{0, "Impulsowe"}, {1, "Tonowe"}}),
        // Group 5: downloading and monitoring.
        group5(0, "Downloading z zewnątrz"),
        group5(1, "Podwójne wywołanie"),
        group5(2, "Nie pomijaj zdarzeń nie potwierdzanych przez stację monitorującą"),
        group5(3, "Blokada DWNL gdy czuwa"),
        // Groups 6 and 7, the bits that stay in place.
        flag("iOpcje4", 0, "Dozw. wejście w tryb serw."),
        flag("iOpcje4", 4, "Ogranicz ilość alarmów do 3 z jednej linii"),
        flag("iOpcje5", 0, "sygn. awarii do przeglądu").fromMinor(8),
        // Bit 7.3 belongs to OUT2's polarity up to revision 8, so the OUT1 input-only choice comes after.
        flag("iOpcje5", 3, "").in(kOut1).cell("tylko z we.", "").fromMinor(kLastOldLayout + 1),
        flag("iOpcje5", 1, "sygn. pam. alamu do przeglądu").fromMinor(kLastOldLayout + 1),
        // Revision 9 leaves the bit unused.
        flag("iOpcje5", 2, "sygn. nowej awarii").fromMinor(10),
    };
    // The fixed entries come before the moving ones, so the moving ones follow them in the row
    // order.
    rows.insert(rows.end(), fixed.begin(), fixed.end());

    // Up to revision 8 groups 6 and 7; from revision 9 group 6 and group 8.
    addMoving(rows, "glosny_sabotaz", "", "głośny sabotaż tylko w czuw.", flag("iOpcje5", 1, ""),
              flag("iOpcje4", 1, ""));
    addMoving(rows, "wygas_czuwanie", "", "wygaś sygn. czuwania", flag("iOpcje5", 2, ""),
              flag("iOpcje4", 2, ""));
    // OUT1's polarity moves from iOpcje4 bit 3 to bit 0 of the byte before iOpcje4.
    addMoving(rows, "polaryzacja_out1", kOut1, "Odwrotna polaryzacja", flag("iOpcje4", 3, ""),
              group8(0, "", ""));
    addMoving(rows, "polaryzacja_out2", kOut2, "Odwrotna polaryzacja", flag("iOpcje5", 3, ""),
              group8(1, "", ""));
    addMoving(rows, "polaryzacja_out3", kOut3, "Odwrotna polaryzacja", flag("iOpcje5", 4, ""),
              group8(2, "", ""));
    // In the old layout this bit, iOpcje4 bit 1, is the fire signal; from revision 9 the same bit
    // holds glosny_sabotaz. Which meaning applies depends on the data's revision.
    addMoving(rows, "pozar_jak_alarm", kOut1, "Sygnał POŻAR taki jak ALARM", flag("iOpcje4", 1, ""),
              group8(3, "", ""));
    addMoving(rows, "potwierdzanie", kOut1, "Potwierdzanie zał./wył./kas.", flag("iOpcje4", 2, ""),
              group8(4, "", ""));
}

void addTimes(std::vector<FieldDescriptor>& rows) {
    rows.push_back(field("iMaxBrakTel", Codec::Number, "Opóźnienie awarii tel.:").range(0, 99));
    rows.push_back(field("iMaxBrakAC", Codec::Number, "")
                       .cell("Opóźnienie zgłoszenia awarii zasilania AC:", "")
                       .measuredIn("min.")
                       .range(0, 99));
    // The ring count uses only the low three bits of its byte.
    rows.push_back(field("IleDzwonk", Codec::Number, "Ilość dzwonków:").bits(0x07).range(0, 7));
    rows.push_back(
        field("iCzasNaWy", Codec::Number, "").cell("Czas na wyjście:", "").measuredIn("sek.").range(0, 255));
    rows.push_back(field("iCzasAlMan", Codec::Number, "")
                       .cell("Czas alarmu w manip.:", "")
                       .measuredIn("sek.")
                       .range(0, 255));
    // OUT1's times are kept in units of 4 seconds.
    rows.push_back(field("iCzasAlSygn", Codec::FourSecondUnits, "")
                       .in(kOut1)
                       .cell("Czas alarmowania:", "")
                       .measuredIn("sek.")
                       .range(0, 1020));
    rows.push_back(field("iCzasOpSygn", Codec::FourSecondUnits, "")
                       .in(kOut1)
                       .cell("Opóźnienie sygn.:", "")
                       .measuredIn("sek.")
                       .range(0, 1020));
}

// InputOption is the byte within the four-byte input record, the bit within that byte, and the
// column head, which is also the field's name suffix.
struct InputOption {
    int byte;
    int bit;
    std::string_view head;
};
// The ten option toggles of an input, in column order: byte 2 bits 0..4, then byte 3 bits 0..4.
constexpr InputOption kInputOptions[] = {
    {2, 0, "A3"}, {2, 1, "AW"}, {2, 2, "BW"}, {2, 3, "P"},  {2, 4, "PU"},
    {3, 0, "RD"}, {3, 1, "RB"}, {3, 2, "AD"}, {3, 3, "CH"}, {3, 4, "ALM"},
};

void addInputs(std::vector<FieldDescriptor>& rows) {
    // Inputs 1..5 are the rows of the input grid; four bytes each from `TypCzWe0`.
    auto inputs = [](std::string_view name, Codec codec, int byte, std::string_view column) {
        // The names read "TypCzWe0.<name>", the same form the input/output page builds. array(5,
        // 4) gives five records four bytes apart, starting at TypCzWe0 plus the byte offset.
        return field(std::string("TypCzWe0.") + std::string(name), codec, "")
            .at("TypCzWe0", byte)
            .cell("", column)
            .array(kInputs, 4);
    };
    // Byte 0 is shared: the line type uses bits 4..6 (0x70) and the reaction the low nibble
    // (0x0F). A write to one must keep the other's bits.
    rows.push_back(inputs("typ_linii", Codec::VocabularyValue, 0, "Typ linii")
                       .bits(0x70)
                       .range(0, 5)
                       .codes(Vocabulary::LineType));
    rows.push_back(inputs("typ_reakcji", Codec::VocabularyValue, 0, "Typ Reakcji")
                       .bits(0x0F)
                       .range(0, 10)
                       .codes(Vocabulary::VelaReaction));
    rows.push_back(inputs("czas", Codec::Number, 1, "Czas na We.").range(0, 255));
    // For example, RB is byte 3 with mask 0x02, and PU is byte 2 with mask 0x10.
    for (const auto& option : kInputOptions) {
        rows.push_back(inputs(option.head, Codec::Flag, option.byte, option.head)
                           .bits(static_cast<uint8_t>(1u << option.bit)));
    }
    // FltrWe0 is a separate array of five single bytes, kept in milliseconds from 16 to 4080.
    rows.push_back(field("FltrWe0", Codec::Sensitivity, "")
                       .cell("", "Czułość")
                       .measuredIn("ms.")
                       .range(16, 4080)
                       .array(kInputs, 1));
}

void addOutputs(std::vector<FieldDescriptor>& rows) {
    for (int output = 2; output <= 3; ++output) {
        const std::string n = std::to_string(output);
        const std::string& group = output == 2 ? kOut2 : kOut3;
        // The function is stored as its index in the list, which grows with the revision.
        FieldDescriptor function = field("TypOut" + n, Codec::VocabularyValue, "")
                                       .in(group)
                                       .cell("Typ wyjścia:", "")
                                       .range(0, 255, Overflow::Refuse)
                                       .codes(Vocabulary::VelaOutputFunction);
        // function.output = output ties the output function to its output number, 2 or 3.
        function.output = output;
        rows.push_back(function);
        rows.push_back(field("CzasOut" + n, Codec::FourSecondUnits, "")
                           .in(group)
                           .cell("Czas działania:", "")
                           .measuredIn("sek.")
                           .range(0, 1020));
        rows.push_back(field("OpznOut" + n, Codec::FourSecondUnits, "")
                           .in(group)
                           .cell("Opóźnienie sygn.:", "")
                           .measuredIn("sek.")
                           .range(0, 1020)
                           .fromMinor(8));
    }
}

FieldDescriptor name(std::string_view entry, std::string_view label) {
    // A name takes kNameLength bytes and is stored without character conversion.
    return field(entry, Codec::Name, label).bytes(kNameLength).unconverted();
}

void addDownloadingAndNames(std::vector<FieldDescriptor>& rows) {
    // The computer's phone number has eight bytes and keeps the high nibble first, like the
    // station numbers.
    rows.push_back(field("NrKomp", Codec::Phone, "Nr telefonu do komputera:").bytes(8).straight());
    rows.push_back(field("HasCent", Codec::CommunicationPassword, "Hasło komunikacji centrali:")
                       .bytes(8)
                       .straight()
                       .secret());
    rows.push_back(field("HasKomp", Codec::CommunicationPassword, "Hasło komunikacji komp.:")
                       .bytes(8)
                       .straight()
                       .secret());
    // Six digits in the first three of the field's eight bytes.
    rows.push_back(field("HasloSerw", Codec::ServicePassword, "Hasło serwisowe").bytes(3).secret());
    // Input names are indexed from 0 and user names from 1, plus OpisUzM. The editor's name
    // columns and grid heads use the same numbering.
    for (int input = 0; input < kInputs; ++input)
        rows.push_back(name(indexed("OpisWe", input), "Nazwa wejścia " + std::to_string(input + 1)));
    for (int user = 1; user <= kUsers; ++user)
        rows.push_back(name(indexed("OpisUz", user), "Użytkownik " + std::to_string(user)));
    rows.push_back(name("OpisUzM", "Użytkownik M"));
}

std::vector<FieldDescriptor> buildMainFields() {
    // The firmware version and the RTC year are read-only. The clock correction runs from −19 to
    // 19 seconds per 24 hours.
    std::vector<FieldDescriptor> rows = {
        field("WersjaROM", Codec::Text, "Wersja oprogramowania centrali").bytes(6).readOnly(),
        field("Rok_RTC", Codec::Raw, "Rok zegara RTC").readOnly(),
        field("Kor_RTC", Codec::ClockCorrection, "")
            .cell("Korekta zegara", "")
            .measuredIn("sek./24h")
            .range(-19, 19),
    };
    // The sections are appended after the three identification rows, in this order.
    addOptions(rows);
    addTimes(rows);
    addInputs(rows);
    addOutputs(rows);
    addDownloadingAndNames(rows);
    return rows;
}

}  // namespace

const std::vector<FieldDescriptor>& velaMainFields() {
    // The list is built once, on the first call, and the same vector is returned to every caller
    // afterwards.
    static const std::vector<FieldDescriptor> rows = buildMainFields();
    return rows;
}

}  // namespace panlink
