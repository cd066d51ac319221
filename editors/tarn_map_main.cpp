// The Tarn image: identification, global parameters, timers, inputs, outputs and notification.

#include "editors/tarn_map.h"
#include "editors/tarn_map_rows.h"

namespace panlink {

using namespace tarn_rows;

namespace {

// Pairs a bit of each input's `opcje_we` byte with its short column head and the hint that is
// later joined into that column's label.
struct InputOption {
    int bit;
    std::string_view head;
    std::string_view hint;
};
// Column heads and hints of the input option bits, bit 7 first.
constexpr InputOption kInputOptions[] = {
    {7, "P", "Kontrolowana przy zał. czuwania (PRIORITY)"},
    {6, "CH", "Sygnalizuje GONG w manipulatorze (CHIME)"},
    {5, "A1", "Automatycznie blokowana po 1 alarmie (AUTORESET 1)"},
    {4, "A3", "Automatycznie blokowana po 3 alarmach (AUTORESET 3)"},
    {3, "AD", "Nie monitoruj, gdy naruszono w czasie na wejście (ABORT DELAY)"},
    {2, "PU", "Bez alarmów przez 120 sek. po zał. zasilania (POWER UP DELAY)"},
    {1, "RB", "Kod powrotu po alarmowaniu (RESTORE AFTER BELL)"},
    {0, "RD", "Kod powrotu po skasowaniu alarmu (REATORE AFTER DISARM)"},
};

// Rows come out in push order: identification, global times, counters, timers, input columns,
// output rows, then dialler and notification entries. The order is fixed because every call builds
// the same list.
std::vector<FieldDescriptor> buildMainFields() {
    // `haslo_serw` appears twice with different codecs and byte counts, split by kind ranges 1..3
    // and 4 onward, so each kind sees one layout under the same name. `kor_RTC` exists only from
    // kind 4.
    std::vector<FieldDescriptor> rows = {
        // Identification and service.
        field("wersja_ROM", Codec::Text, "Wersja oprogramowania centrali").bytes(6).readOnly(),
        field("wiek", Codec::Raw, "wiek").bytes(2).readOnly(),
        field("haslo_serw", Codec::ServicePasswordDigits, "Hasło serwisowe").bytes(6).fromKind(1, 3).secret(),
        field("haslo_serw", Codec::ServicePassword, "Hasło serwisowe").bytes(3).fromKind(4).secret(),
        field("kor_RTC", Codec::ClockCorrection, "")
            .cell("Korekta zegara", "")
            .measuredIn("sek./24h")
            .range(-19, 19)
            .fromKind(4),

        // Global parameters.
        field("ee_gt_we", Codec::Bcd, "").cell("Czas na wejście", "").measuredIn("sek.").range(0, 99),
        field("ee_gt_wy", Codec::Bcd, "").cell("Czas na wyjście", "").measuredIn("sek.").range(0, 99),
        field("ee_gt_al", Codec::Bcd, "").cell("Czas alarmu", "").measuredIn("sek.").range(0, 99),
        field("ac_trdel", Codec::Bcd, "")
            .cell("Opóźnienie awarii zas. AC", "")
            .measuredIn("min.")
            .range(0, 99),
    };
    // Counters are numbered 1..3 both in entry names (`licz_ll1`, `twd_lc1`…) and in the group
    // label, and each counter yields two rows in that group.
    for (int counter = 1; counter <= 3; ++counter) {
        const std::string group = "Licznik " + std::to_string(counter);
        // Mask 0x07 keeps three low bits, so the range 0..7 is exactly what those bits can hold.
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

    // Timers 1..4: on and off times, function nibbles.
    for (int timer = 0; timer < 4; ++timer) {
        // Entry names count from 0 (`timer_0`..`timer_3`) while group labels and `tim_fun[n]`
        // count from 1.
        const std::string entry = indexed("timer_", timer);
        const std::string group = "Timer " + std::to_string(timer + 1);
        // The on time is at offset 0 and the off time at offset 2 of the same entry, two bytes
        // each, so each `timer_` entry spans four bytes.
        rows.push_back(
            field(entry + ".on", Codec::Time, "").in(group).cell("", "Zał.").at(entry, 0).bytes(2));
        rows.push_back(
            field(entry + ".off", Codec::Time, "").in(group).cell("", "Wył.").at(entry, 2).bytes(2));
        // Two timers share one `tim_fun` byte: timer / 2 picks the byte, and even timers use the
        // high nibble. For example, timer 3 (Timer 4) gives byte 1 with mask 0x0F.
        FieldDescriptor function =
            field("tim_fun[" + std::to_string(timer + 1) + "]", Codec::VocabularyValue, "")
                .in(group)
                .cell("", "Funkcja")
                .at("tim_fun", timer / 2)
                .bits(timer % 2 == 0 ? 0xF0 : 0x0F)
                .range(0, 11, Overflow::Zero)
                .codes(Vocabulary::TarnTimerFunction);
        // Set after the builder chain, so the descriptor carries its 1-based timer number.
        function.timer = timer + 1;
        rows.push_back(function);
    }

    // Inputs 1..16, one byte each.
    // Inputs 1..16 are the rows of the input grid; each descriptor is a column.
    auto inputs = [](FieldDescriptor row, std::string_view column, std::string_view unit = {}) {
        // `array(16, 1)` repeats the descriptor over sixteen consecutive bytes, one per input.
        // Columns without a unit pass the empty default.
        return row.cell("", column).measuredIn(unit).array(16, 1);
    };
    rows.push_back(inputs(field("czulosc_we", Codec::Sensitivity, "").range(16, 4080), "Czułość", "ms."));
    rows.push_back(
        inputs(field("typ_czujnik", Codec::VocabularyValue, "").range(0, 5).codes(Vocabulary::LineType),
               "Typ linii"));
    rows.push_back(inputs(
        field("typ_wejscia", Codec::BcdVocabularyValue, "").range(0, 20).codes(Vocabulary::TarnReaction),
        "Typ Reakcji"));
    // Two BCD digits in one byte cover 0..99, which matches the range.
    rows.push_back(inputs(field("czas_na_we", Codec::Bcd, "").range(0, 99), "Opóźnienie", "sek."));
    rows.push_back(inputs(field("t_nar_max", Codec::Number, "").range(0, 255), "Maks. czas nar.", "sek."));
    rows.push_back(
        inputs(field("t_braku_max", Codec::Number, "").range(0, 255), "Maks. czas braku nar.", "godz."));
    // Columns follow the table order, bit 7 (P) to bit 0 (RD). Each `flag` is named like
    // "opcje_we.7" with mask 1 << bit.
    for (const auto& option : kInputOptions) {
        // `inputs` runs before the label is replaced, so the column head stays short while the
        // label gains the hint.
        FieldDescriptor bit = inputs(flag("opcje_we", option.bit, ""), option.head);
        // The hint says what the short column head means.
        bit.label = std::string(option.head) + ": " + std::string(option.hint);
        rows.push_back(bit);
    }

    // Outputs 1..6: each a row of the output grid.
    for (int output = 1; output <= 6; ++output) {
        // Outputs are numbered from 1 in entry names, group labels and the `output` field alike.
        const std::string group = "Wyjście " + std::to_string(output);
        // One options byte per output holds the flags in bits 7..4 and the partition triggers in
        // bits 3..0.
        const std::string options = indexed("opcje_wy", output);
        // Captures `group` and `output` by reference, so it must be used only inside this
        // iteration. Each row it returns carries the output number.
        auto ofOutput = [&](FieldDescriptor row, std::string_view column) {
            row.in(group).cell("", column);
            // The output number is what the rules use to find `typ_wy<n>` for availability and
            // `lista_lwy<n>` for trigger clearing.
            row.output = output;
            return row;
        };
        FieldDescriptor function = ofOutput(field(indexed("typ_wy", output), Codec::BcdVocabularyValue, "")
                                                .range(0, 41, Overflow::Zero)
                                                .codes(Vocabulary::TarnOutputFunction),
                                            "Funkcja");
        // Makes the map's afterStore run `applyOutputFunction` once this field is stored.
        function.rule = StoreRule::OutputFunction;
        rows.push_back(function);
        // Two bytes of input bits. Because it needs the Inputs capability, the availability rule
        // greys it out rather than hiding it when the function lacks that capability.
        rows.push_back(ofOutput(field(indexed("lista_lwy", output), Codec::BitSet, "")
                                    .bytes(2)
                                    .needsCapability(capability::Inputs),
                                "Wyzwalanie: Wejścia"));
        // Companion mask 0x20 is the same bit 5 of the options byte as the "min." flag below.
        rows.push_back(ofOutput(field(indexed("czas_wy", output), Codec::OutputTime, "")
                                    .range(0, 99)
                                    .companion(options, 0x20)
                                    .needsCapability(capability::Time),
                                "Czas"));
        rows.push_back(ofOutput(flag(options, 7, "").needsCapability(capability::Polarity), "Pol."));
        rows.push_back(ofOutput(flag(options, 6, "").needsCapability(capability::Latching), "Zatrz."));
        rows.push_back(ofOutput(flag(options, 5, "").needsCapability(capability::Minutes), "min."));
        rows.push_back(ofOutput(flag(options, 4, "").needsCapability(capability::Pulsing), "Pulsujące"));
        // Bits 3..0 give mask 0x0F, the same nibble `outputTrigger` tests to report partition
        // triggering.
        rows.push_back(
            ofOutput(bitGroup(options, 3, 0, Codec::BitSet, "").needsCapability(capability::Partitions),
                     "Wyzwalanie: Strefy"));
        // The grid's read-only summary of how the output is triggered.
        rows.push_back(ofOutput(field("wyzwalanie" + std::to_string(output), Codec::OutputTriggerSummary, "")
                                    .at(indexed("lista_lwy", output))
                                    .bytes(2)
                                    .companion(options, 0x0F)
                                    .readOnly(),
                                "Wyzwalanie"));
    }

    // Dialler, downloading and telephone notification.
    rows.push_back(field("tel_dwnl", Codec::Phone, "Nr telefonu do komputera:").bytes(8));
    rows.push_back(
        field("has_cent", Codec::CommunicationPassword, "Hasło komunikacji centrali:").bytes(3).secret());
    rows.push_back(
        field("has_komp", Codec::CommunicationPassword, "Hasło komunikacji komp.:").bytes(3).secret());
    // Bits 2..0 give three bits, so 0..7 fills them. The next row takes bits 7..4 but allows only
    // 0..9.
    rows.push_back(bitGroup("ee_kol", 2, 0, Codec::Number, "Ilość kolejek:").range(0, 7));
    rows.push_back(bitGroup("ee_kol", 7, 4, Codec::Number, "Max. powtarzania telefonowania w jednej kolejce:")
                       .range(0, 9));
    // The spin box stores its value as the whole byte.
    rows.push_back(field("ee_ilrng", Codec::Number, "Ilość dzwonków:").bits(0x07).range(0, 7));
    // Applies to `rows.back()`, so it must come directly after this row's push.
    rows.back().storeWholeByte = true;
    rows.push_back(field("tawl_min", Codec::Bcd, "Opóźnienie awarii tel. (min.)").range(0, 99));
    rows.push_back(field("adr_man", Codec::KeypadAssignment, "Adresy manipulatorów").bytes(2).readOnly());
    rows.push_back(field("ee_spgr", Codec::Raw, "Ustawienia pagera").bytes(12).readOnly());
    // Entries `nr_tel0`..`nr_tel7` count from 0 while labels count from 1.
    for (int number = 0; number < 8; ++number) {
        rows.push_back(
            field(indexed("nr_tel", number), Codec::Phone, "Numery telefonów " + std::to_string(number + 1))
                .bytes(8));
    }
    // Bit 7 maps to letter A and bit 4 to D through index 7 - bit. Each flag covers eight one-byte
    // `str_kom` elements.
    for (int bit = 7; bit >= 4; --bit) {
        rows.push_back(flag("str_kom", bit, "Przydział do strefy " + kPartitionLetters[7 - bit]).array(8, 1));
    }
    // The low nibble of each of the same eight `str_kom` bytes holds the message.
    rows.push_back(bitGroup("str_kom", 3, 0, Codec::NotificationMessage, "Komunikat").array(8, 1));
    // Entries `kom1`..`kom4`, 40 bytes each.
    for (int message = 1; message <= 4; ++message) {
        rows.push_back(
            field(indexed("kom", message), Codec::Pager, "Komunikat pagera " + std::to_string(message))
                .bytes(40));
    }
    rows.push_back(field("_rev_date", Codec::Raw, "Data wersji oprogramowania").bytes(2).readOnly());
    return rows;
}

}  // namespace

const std::vector<FieldDescriptor>& tarnMainFields() {
    // Function-local static: it is built on the first call, with thread-safe initialisation, and
    // every later call returns the same vector.
    static const std::vector<FieldDescriptor> rows = buildMainFields();
    return rows;
}

}  // namespace panlink
