// The Vela monitoring settings: the station with its two numbers, the panel identifier, the event codes of
// inputs, users and the system, and the test transmissions.

#include "editors/tarn_map_rows.h"
#include "editors/vela_map.h"

namespace panlink {

using namespace tarn_rows;

namespace {

// kInputs is the array length of each input-code column.
constexpr int kInputs = 5;

// Monitoring codes of the Vela keep the high nibble first.
FieldDescriptor code(std::string_view name, std::string_view group, std::string_view row,
                     std::string_view column) {
    // Group and cell place the code in its grid; either the row or the column name may be empty
    // for codes that are alone in their row or column.
    FieldDescriptor d = field(name, Codec::Code, "").straight();
    d.in(group).cell(row, column);
    return d;
}

// For each station, the phone and the format share the row "n:". Both carry station = n, which
// ties the pair to its station.
void addStation(std::vector<FieldDescriptor>& rows) {
    const std::string group = "Stacja monitorująca";
    for (int number = 1; number <= 2; ++number) {
        const std::string n = std::to_string(number);
        FieldDescriptor phone =
            field("NrStacji" + n, Codec::Phone, "").in(group).cell(n + ":", "").bytes(8).straight();
        phone.station = number;
        rows.push_back(phone);
        FieldDescriptor format = field("iFormatS" + n, Codec::VocabularyValue, "")
                                     .in(group)
                                     .cell(n + ":", "Format")
                                     .range(0, 255, Overflow::Refuse)
                                     .codes(Vocabulary::TransmissionFormat);
        format.station = number;
        rows.push_back(format);
    }
    // Four hex digits, one nibble each, fill these two bytes.
    rows.push_back(field("IdCentr", Codec::Identifier, "Identyfikator centrali:").bytes(2).straight());
    rows.push_back(field("OkresZaw", Codec::Number, "")
                       .cell("Okres zawieszania monitorowania:", "")
                       .measuredIn("min.")
                       .range(0, 99));
}

void addInputCodes(std::vector<FieldDescriptor>& rows) {
    struct Column {
        std::string_view entry;
        std::string_view caption;
    };
    // "Kody zdarzeń wejść": a row per input, a column per event.
    constexpr Column kColumns[] = {
        {"KodyAlWe", "Alarm"},     {"KodyRAlWe", "Koniec"},
        {"KodySabWe", "Sabotaż "}, {"KodyRSaWe", "Koniec sabotażu"},
        {"KodyBlk", "Blok."},      {"KodyRBlk", "Odblok."},
    };
    for (const auto& column : kColumns)
        rows.push_back(code(column.entry, "Kody zdarzeń wejść", "", column.caption).array(kInputs, 1));
}

void addUserCodes(std::vector<FieldDescriptor>& rows) {
    const std::string group = "Kody czuwań/alarmów";
    // Users 1..5 and the master, each with an arming and a disarming code.
    const std::vector<std::string> users = {"1", "2", "3", "4", "5", "M"};
    // named(users) gives the six elements the row names 1..5 and M that the monitoring page uses
    // to address them.
    rows.push_back(code("KodyZal", group, "", "Zał.").array(6, 1).named(users));
    rows.push_back(code("KodyWyl", group, "", "Wył.").array(6, 1).named(users));
    // The arming-input pair shares the row "Wejście zał./wył.", split by column into Zał. and Wył.
    rows.push_back(code("KodZalWe", group, "Wejście zał./wył.", "Zał."));
    rows.push_back(code("KodWylWe", group, "Wejście zał./wył.", "Wył."));
    struct Single {
        std::string_view entry;
        std::string_view row;
    };
    constexpr Single kSingles[] = {
        {"KodQuickA", "Szybkie załączenie"}, {"KodKasAl", "Kasowanie alarmu"}, {"PanicKpd", "Alarm NAPAD"},
        {"FireKpd", "Alarm POŻAROWY"},       {"AuxKpd", "Alarm MED."},         {"KodDuress", "Alarm PRZYMUS"},
        {"Kod3PErr", "Alarm 3 bł. hasła"},
    };
    // Single codes have a row name but an empty column name.
    for (const auto& single : kSingles)
        rows.push_back(code(single.entry, group, single.row, ""));
}

// System events 1..14; rows 1..8 have their codes in `KdSyst1`, 9..14 in `KdSyst2`, and rows 1..7 a
// restore code in `ReSyst1`.
constexpr std::string_view kSystemEvents[] = {
    "Awaria zasilania AC",     "Nienaładowany akumulator",
    "Uszk. bezpiecznika",      "Uszk. syreny OUT1",
    "Uszk. szyny manip.",      "Problemy z transm. do stacji",
    "Problem z zegarem RTC",   "Restart centrali",
    "Wyk. oddzwonienia",       "Pomyślny DWNL",
    "Nieudany DWNL",           "Test monitoringu",
    "Start trybu serwisowego", "Koniec trybu serwisowego",
};
// Events 1..8 go to KdSyst1; later events go to KdSyst2.
constexpr int kFirstSystemBlock = 8;
// Only events 1..7 have a restore code in ReSyst1.
constexpr int kRestoredEvents = 7;

void addSystemCodes(std::vector<FieldDescriptor>& rows) {
    const std::string group = "Kody zdarzeń systemowych";
    for (int event = 1; event <= static_cast<int>(std::size(kSystemEvents)); ++event) {
        const bool first = event <= kFirstSystemBlock;
        const std::string entry = first ? "KdSyst1" : "KdSyst2";
        // Names keep the event number, but the element counts within its own array. Event 3 is
        // KdSyst1 element 2, event 9 is "KdSyst2[9]" at element 0, and event 14 is element 5.
        const int element = first ? event - 1 : event - 1 - kFirstSystemBlock;
        rows.push_back(
            code(entry + '[' + std::to_string(event) + ']', group, kSystemEvents[event - 1], "Zdarz.")
                .at(entry, element));
        // A restore code sits at element event − 1 of ReSyst1 and shares the event's row under
        // "Koniec".
        if (event <= kRestoredEvents) {
            rows.push_back(
                code("ReSyst1[" + std::to_string(event) + ']', group, kSystemEvents[event - 1], "Koniec")
                    .at("ReSyst1", event - 1));
        }
    }
    // The keypad tamper pair comes last, after the fourteen numbered events.
    rows.push_back(code("KodSabKpd", group, "Sabotaż manipulatora", "Zdarz."));
    rows.push_back(code("RESabKpd", group, "Sabotaż manipulatora", "Koniec"));
}

void addTestTransmissions(std::vector<FieldDescriptor>& rows) {
    const std::string group = "Transmisje testowe";
    rows.push_back(field("CzasTMO", Codec::Time, "").in(group).cell("o godzinie:", "").bytes(2));
    rows.push_back(field("OkresTMO", Codec::Duration, "").in(group).cell("co:", "").bytes(3));
    // OkresTMO1 is defined only from minor revision 10.
    rows.push_back(
        field("OkresTMO1", Codec::Duration, "").in(group).cell("gdy czuwa:", "").bytes(3).fromMinor(10));
}

// The sections are appended in this order, and that order is the order of the returned rows.
std::vector<FieldDescriptor> buildMonitoringFields() {
    std::vector<FieldDescriptor> rows;
    addStation(rows);
    addInputCodes(rows);
    addUserCodes(rows);
    addSystemCodes(rows);
    addTestTransmissions(rows);
    return rows;
}

}  // namespace

const std::vector<FieldDescriptor>& velaMonitoringFields() {
    // The list is built once, on the first call; the static local makes that initialisation
    // thread-safe under C++11 and later.
    static const std::vector<FieldDescriptor> rows = buildMonitoringFields();
    return rows;
}

}  // namespace panlink
