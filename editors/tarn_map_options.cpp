// The Tarn option bytes (groups 1..5) and the partition options and input sets.

#include "editors/tarn_map.h"
#include "editors/tarn_map_rows.h"

namespace panlink {

using namespace tarn_rows;

namespace {

// Option byte 5 has no definition entry: kind 5 keeps it in byte 5 of the first partition-code record,
// kind 6 and later at 816.
constexpr uint16_t kOption5From6 = 816;

struct OptionBit {
    int bit;
    std::string_view label;
    DeviceKind fromKind;
};

std::vector<FieldDescriptor> option5(std::initializer_list<OptionBit> bits) {
    std::vector<FieldDescriptor> rows;
    for (const auto& option : bits) {
        const auto mask = static_cast<uint8_t>(1u << option.bit);
        const std::string name = "opcje5." + std::to_string(option.bit);
        if (option.fromKind <= 5) {
            rows.push_back(
                field(name, Codec::Flag, option.label).at("_zd_str0", 5).bits(mask).fromKind(5, 5));
        }
        rows.push_back(field(name, Codec::Flag, option.label).fixed(kOption5From6).bits(mask).fromKind(6));
    }
    return rows;
}

std::vector<FieldDescriptor> buildOptionFields() {
    std::vector<FieldDescriptor> rows = {
        // Group 1: notification, monitoring and printer.
        flag("ee_swtch1", 7, "Powiadamianie słowne"),
        flag("ee_swtch1", 6, "Monitorowanie"),
        flag("ee_swtch1", 5, "Odpowiadanie na tel."),
        flag("ee_swtch1", 4, "Drukowanie bieżące"),
        flag("ee_swtch1", 3, "Auto-LF"),
        bitGroup("ee_swtch1", 2, 2, Codec::Choice, "Transmisja").choose({{0, "1200"}, {1, "2400"}}),
        // Bit 1 clear means no parity whatever bit 0 holds; choosing "Brak" stores 00.
        bitGroup("ee_swtch1", 1, 0, Codec::Choice, "Parzystość")
            .choose({{0, "Brak"}, {2, "Odd"}, {3, "Even"}, alias(1, "Brak")}),
        // Group 2: dialler.
        flag("ee_swtch2", 7, "Downloading z zewnątrz"),
        bitGroup("ee_swtch2", 6, 6, Codec::Choice, "Wybieranie").choose({{0, "Impulsowe"}, {1, "Tonowe"}}),
        flag("ee_swtch2", 5, "Podwójny komunikat"),
        flag("ee_swtch2", 4, "Ground Start"),
        flag("ee_swtch2", 3, "Bez testu sygnału centrali tel."),
        flag("ee_swtch2", 2, "Bez testu odebrania telefonu"),
        // Bit 2.1 switches the transmission on; the format is in bits 3.1..0 from kind 3.
        field("transmisja_out56", Codec::Out56Transmission, "Transmisja na OUT5/6")
            .at("ee_swtch2")
            .bits(0x02)
            .fromKind(1, 2),
        field("transmisja_out56", Codec::Out56Transmission, "Transmisja na OUT5/6")
            .at("ee_swtch2")
            .bits(0x02)
            .companion("ee_swtch3", 0x03)
            .fromKind(3),
        flag("ee_swtch2", 0, "Podwójne wywołanie"),
        // Group 3, kind 3 and later.
        flag("ee_swtch3", 7, "Tryb serwisowy niedostępny w czuwaniu").fromKind(3),
        flag("ee_swtch3", 6, "Downloading niedostępny w czuwaniu").fromKind(3),
        flag("ee_swtch3", 5, "Alarm po czasie na wyjście, jeśli nar. wejścia").fromKind(3),
        flag("ee_swtch3", 4, "Alarmy POŻAR niezależne w strefach").fromKind(3),
        flag("ee_swtch3", 3, "Alarmy z klawiatur niezależne w strefach").fromKind(3),
        flag("ee_swtch3", 2, "Zawieszanie monitorowania").fromKind(3),
        // Group 4, kind 4 and later.
        flag("ee_swtch4", 7, "Blokada trybu serwisowego").fromKind(4),
        flag("ee_swtch4", 6, "Obsługa modułu ster. tel.").fromKind(4),
        bitGroup("ee_swtch4", 5, 5, Codec::Choice, "Wybieranie impulsowe")
            .choose({{0, "1/2"}, {1, "1/1,5"}})
            .fromKind(4),
        flag("ee_swtch4", 4, "Globalny zasięg haseł użytkowników").fromKind(4),
    };
    // The "P" flags of timers 1..4 are bits 3..0.
    for (int timer = 1; timer <= 4; ++timer) {
        rows.push_back(flag("ee_swtch4", 4 - timer, "Timer " + std::to_string(timer) + ": P").fromKind(4));
    }
    const auto group5 = option5({
        {7, "Nie załączaj czuwania przy awarii akumulatora", 5},
        {6, "Automatyczne kasowanie liczników Auto-Reset", 5},
        {5, "Tryb Serwisowy tylko w jednej strefie", 5},
        {4, "Komunikat serwisowy po alarmie sabotażowym", 5},
        {3, "Sygnalizacja awarii do skasowania", 6},
        {2, "Głośny alarm sabotażow tylko w czuwaniu", 6},
        {1, "Ogranicz ilość alarmów do 3 z jednej linii", 6},
        {0, "Monitorowanie radiowe", 6},
    });
    rows.insert(rows.end(), group5.begin(), group5.end());
    return rows;
}

// Bits 0..15 of a partition's option word: the low byte `opc_str`, the high byte `sygn_str`.
constexpr std::string_view kPartitionOptions[16] = {
    "",  // bits 0..2 name the other partitions
    "",
    "",
    "Bez szybkiego uzbrajania",
    "Nie licz błędnych haseł",
    "Zablok. alarm NAPAD",
    "Zablok. alarm MEDYCZNY",
    "Zablok. alarm POŻAR",
    "Alarm do skasowania",
    "Alarm na czas",
    "Sygn. wejść cicha/głośna",
    "Sygn. GONGU",
    "Sygn. AWARII",
    "Sygn. WYJŚCIA",
    "Sygn. WEJŚCIA",
    "Potwierdzanie klawiszy",
};

std::vector<FieldDescriptor> buildPartitionFields() {
    std::vector<FieldDescriptor> rows;
    for (int p = 0; p < 4; ++p) {
        // Each partition is a block of rows in the input grid and a column of the option grid.
        const std::string group = "Strefa " + kPartitionLetters[p];
        auto ofPartition = [&](FieldDescriptor d, std::string_view row) {
            d.in(group).cell(row, "");
            d.partition = p + 1;
            return d;
        };
        rows.push_back(
            ofPartition(field(indexed("we_strefy", p), Codec::BitSet, "").bytes(2), "Należące do strefy:"));
        rows.push_back(ofPartition(field(indexed("we_blkc_s", p), Codec::BitSet, "").bytes(2),
                                   "Automatycznie blokowane:"));
        rows.push_back(ofPartition(field(indexed("we_blks_s", p), Codec::BitSet, "").bytes(2).fromKind(3),
                                   "Blok. przy braku wyjścia:"));
        rows.push_back(ofPartition(field(indexed("we_wysw_s", p), Codec::BitSet, "").bytes(2),
                                   "Wyświetlane w manip. LED:"));

        // "Blokada GOTO:" names the three other partitions in alphabetical order.
        int bit = 0;
        for (int other = 0; other < 4; ++other) {
            if (other == p)
                continue;
            rows.push_back(ofPartition(flag(indexed("opc_str", p), bit++, ""),
                                       "Blokada GOTO: " + kPartitionLetters[other]));
        }
        for (int word = 3; word < 16; ++word) {
            const std::string entry = word < 8 ? indexed("opc_str", p) : indexed("sygn_str", p);
            rows.push_back(ofPartition(flag(entry, word % 8, ""), kPartitionOptions[word]));
        }
    }
    return rows;
}

}  // namespace

const std::vector<FieldDescriptor>& tarnOptionFields() {
    static const std::vector<FieldDescriptor> rows = buildOptionFields();
    return rows;
}

const std::vector<FieldDescriptor>& tarnPartitionFields() {
    static const std::vector<FieldDescriptor> rows = buildPartitionFields();
    return rows;
}

}  // namespace panlink
