// The Tarn monitoring settings: stations, identifiers, event codes and the sets of events each station
// receives, and the fields of kind 5 and 6 and later that have no definition entry.

#include "editors/tarn_map.h"
#include "editors/tarn_map_rows.h"

namespace panlink {

using namespace tarn_rows;

namespace {

// A definition entry name paired with the caption the code tables show for it.
struct NamedCode {
    std::string_view entry;
    std::string_view label;
};

// System events 1..16 (reported through `zd_sys*`), in address order.
constexpr NamedCode kSystemEvents[] = {
    {"_ac_trbl", "Awaria zasilania AC"},        {"_ac_rest", "Powrót zasilania AC"},
    {"_batt_trbl", "Nienaładowany akumulator"}, {"_batt_rest", "Akumulator naładowany"},
    {"_ovl_out1", "Awaria wyjścia 1"},          {"_ovl_o1res", "Koniec awarii wyjścia 1"},
    {"_ovl_out2", "Awaria wyjścia 2"},          {"_ovl_o2res", "Koniec awarii wyjścia 2"},
    {"_ovl_aux", "Awaria wyjścia 3"},           {"_ovl_axres", "Koniec awarii wyjścia 3"},
    {"_prnt_err", "Awaria drukarki"},           {"_prnt_res", "Koniec awarii drukarki"},
    {"_progs_on", "Start trybu serwisowego"},   {"_progs_off", "Koniec trybu serwisowego"},
    {"_dwnl_start", "Start downloadingu"},      {"_dwnl_end", "Koniec downloadingu"},
};

// The further system events, without reporting bits, in address order (756..765).
constexpr NamedCode kFurtherSystemEvents[] = {
    {"_ovl_out4", "Awaria wyjścia 4"},
    {"_ovl_o4res", "Koniec awarii wyjścia 4"},
    {"_tlm_trbl", "Problemy z transm. do stacji"},
    {"_ovr_stm", "Przepełnienie bufora stacji"},
    {"_rtc_err", "Problem z zegarem RTC"},
    {"_ram_err", "Błąd pamięci RAM"},
    {"_restart", "Restart centrali"},
    {"_test_tlm", "Okresowa transmisja testowa"},
    {"_ovl_out7", "Awaria zasilania manip."},
    {"_ovl_o7res", "Koniec awarii zas. manip."},
};

// Rows 1..7 of the input code table.
constexpr NamedCode kInputEventRows[] = {
    {"_alarm_lin", "Alarmy z wejść"}, {"_tamp_lin", "Sabotaż wejść"},     {"_trbl_lin", "Awarie wejść"},
    {"_viol_lin", "Naruszenia we."},  {"_rest_lin", "Koniec nar. wejść"}, {"_tmplin_res", "Koniec sabotażu"},
    {"_trblin_res", "Koniec awarii"},
};

// Captions of the 16 partition events, indexed by event number minus one when the partition code
// rows are built.
constexpr std::string_view kPartitionEvents[16] = {
    "Załączenie czuwania",
    "Zał. czuwania cichego",
    "Zał. czuw. z blokadą",
    "Kasowanie alarmu",
    "Wyłączenie czuwania",
    "Wył. czuwania i alarmu",
    "Program. zegara RTC",
    "Blokowanie wejścia",
    "Alarm POŻAROWY",
    "Alarm NAPAD",
    "Alarm MED.",
    "Alarm sabotażowy",
    "Alarm 3 bł. hasła",
    "Alarm PRZYMUS",
    "Zał. czuw. strefy wewn.",
    "Wył. czuw. strefy wewn.",
};

// Row 6 of the partition codes shares its bytes with option byte 5 and the test period from kind 5.
constexpr int kDisarmWithAlarmRow = 6;
// Events 1..8 of a partition are caused by a user.
constexpr int kLastUserEvent = 8;

// Shorthand for a field stored with the code codec; callers then position it in a table with
// placed.
FieldDescriptor code(std::string_view entry, std::string_view label) {
    return field(entry, Codec::Code, label);
}

// Builds the monitoring rows in order: for each station a telephone number and a transmission
// format in the group "Stacja N", then the monitoring option byte, the event identifiers of both
// stations, and the test transmission time. Each descriptor carries its station number. Partition
// identifiers also carry their partition 1..4, while the others keep partition 0.
std::vector<FieldDescriptor> buildMonitoringFields() {
    std::vector<FieldDescriptor> rows;
    for (int station = 1; station <= 2; ++station) {
        const std::string s = std::to_string(station);
        const std::string group = "Stacja " + s;
        FieldDescriptor phone =
            field("nr_tel_s" + s, Codec::Phone, "").in(group).cell("Numer telefonu:", "").bytes(8);
        phone.station = station;
        rows.push_back(phone);
        // The range spans the whole byte, and the value captions come from the TransmissionFormat
        // vocabulary.
        FieldDescriptor format = field("format_s" + s, Codec::VocabularyValue, "")
                                     .in(group)
                                     .cell("Format transmisji:", "")
                                     .range(0, 255, Overflow::Refuse)
                                     .codes(Vocabulary::TransmissionFormat);
        format.station = station;
        rows.push_back(format);
    }
    // The four items are listed in display order, not by value, so value 0 comes third.
    rows.push_back(bitGroup("opcje_mon", 1, 0, Codec::Choice, "Stacje")
                       .choose({{1, "Tylko Stacja 1"},
                                {2, "Tylko Stacja 2"},
                                {0, "Stacja 1 albo Stacja 2"},
                                {3, "Stacja1 i Stacja2"}}));
    rows.push_back(flag("opcje_mon", 2, "Sortowanie w/g ident. do Stacji 1"));
    rows.push_back(flag("opcje_mon", 3, "Sortowanie w/g ident. do Stacji 2"));
    rows.push_back(flag("opcje_mon", 4, "Dodaj nr użytk. do kodu strefy"));
    rows.push_back(flag("opcje_mon", 5, "Dodaj nr wejścia do kodu wejść"));
    rows.push_back(flag("opcje_mon", 6, "Pomiń zdarz. nie akcept. przez S1"));
    rows.push_back(flag("opcje_mon", 7, "Pomiń zdarz. nie akcept. przez S2"));

    for (int station = 1; station <= 2; ++station) {
        const std::string prefix = "id_s" + std::to_string(station) + '_';
        // The table "Ident. zdarzeń" has a column per station.
        auto identifier = [&](const std::string& entry, const std::string& row, int partition = 0) {
            FieldDescriptor id = field(entry, Codec::Identifier, "")
                                     .in("Ident. zdarzeń")
                                     .cell(row, "Stacja " + std::to_string(station));
            id.bytes(2);
            id.station = station;
            id.partition = partition;
            return id;
        };
        rows.push_back(identifier(prefix + "lin", "Wejść"));
        // Each station gets six identifiers: inputs, the four partitions and the system. Partition
        // p is tagged p + 1.
        for (int p = 0; p < 4; ++p)
            rows.push_back(identifier(indexed(prefix + "str", p), "Strefy " + kPartitionLetters[p], p + 1));
        rows.push_back(identifier(prefix + "syst", "System"));
    }
    rows.push_back(
        field("czas_tlm", Codec::Time, "").in("Transmisja testowa").cell("o godzinie:", "").bytes(2));
    return rows;
}

// Places a descriptor in a grid without changing its caption.
FieldDescriptor placed(FieldDescriptor d, std::string_view group, std::string_view row,
                       std::string_view column) {
    d.group = group;
    d.row = row;
    d.column = column;
    return d;
}

// Builds the event code tables. First come, for each station, the bit sets that select which
// events the station receives; then come the code bytes themselves, either in the "KOD" column or
// spread across their row. Every station set goes to column "S1" or "S2" with an empty row name,
// and partition sets also carry their partition 1..4.
std::vector<FieldDescriptor> buildEventCodeFields() {
    std::vector<FieldDescriptor> rows;
    // Which events each station receives: the station columns "S1" and "S2" of the code tables.
    for (int station = 1; station <= 2; ++station) {
        const std::string s = std::to_string(station);
        const std::string to = " do Stacji " + s;
        const std::string column = "S" + s;
        // Takes the descriptor by value and returns the placed copy, so the temporary from a
        // builder chain can be passed straight in.
        auto ofStation = [&](FieldDescriptor d, std::string_view group, int partition = 0) {
            d = placed(std::move(d), group, "", column);
            d.station = station;
            d.partition = partition;
            return d;
        };
        // Bit 7 is shared by the two line-block rows, which exist from kind 6.
        rows.push_back(
            ofStation(field("zd_we_s" + s, Codec::BitSet, "Zdarzenia wejść" + to).bits(0x7F).fromKind(1, 5),
                      "Kody - wejścia"));
        // The same entry is listed twice with disjoint kind ranges, so each kind sees only one of
        // the rows. The input sets are the only station sets without needsBothStations, so they
        // stay editable when just one station is used.
        rows.push_back(ofStation(field("zd_we_s" + s, Codec::BitSet, "Zdarzenia wejść" + to).fromKind(6),
                                 "Kody - wejścia"));
        rows.push_back(ofStation(
            field("zd_sys1_s" + s, Codec::BitSet, "Zdarzenia systemowe 1-8" + to).needsBothStations(),
            "Kody - system"));
        FieldDescriptor high = ofStation(
            field("zd_sys2_s" + s, Codec::BitSet, "Zdarzenia systemowe 9-16" + to).needsBothStations(),
            "Kody - system");
        // Numbers the bits of the second system byte from 9, matching events 9..16.
        high.firstNumber = 9;
        rows.push_back(high);
        for (int p = 0; p < 4; ++p) {
            // Two bytes give one bit for each of the sixteen partition events.
            rows.push_back(ofStation(field("zd_str" + std::to_string(p) + "_s" + s, Codec::BitSet,
                                           "Strefa " + kPartitionLetters[p] + ": zdarzenia" + to)
                                         .bytes(2)
                                         .needsBothStations(),
                                     "Strefa " + kPartitionLetters[p], p + 1));
        }
    }

    // Codes in the "KOD" column of their row; the guard codes and the input codes run across their row.
    rows.push_back(
        placed(code("_wewy_us", "Wejście/Wyjście (Obchód)").array(4, 1).named(kPartitionLetters).across(),
               "Kody - strefy", "Wejście/Wyjście (Obchód)", ""));
    rows.push_back(
        placed(code("_tm_kktr", "Brak obchodu wartownika").array(4, 1).named(kPartitionLetters).across(),
               "Kody - strefy", "Brak obchodu wartownika", ""));
    for (const auto& event : kSystemEvents)
        rows.push_back(placed(code(event.entry, event.label), "Kody - system", event.label, "KOD"));
    for (const auto& event : kFurtherSystemEvents)
        rows.push_back(placed(code(event.entry, event.label), "Kody - system", event.label, "KOD"));
    // Each input row holds one code per input, sixteen across the row.
    for (const auto& row : kInputEventRows)
        rows.push_back(
            placed(code(row.entry, row.label).array(16, 1).across(), "Kody - wejścia", row.label, ""));

    // Builds 64 rows. For partition p, event n becomes the entry "<partition entry>[n]" at byte n
    // - 1 of that partition's record; event 6, for example, sits at byte 5.
    for (int p = 0; p < 4; ++p) {
        const std::string entry = indexed("_zd_str", p);
        for (int event = 1; event <= 16; ++event) {
            FieldDescriptor row = field(entry + '[' + std::to_string(event) + ']', Codec::Code, "")
                                      .in("Strefa " + kPartitionLetters[p])
                                      .cell(kPartitionEvents[event - 1], "")
                                      .at(entry, event - 1);
            row.column = "KOD";
            row.partition = p + 1;
            // Limited to kinds 1..4, because from kind 5 these bytes hold other settings.
            if (event == kDisarmWithAlarmRow)
                row.fromKind(1, 4);
            // The panel adds the user's number to a one-digit code of the events a user causes.
            row.appendsUserNumber = event <= kLastUserEvent;
            rows.push_back(row);
        }
    }
    return rows;
}

// Holds the fields that have no definition entry, mostly at fixed offsets from kind 6. The TELIM
// slots and the line block and unblock codes take 768..783, 784..799 and 800..815. Then come the
// test period from 817, the radio address at 820, the radio test from 821, and the two prefixes at
// 824 and 825. Offset 816 between them is option byte 5 for kind 6 and later.
std::vector<FieldDescriptor> buildFixedFields() {
    // Hex digit names for the sixteen TELIM slots.
    const std::vector<std::string> slots = {"0", "1", "2", "3", "4", "5", "6", "7",
                                            "8", "9", "A", "B", "C", "D", "E", "F"};
    return {
        // Kind 5 keeps the test period in byte 5 of partition records B..D; later kinds at 817.
        field("okres_tlm", Codec::Duration, "Transmisja testowa: co:")
            .at("_zd_str1", 5)
            .bytes(3, 16)
            .fromKind(5, 5),
        field("okres_tlm", Codec::Duration, "Transmisja testowa: co:").fixed(817).bytes(3).fromKind(6),
        field("telim", Codec::TelimSlot, "TELIM Meldungen").fixed(768).array(16, 1).named(slots).fromKind(6),
        placed(
            field("blok_lin", Codec::Code, "Zablokowanie linii").fixed(784).array(16, 1).across().fromKind(6),
            "Kody - wejścia", "Zablokowanie linii", ""),
        placed(field("odblok_lin", Codec::Code, "Odblokowanie linii")
                   .fixed(800)
                   .array(16, 1)
                   .across()
                   .fromKind(6),
               "Kody - wejścia", "Odblokowanie linii", ""),
        field("adr_radio", Codec::Number, "Adres radia:").fixed(820).range(0, 7).fromKind(6),
        field("test_radio", Codec::Duration, "Test co:").fixed(821).bytes(2).fromKind(6),
        field("prefiks_s1", Codec::SwappedHexByte, "Telim Prefix Stacja 1:").fixed(824).fromKind(6),
        field("prefiks_s2", Codec::SwappedHexByte, "Telim Prefix Stacja 2:").fixed(825).fromKind(6),
    };
}

}  // namespace

// Each table is built on first call and kept in a function-local static, so later calls return the
// same vector.
const std::vector<FieldDescriptor>& tarnMonitoringFields() {
    static const std::vector<FieldDescriptor> rows = buildMonitoringFields();
    return rows;
}

const std::vector<FieldDescriptor>& tarnEventCodeFields() {
    static const std::vector<FieldDescriptor> rows = buildEventCodeFields();
    return rows;
}

const std::vector<FieldDescriptor>& tarnFixedFields() {
    static const std::vector<FieldDescriptor> rows = buildFixedFields();
    return rows;
}

}  // namespace panlink
