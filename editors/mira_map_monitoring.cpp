// The Mira option bytes (groups 1..7) and the monitoring settings: stations, identifiers, event codes, the
// sets of events each station receives and the test transmissions.

#include "editors/mira_map.h"
#include "editors/tarn_map_rows.h"

namespace panlink {

using namespace tarn_rows;

namespace {

// The same partition letters and input count as in mira_map_main.cpp; each file keeps its own
// copy.
const std::vector<std::string> kPartitions = {"A", "B"};
constexpr int kInputs = 8;

// The option bytes as a flat list of flags and one-bit choices. A row marked fromKind exists only
// for kinds in that range, such as bit 3 of ee_swtch1 from Mira 6 on.
std::vector<FieldDescriptor> buildOptionFields() {
    std::vector<FieldDescriptor> rows = {
        // Group 1: notification and monitoring.
        flag("ee_swtch1", 7, "Powiadamianie słowne"),
        flag("ee_swtch1", 6, "Monitorowanie"),
        flag("ee_swtch1", 5, "Odpowiadanie na tel."),
        flag("ee_swtch1", 4, "Zawieszanie monitorowania"),
        flag("ee_swtch1", 3, "Ogranicz zapis. zadrz. \"Tr.Testowa\"").fromKind(kind::MiraV6, 0x6F),
        // Group 2: dialler.
        flag("ee_swtch2", 7, "Downloading z zewnątrz"),
        bitGroup("ee_swtch2", 6, 6, Codec::Choice, "Wybieranie").choose({{0, "Impulsowe"}, {1, "Tonowe"}}),
        flag("ee_swtch2", 5, "Podwójny komunikat"),
        flag("ee_swtch2", 4, "Ground Start"),
        flag("ee_swtch2", 3, "Bez testu sygnału centrali tel."),
        flag("ee_swtch2", 2, "Bez testu odebrania telefonu"),
        // Bit 2.1 switches the transmission on; bit 3.1 chooses the UA format (the Mira has no LV&BY).
        field("transmisja_out56", Codec::Out56Transmission, "Transmisja na OUT5/6")
            .at("ee_swtch2")
            .bits(0x02)
            .companion("ee_swtch3", 0x02),
        flag("ee_swtch2", 0, "Podwójne wywołanie"),
        // Group 3.
        flag("ee_swtch3", 6, "Downloading niedostępny w czuwaniu"),
        flag("ee_swtch3", 5, "Alarm po czasie na wyjście, jeśli nar. wejścia"),
        // Group 4.
        flag("ee_swtch4", 7, "Blokada trybu serwisowego"),
        flag("ee_swtch4", 6, "Blokada downloadingu"),
        bitGroup("ee_swtch4", 5, 5, Codec::Choice, "Wybieranie impulsowe").choose({{0, "1/2"}, {1, "1/1,5"}}),
        flag("ee_swtch4", 4, "Obsługa modułu ster. tel.").fromKind(kind::MiraPlus, 0x6F),
        // Group 5: partition options ("Opcje stref"); bit 3 is not offered.
        flag("opc_man", 0, "Bez szybkiego uzbr. strefy A"),
        flag("opc_man", 1, "Bez szybkiego uzbr. strefy B"),
        flag("opc_man", 2, "Bez szybkiego uzbr. całości"),
        flag("opc_man", 4, "Nie licz błędnych haseł"),
        flag("opc_man", 5, "Zablok. alarm NAPAD"),
        flag("opc_man", 6, "Zablok. alarm MEDYCZNY"),
        flag("opc_man", 7, "Zablok. alarm POŻAR"),
        // Group 6: keypad signalling ("Opcje manipulatora").
        flag("sygn_man", 0, "Alarm do skasowania"),
        flag("sygn_man", 1, "Alarm na czas"),
        flag("sygn_man", 2, "Sygn. wejść cicha/głośna"),
        flag("sygn_man", 3, "Sygn. GONGU"),
        flag("sygn_man", 4, "Sygn. AWARII"),
        flag("sygn_man", 5, "Sygn. WYJŚCIA"),
        flag("sygn_man", 6, "Sygn. WEJŚCIA"),
        flag("sygn_man", 7, "Potwierdzanie klawiszy"),
        // Group 7.
        flag("_OpcjeSystem5", 7, "Nie załączaj czuwania przy awarii akumulatora"),
        flag("_OpcjeSystem5", 6, "Automatyczne kasowanie liczników Auto-Reset"),
    };
    return rows;
}

// An event code's definition entry and the text used as both its label and its row.
struct NamedCode {
    std::string_view entry;
    std::string_view label;
};

// System events 1..19, reported through `zd_sys1`..`zd_sys3` (8, 6 and 5 bits), in row order.
constexpr NamedCode kReportedSystemEvents[] = {
    {"_ac_trbl", "Awaria zasilania AC"},        {"_ac_rest", "Powrót zasilania AC"},
    {"_batt_trbl", "Nienaładowany akumulator"}, {"_batt_rest", "Akumulator naładowany"},
    {"_ovl_out1", "Awaria wyjścia 1"},          {"_ovl_o1res", "Koniec awarii wyjścia 1"},
    {"_ovl_out2", "Awaria wyjścia 2"},          {"_ovl_o2res", "Koniec awarii wyjścia 2"},
    {"_ovl_aux", "Awaria wyjścia 3"},           {"_ovl_axres", "Koniec awarii wyjścia 3"},
    {"_progs_on", "Start trybu serwisowego"},   {"_progs_off", "Koniec trybu serwisowego"},
    {"_dwnl_start", "Start downloadingu"},      {"_dwnl_end", "Koniec downloadingu"},
    {"_alrm_fik", "Alarm poż. klaw."},          {"_alrm_pan", "Alarm napad. klaw."},
    {"_alrm_auxk", "Alarm med. klaw."},         {"_alrm_tmpm", "Alarm sab. klaw."},
    {"_alrm_3h", "Alarm 3 bł. hasła"},
};

// The system events without reporting bits.
constexpr NamedCode kFurtherSystemEvents[] = {
    {"_bzp_trbl", "Awaria zasilania manip."},
    {"_bzp_res", "Koniec awarii zas. manip."},
    {"_tlm_trbl", "Problemy z transm. do stacji"},
    {"_ovr_stm", "Przepełnienie bufora stacji"},
    {"_rtc_err", "Problem z zegarem RTC"},
    {"_ram_err", "Błąd pamięci RAM"},
    {"_restart", "Restart centrali"},
    {"_test_tlm", "Okresowa transmisja testowa"},
    {"_rtc_prog", "Program. zegara RTC"},
};

// Rows 1..5 of the input code table.
constexpr NamedCode kInputEventRows[] = {
    {"_alarm_lin", "Alarmy z wejść"},   {"_tamp_lin", "Sabotaż wejść"},     {"_viol_lin", "Naruszenia we."},
    {"_rest_lin", "Koniec nar. wejść"}, {"_tmplin_res", "Koniec sabotażu"},
};

// Partition events 1..8, named as in partition A; partition B's names end in 1 instead of 0.
constexpr NamedCode kPartitionEvents[] = {
    {"_arm_s", "Załączenie czuwania"},     {"_dis_s", "Wyłączenie czuwania"},
    {"_we_blks", "Blokowanie wejścia "},   {"_part_s", "Alarm PRZYMUS"},
    {"_arm_sil", "Zał. czuwania cichego"}, {"_arm_bp", "Zał. czuw. z blokadą"},
    {"_dur_s", "Częściowe zał. czuwania"}, {"_kd_qarm", "Szybkie załączenie"},
};

// Sets group, row and column directly, for rows whose row text is the event label or that need a
// column head.
FieldDescriptor placed(FieldDescriptor d, std::string_view group, std::string_view row,
                       std::string_view column) {
    d.group = group;
    d.row = row;
    d.column = column;
    return d;
}

// For each station, adds its telephone number, transmission format and identifier, each tagged
// with the 1-based station number, followed by the options both stations share.
void addStations(std::vector<FieldDescriptor>& rows) {
    for (int station = 1; station <= 2; ++station) {
        const std::string s = std::to_string(station);
        const std::string group = "Stacja " + s;
        FieldDescriptor phone =
            field("nr_tel_s" + s, Codec::Phone, "").in(group).cell("Numer telefonu:", "").bytes(8);
        phone.station = station;
        rows.push_back(phone);
        // Overflow::Refuse: a typed format outside 0..255 is not stored.
        FieldDescriptor format = field("format_s" + s, Codec::VocabularyValue, "")
                                     .in(group)
                                     .cell("Format transmisji:", "")
                                     .range(0, 255, Overflow::Refuse)
                                     .codes(Vocabulary::TransmissionFormat);
        format.station = station;
        rows.push_back(format);
        // One identifier per station, shown and typed as a code of two bytes.
        FieldDescriptor id =
            field("id_s" + s, Codec::Code, "").in("Identyfikatory:").cell(group, "").bytes(2);
        // The identifiers share the "Identyfikatory:" group, with the station's group name as the
        // row, so both stations' identifiers sit together.
        id.station = station;
        rows.push_back(id);
    }
    // Items are offered in list order, so the pick list starts with value 1 and shows 0, "Stacja 1
    // albo Stacja 2", third.
    rows.push_back(bitGroup("opcje_mon", 1, 0, Codec::Choice, "Stacje")
                       .choose({{1, "Tylko Stacja 1"},
                                {2, "Tylko Stacja 2"},
                                {0, "Stacja 1 albo Stacja 2"},
                                {3, "Stacja1 i Stacja2"}}));
    rows.push_back(flag("opcje_mon", 4, "Dodaj nr użytk. do kodu strefy"));
    rows.push_back(flag("opcje_mon", 5, "Dodaj nr wejścia do kodu wejść"));
    rows.push_back(flag("opcje_mon", 6, "Pomiń zdarz. nie akcept. przez S1"));
    rows.push_back(flag("opcje_mon", 7, "Pomiń zdarz. nie akcept. przez S2"));
}

// For each station, the bit sets of events it receives, placed in column S1 or S2 of the section
// that holds the matching codes.
void addReportingSets(std::vector<FieldDescriptor>& rows) {
    for (int station = 1; station <= 2; ++station) {
        const std::string s = std::to_string(station);
        const std::string to = " do Stacji " + s;
        const std::string column = "S" + s;
        // The partition stays 0 for the input and system sets, and is 1 or 2 for a partition's
        // sets.
        auto ofStation = [&](FieldDescriptor d, std::string_view group, int partition = 0) {
            d = placed(std::move(d), group, "", column);
            d.station = station;
            d.partition = partition;
            return d;
        };
        // Five members (mask 0x1F), one for each row of the input code table.
        rows.push_back(ofStation(field("zd_we_s" + s, Codec::BitSet, "Zdarzenia wejść" + to).bits(0x1F),
                                 "Kody  - wejścia/strefy"));
        rows.push_back(ofStation(
            field("zd_sys1_s" + s, Codec::BitSet, "Zdarzenia systemowe 1-8" + to).needsBothStations(),
            "Kody - system"));
        // The 19 reported system events are split over three bytes: zd_sys1 holds events 1..8,
        // zd_sys2 six bits for 9..14 and zd_sys3 five bits for 15..19.
        FieldDescriptor middle =
            ofStation(field("zd_sys2_s" + s, Codec::BitSet, "Zdarzenia systemowe 9-14" + to)
                          .bits(0x3F)
                          .needsBothStations(),
                      "Kody - system");
        // firstNumber makes bit 0 of zd_sys2 member 9; likewise bit 0 of zd_sys3 is member 15.
        middle.firstNumber = 9;
        rows.push_back(middle);
        FieldDescriptor last =
            ofStation(field("zd_sys3_s" + s, Codec::BitSet, "Zdarzenia systemowe 15-19" + to)
                          .bits(0x1F)
                          .needsBothStations(),
                      "Kody - system");
        last.firstNumber = 15;
        rows.push_back(last);
        // Each partition's events 1..8 go in zd_strP_sS and events 9..11 in three bits of
        // KK_SS_STP. The first name takes the partition index 0 or 1, the second takes 1 or 2.
        for (int p = 0; p < 2; ++p) {
            const std::string partition = "Strefa " + kPartitions[p];
            rows.push_back(ofStation(field("zd_str" + std::to_string(p) + "_s" + s, Codec::BitSet,
                                           partition + ": zdarzenia 1-8" + to)
                                         .needsBothStations(),
                                     partition, p + 1));
            // Rows 9..11 of the partition's events: station first, partition second in the name.
            FieldDescriptor more = ofStation(field("KK_S" + s + "_ST" + std::to_string(p + 1), Codec::BitSet,
                                                   partition + ": zdarzenia 9-11" + to)
                                                 .bits(0x07)
                                                 .needsBothStations(),
                                             partition, p + 1);
            // Bits 0..2 become members 9..11.
            more.firstNumber = 9;
            rows.push_back(more);
        }
    }
}

// Each event code is a Code field named by its definition entry, with its label as given.
FieldDescriptor code(std::string_view entry, std::string_view label) {
    return field(entry, Codec::Code, label);
}

// Places every event code as a row in its section, with the code itself in column KOD.
void addEventCodes(std::vector<FieldDescriptor>& rows) {
    // The reported and further system events share the "Kody - system" section; only the reported
    // ones have bits in the station sets.
    for (const auto& event : kReportedSystemEvents)
        rows.push_back(placed(code(event.entry, event.label), "Kody - system", event.label, "KOD"));
    for (const auto& event : kFurtherSystemEvents)
        rows.push_back(placed(code(event.entry, event.label), "Kody - system", event.label, "KOD"));
    // Each input event row is an array of eight codes, one per input, laid across the row. The
    // group text, with its two blanks, is the same literal addReportingSets uses for zd_we.
    for (const auto& row : kInputEventRows) {
        rows.push_back(placed(code(row.entry, row.label).array(kInputs, 1).across(), "Kody  - wejścia/strefy",
                              row.label, ""));
    }
    for (int p = 0; p < 2; ++p) {
        const std::string group = "Strefa " + kPartitions[p];
        for (const auto& event : kPartitionEvents) {
            // Partition event codes are found by entry name and partition index 0 or 1.
            FieldDescriptor row =
                placed(code(indexed(event.entry, p), event.label), group, event.label, "KOD");
            row.partition = p + 1;
            // The panel adds the user's number to a one-digit code of the events a user causes.
            row.appendsUserNumber = true;
            rows.push_back(row);
        }
        // kont_s1 and nkont_s1 are single entries that hold both partitions. Element p picks the
        // partition, and the field name takes the letter, as in "kont_s1[A]".
        auto ofPartition = [&](std::string_view entry, int element, std::string_view label) {
            FieldDescriptor row = placed(
                field(std::string(entry) + '[' + kPartitions[p] + ']', Codec::Code, label).at(entry, element),
                group, label, "KOD");
            row.partition = p + 1;
            return row;
        };
        rows.push_back(ofPartition("kont_s1", p, "Wejście/Wyjście (Obchód)"));
        rows.push_back(ofPartition("nkont_s1", p, "Brak obchodu wartownika"));
        // _KasAlarmuStr is indexed from 1, unlike the partition entries above, which are indexed
        // from 0.
        FieldDescriptor reset = placed(code(indexed("_KasAlarmuStr", p + 1), "Kasowanie alarmu"), group,
                                       "Kasowanie alarmu", "KOD");
        reset.partition = p + 1;
        rows.push_back(reset);
    }
}

// The test transmission time takes two bytes and the interval three; from Mira 6 on there is also
// a separate interval for when the system is armed.
void addTestTransmissions(std::vector<FieldDescriptor>& rows) {
    rows.push_back(
        field("czas_tlm", Codec::Time, "").in("Transmisje testowe").cell("o godzinie:", "").bytes(2));
    rows.push_back(field("maxcz_tlm", Codec::Duration, "").in("Transmisje testowe").cell("co:", "").bytes(3));
    rows.push_back(field("_TrTestPoArmed", Codec::Duration, "")
                       .in("Transmisje testowe")
                       .cell("gdy czuwa:", "")
                       .bytes(3)
                       .fromKind(kind::MiraV6, 0x6F));
}

// Rows follow the call order: stations, reporting sets, event codes, test transmissions.
std::vector<FieldDescriptor> buildMonitoringFields() {
    std::vector<FieldDescriptor> rows;
    addStations(rows);
    addReportingSets(rows);
    addEventCodes(rows);
    addTestTransmissions(rows);
    return rows;
}

}  // namespace

// Built once, on the first call; every later call returns the same vector.
const std::vector<FieldDescriptor>& miraOptionFields() {
    static const std::vector<FieldDescriptor> rows = buildOptionFields();
    return rows;
}

// Built once, on the first call; every later call returns the same vector.
const std::vector<FieldDescriptor>& miraMonitoringFields() {
    static const std::vector<FieldDescriptor> rows = buildMonitoringFields();
    return rows;
}

}  // namespace panlink
