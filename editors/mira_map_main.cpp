// The Mira image: identification, global parameters, timers, inputs with the control input, partitions,
// outputs, dialler and notification.

#include "editors/mira_map.h"
#include "editors/tarn_map.h"
#include "editors/tarn_map_rows.h"

namespace panlink {

using namespace tarn_rows;

namespace {

// These counts size the input grid, the output groups and the notification rows; the keypad names
// use the same 8 inputs and 5 outputs.
constexpr int kInputs = 8;
constexpr int kOutputs = 5;
constexpr int kNotificationNumbers = 4;
// Index 0 is partition A and index 1 is B; the notification flags pick their letter with 7 - bit.
const std::vector<std::string> kPartitions = {"A", "B"};

// One bit of the input options byte: its bit number, the short column head and the hint that
// becomes part of the label.
struct InputOption {
    int bit;
    std::string_view head;
    std::string_view hint;
};
// Column heads of the input option bits, bit 7 first; the meanings are the Tarn's ("G" is its "CH").
constexpr InputOption kInputOptions[] = {
    {7, "P", "Kontrolowana przy zał. czuwania (PRIORITY)"},
    {6, "G", "Sygnalizuje GONG w manipulatorze (CHIME)"},
    {5, "A1", "Automatycznie blokowana po 1 alarmie (AUTORESET 1)"},
    {4, "A3", "Automatycznie blokowana po 3 alarmach (AUTORESET 3)"},
    {3, "AD", "Nie monitoruj, gdy naruszono w czasie na wejście (ABORT DELAY)"},
    {2, "PU", "Bez alarmów przez 120 sek. po zał. zasilania (POWER UP DELAY)"},
    {1, "RB", "Kod powrotu po alarmowaniu (RESTORE AFTER BELL)"},
    {0, "RD", "Kod powrotu po skasowaniu alarmu (REATORE AFTER DISARM)"},
};

// Global timings, counters and timers. The BCD fields hold 0..99, the most one packed byte can
// show.
void addGlobalParameters(std::vector<FieldDescriptor>& rows) {
    rows.push_back(
        field("ee_gt_we", Codec::Bcd, "").cell("Czas na wejście", "").measuredIn("sek.").range(0, 99));
    rows.push_back(
        field("ee_gt_wy", Codec::Bcd, "").cell("Czas na wyjście", "").measuredIn("sek.").range(0, 99));
    rows.push_back(field("ee_gt_al", Codec::Bcd, "").cell("Czas alarmu", "").measuredIn("sek.").range(0, 99));
    rows.push_back(field("ac_trdel", Codec::Bcd, "")
                       .cell("Opóźnienie awarii zas. AC", "")
                       .measuredIn("min.")
                       .range(0, 99));
    // Three counters, each with a maximum in the low three bits (0..7) and a counting time of one
    // byte (0..255).
    for (int counter = 1; counter <= 3; ++counter) {
        const std::string group = "Licznik " + std::to_string(counter);
        rows.push_back(field(indexed("licz_ll", counter), Codec::Number, "")
                           .in(group)
                           .cell("Maksimum licznika", "")
                           .bits(0x07)
                           .range(0, 7));
        rows.push_back(field(indexed("twd_lc", counter), Codec::Number, "")
                           .in(group)
                           .cell("Czas zliczania", "")
                           .measuredIn("sek.")
                           .range(0, 255));
    }
    // Timers 1..4: on and off times and a function nibble each; the Mira timers have no "P" flag.
    for (int timer = 0; timer < 4; ++timer) {
        // Definition entries are numbered from 0 while the groups are numbered from 1, so timer 0
        // shows as "Timer 1".
        const std::string entry = indexed("timer_", timer);
        const std::string group = "Timer " + std::to_string(timer + 1);
        rows.push_back(
            field(entry + ".on", Codec::Time, "").in(group).cell("", "Zał.").at(entry, 0).bytes(2));
        rows.push_back(
            field(entry + ".off", Codec::Time, "").in(group).cell("", "Wył.").at(entry, 2).bytes(2));
        // Two timers share one tim_fun byte. timer / 2 picks the byte, and an even timer takes the
        // high nibble, so timer 2 is byte 1 with 0xF0 and timer 3 is byte 1 with 0x0F.
        // Overflow::Zero turns a typed function above 9 into 0.
        FieldDescriptor function =
            field("tim_fun[" + std::to_string(timer + 1) + "]", Codec::VocabularyValue, "")
                .in(group)
                .cell("", "Funkcja")
                .at("tim_fun", timer / 2)
                .bits(timer % 2 == 0 ? 0xF0 : 0x0F)
                .range(0, 9, Overflow::Zero)
                .codes(Vocabulary::MiraTimerFunction);
        // timer keeps the 1-based number the group shows, not the loop index.
        function.timer = timer + 1;
        rows.push_back(function);
    }
}

void addInputs(std::vector<FieldDescriptor>& rows) {
    // Inputs 1..8 are the rows of the input grid; each descriptor is a column.
    auto inputs = [](FieldDescriptor row, std::string_view column, std::string_view unit = {}) {
        return row.cell("", column).measuredIn(unit).array(kInputs, 1);
    };
    rows.push_back(inputs(field("czulosc_we", Codec::Sensitivity, "").range(16, 4080), "Czułość", "ms."));
    rows.push_back(
        inputs(field("typ_czujnik", Codec::VocabularyValue, "").range(0, 5).codes(Vocabulary::LineType),
               "Typ linii"));
    rows.push_back(inputs(
        field("typ_wejscia", Codec::BcdVocabularyValue, "").range(0, 19).codes(Vocabulary::TarnReaction),
        "Typ Reakcji"));
    rows.push_back(inputs(field("czas_na_we", Codec::Bcd, "").range(0, 99), "Opóźnienie", "sek."));
    // One flag column for each option bit, in table order with bit 7 first.
    for (const auto& option : kInputOptions) {
        FieldDescriptor bit = inputs(flag("opcje_we", option.bit, ""), option.head);
        // The column shows only the head, so the label joins head and hint, for example "P:
        // Kontrolowana przy zał. czuwania (PRIORITY)".
        bit.label = std::string(option.head) + ": " + std::string(option.hint);
        rows.push_back(bit);
    }

    // The control input CTL: what it does (bits 4..6) and in which partitions (bits 0..1).
    rows.push_back(bitGroup("fun_aux", 6, 4, Codec::Choice, "")
                       .in("Wejście sterujące CTL")
                       .cell("Funkcja", "")
                       .choose({{0, "Niewykorzystane"},
                                {1, "Załącza czuwanie"},
                                {2, "Wyłącza czuwanie"},
                                {3, "alarm POŻAR"},
                                {4, "alarm NAPAD"},
                                {5, "Alarm MED."},
                                {6, "Zał./wył. czuwanie"},
                                {7, "Kasuje alarm"}}));
    // The three bits 6..4 above give eight functions, and all eight are listed; bits 1..0 give
    // four scopes, with 3 meaning both partitions.
    rows.push_back(
        bitGroup("fun_aux", 1, 0, Codec::Choice, "")
            .in("Wejście sterujące CTL")
            .cell("Zakres", "")
            .choose({{0, "Niewykorzystane"}, {1, "Strefa A"}, {2, "Strefa B"}, {3, "Strefa A & B"}}));
}

// Each partition gets three input sets. The partition number is stored 1-based (A = 1, B = 2),
// while the entry index is 0-based.
void addPartitions(std::vector<FieldDescriptor>& rows) {
    for (int p = 0; p < 2; ++p) {
        const std::string group = "Strefa " + kPartitions[p];
        auto ofPartition = [&](FieldDescriptor d, std::string_view row) {
            d.in(group).cell(row, "");
            d.partition = p + 1;
            return d;
        };
        rows.push_back(ofPartition(field(indexed("we_strefy", p), Codec::BitSet, ""), "Należące do strefy:"));
        rows.push_back(
            ofPartition(field(indexed("we_blkc_s", p), Codec::BitSet, ""), "Automatycznie blokowane:"));
        rows.push_back(
            ofPartition(field(indexed("we_blks_s", p), Codec::BitSet, ""), "Blok. przy braku wyjścia:"));
    }
}

void addOutputs(std::vector<FieldDescriptor>& rows) {
    // Each output 1..5 gets its own group of columns; ofOutput sets the group, the column head and
    // the output number.
    for (int output = 1; output <= kOutputs; ++output) {
        const std::string group = "Wyjście " + std::to_string(output);
        const std::string options = indexed("opcje_wy", output);
        auto ofOutput = [&](FieldDescriptor row, std::string_view column) {
            row.in(group).cell("", column);
            row.output = output;
            return row;
        };
        // Overflow::Zero turns a typed function above 41 into 0.
        FieldDescriptor function = ofOutput(field(indexed("typ_wy", output), Codec::BcdVocabularyValue, "")
                                                .range(0, 41, Overflow::Zero)
                                                .codes(Vocabulary::TarnOutputFunction),
                                            "Funkcja");
        // With StoreRule::OutputFunction, a store through storeMapValue re-applies the function's
        // capability and clears lista_lwy when the new function cannot keep input triggers.
        function.rule = StoreRule::OutputFunction;
        rows.push_back(function);
        rows.push_back(ofOutput(
            field(indexed("lista_lwy", output), Codec::BitSet, "").needsCapability(capability::Inputs),
            "Wyzwalanie: Wejścia"));
        // The companion mask 0x20 is bit 5 of the same options byte, the bit the "min." column
        // stores.
        rows.push_back(ofOutput(field(indexed("czas_wy", output), Codec::OutputTime, "")
                                    .range(0, 99)
                                    .companion(options, 0x20)
                                    .needsCapability(capability::Time),
                                "Czas"));
        rows.push_back(ofOutput(flag(options, 7, "").needsCapability(capability::Polarity), "Pol."));
        rows.push_back(ofOutput(flag(options, 6, "").needsCapability(capability::Latching), "Zatrz."));
        rows.push_back(ofOutput(flag(options, 5, "").needsCapability(capability::Minutes), "min."));
        rows.push_back(ofOutput(flag(options, 4, "").needsCapability(capability::Pulsing), "Pulsujące"));
        // Bits 1..0 of the options byte hold the partitions that trigger the output.
        rows.push_back(
            ofOutput(bitGroup(options, 1, 0, Codec::BitSet, "").needsCapability(capability::Partitions),
                     "Wyzwalanie: Strefy"));
        // A read-only summary built from the input set and the options' partition bits (mask
        // 0x03), the same bits as the column above.
        rows.push_back(ofOutput(field("wyzwalanie" + std::to_string(output), Codec::OutputTriggerSummary, "")
                                    .at(indexed("lista_lwy", output))
                                    .companion(options, 0x03)
                                    .readOnly(),
                                "Wyzwalanie"));
    }
}

void addDiallerAndNotification(std::vector<FieldDescriptor>& rows) {
    rows.push_back(field("tel_dwnl", Codec::Phone, "Nr telefonu do komputera:").bytes(8));
    rows.push_back(
        field("has_cent", Codec::CommunicationPassword, "Hasło komunikacji centrali:").bytes(3).secret());
    rows.push_back(
        field("has_komp", Codec::CommunicationPassword, "Hasło komunikacji komp.:").bytes(3).secret());
    // One byte holds two settings: the queue count in bits 2..0 and the repeat limit in bits 7..4
    // (0..9).
    rows.push_back(bitGroup("ee_kol", 2, 0, Codec::Number, "Ilość kolejek:").range(0, 7));
    rows.push_back(bitGroup("ee_kol", 7, 4, Codec::Number, "Max. powtarzania telefonowania w jednej kolejce:")
                       .range(0, 9));
    // Mira 2 counts up to 7 rings in three bits, the later kinds 1 to 15 in four.
    rows.push_back(field("ee_ilrng", Codec::Number, "Ilość dzwonków:")
                       .bits(0x07)
                       .range(0, 7)
                       .fromKind(kind::MiraV2, kind::MiraV2));
    // Each kind uses only one of the two ee_ilrng rows. The row above covers Mira 2 alone, and
    // this one covers Mira+ up to kind 0x6F, with a minimum of 1.
    rows.push_back(field("ee_ilrng", Codec::Number, "Ilość dzwonków:")
                       .bits(0x0F)
                       .range(1, 15)
                       .fromKind(kind::MiraPlus, 0x6F));
    rows.push_back(field("tawl_min", Codec::Bcd, "Opóźnienie awarii tel. (min.)").range(0, 99));
    // Shown as raw bytes and never stored from the editor.
    rows.push_back(field("ee_spgr", Codec::Raw, "Ustawienia pagera").bytes(6).readOnly());
    // Four notification telephone numbers of eight bytes each. Their partition flags and message
    // choice below are arrays over the same four numbers.
    for (int number = 0; number < kNotificationNumbers; ++number) {
        rows.push_back(
            field(indexed("nr_tel", number), Codec::Phone, "Numery telefonów " + std::to_string(number + 1))
                .bytes(8));
    }
    // Bit 7 assigns partition A (7 - 7 = 0) and bit 6 assigns B. The message field after these
    // refuses 3, even though its two bits could hold it.
    for (int bit = 7; bit >= 6; --bit) {
        rows.push_back(flag("str_kom", bit, "Przydział do strefy " + kPartitions[7 - bit])
                           .array(kNotificationNumbers, 1));
    }
    // 0 the voice message, 1 or 2 a pager message.
    rows.push_back(bitGroup("str_kom", 3, 2, Codec::NotificationMessage, "Komunikat")
                       .range(0, 2, Overflow::Refuse)
                       .array(kNotificationNumbers, 1));
    // The two 40-byte pager texts that a message value of 1 or 2 selects.
    for (int message = 1; message <= 2; ++message) {
        rows.push_back(
            field(indexed("kom", message), Codec::Pager, "Komunikat pagera " + std::to_string(message))
                .bytes(40));
    }
}

// Rows keep their insertion order: identification first, then the sections in the order of the
// calls below.
std::vector<FieldDescriptor> buildMainFields() {
    std::vector<FieldDescriptor> rows = {
        field("wersja_ROM", Codec::Text, "Wersja oprogramowania centrali").bytes(6).readOnly(),
        // Six bytes of one digit each in every Mira kind.
        field("haslo_serw", Codec::ServicePasswordDigits, "Hasło serwisowe").bytes(6).secret(),
        // The correction is the first of the three bytes.
        field("Kor_RTC", Codec::ClockCorrection, "")
            .cell("Korekta zegara", "")
            .measuredIn("sek./24h")
            .range(-19, 19),
    };
    addGlobalParameters(rows);
    addInputs(rows);
    addPartitions(rows);
    addOutputs(rows);
    addDiallerAndNotification(rows);
    return rows;
}

}  // namespace

// Built once, on the first call; every later call returns the same vector.
const std::vector<FieldDescriptor>& miraMainFields() {
    static const std::vector<FieldDescriptor> rows = buildMainFields();
    return rows;
}

}  // namespace panlink
