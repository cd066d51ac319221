/*
 * Builds and caches the field layout of the Gatra configuration memory for each data version.
 * `gatraLayout` and `liteLayout` describe the Gatra and the S1/S2 layouts at fixed byte offsets.
 * Many rows are added or dropped by comparing the four-character version string. Both build
 * through `Layout`, which appends one `FieldDescriptor` per call and hands the list over with
 * `take`. `versionMap` builds each version's list once under a mutex and keeps it with a
 * `FieldMap` that points into it. `gatraMap` and `gatraFields` return references into that cache.
 */
#include "modules/gsm/gatra_map.h"

#include <map>
#include <memory>
#include <mutex>

#include "modules/gsm/gatra_codecs.h"

namespace panlink::gsm {

namespace {

// Appends n in decimal, so numbered("tel", 3) gives "tel3"; used for both field names and labels.
std::string numbered(std::string_view base, int n) {
    return std::string(base) + std::to_string(n);
}

// Sixteen labels indexed by the raw 4-bit value of a sensitivity nibble, padded to six characters
// so they line up.
const char* const kSensitivities[] = {"  20ms", "  40ms", "  60ms", "  80ms", " 100ms", " 130ms",
                                      " 160ms", " 200ms", " 250ms", " 300ms", " 400ms", " 500ms",
                                      " 600ms", " 800ms", "1000ms", "1275ms"};

// Builds the fields of one version, one call per row of the layout.
class Layout {
public:
    // The version is kept because `coded` passes it to `gatraCodec`, so text and number codecs
    // follow the version.
    explicit Layout(std::string version) : v_(std::move(version)) {}

    // Moves the collected fields out; call it once, after the last row, since the Layout's own
    // list is left moved-from.
    std::vector<FieldDescriptor> take() { return std::move(fields_); }
    const std::string& version() const { return v_; }

    // A multi-byte field of `width` bytes at `offset`, decoded by the custom codec picked for this
    // encoding and version.
    FieldDescriptor& coded(std::string_view name, GatraEncoding encoding, std::string_view label,
                           uint16_t offset, uint16_t width) {
        FieldDescriptor& d = add(name, Codec::Custom, label, offset, width);
        d.custom = gatraCodec(encoding, v_);
        return d;
    }
    // A one-byte number limited to 0..max; `mask` selects the bits it occupies, so several numbers
    // can share a byte.
    FieldDescriptor& number(std::string_view name, std::string_view label, uint16_t offset, int max = 255,
                            uint8_t mask = 0xFF) {
        return add(name, Codec::Number, label, offset, 1).bits(mask).range(0, max);
    }
    // A single bit of the byte at `offset`; bit 5 gives mask 0x20.
    FieldDescriptor& flag(std::string_view name, std::string_view label, uint16_t offset, int bit) {
        return add(name, Codec::Flag, label, offset, 1).bits(static_cast<uint8_t>(1u << bit));
    }
    FieldDescriptor& choice(std::string_view name, std::string_view label, uint16_t offset, uint8_t mask,
                            std::vector<ChoiceItem> items) {
        return add(name, Codec::Choice, label, offset, 1).bits(mask).choose(std::move(items));
    }

    // A byte of four 2-bit codes, one per phone (or input, or CLIP): field k in bits 2(k-1) and 2(k-1)+1.
    void pairs(std::string_view name, std::string_view label, std::string_view member, uint16_t offset,
               const std::vector<ChoiceItem>& items) {
        // Names join the base name and member, e.g. pairs("pow_awaria_linii", …, "tel", 868) gives
        // field k=3 as "pow_awaria_linii_tel3" with mask 0x30.
        for (int k = 1; k <= 4; ++k) {
            choice(std::string(name) + "_" + numbered(member, k),
                   std::string(label) + ": " + numbered(member, k), offset,
                   static_cast<uint8_t>(0x03u << (2 * (k - 1))), items);
        }
    }
    // Four flags in the low or high nibble of a byte, one per input (or phone).
    void flags4(std::string_view name, std::string_view label, uint16_t offset, int firstBit) {
        // Names are name1..name4; with firstBit 4 the flags take bits 4..7 (masks 0x10..0x80).
        for (int n = 1; n <= 4; ++n)
            flag(numbered(name, n), std::string(label) + " " + std::to_string(n), offset, firstBit + n - 1);
    }
    // A nibble pair: items 1 and 2 in the byte at `offset`, 3 and 4 in the next, the first in the high half.
    void nibbles(std::string_view name, std::string_view label, uint16_t offset,
                 const std::vector<ChoiceItem>& items) {
        // (n-1)/2 picks the byte and n's parity the half: n=3 lands in offset+1 under 0xF0 and n=4
        // in offset+1 under 0x0F, so the field pair spans two bytes.
        for (int n = 1; n <= 4; ++n) {
            choice(numbered(name, n), std::string(label) + " " + std::to_string(n),
                   static_cast<uint16_t>(offset + (n - 1) / 2), n % 2 == 1 ? 0xF0 : 0x0F, items);
        }
    }

private:
    // Returns a reference to the new last element; it stays valid only until the next push_back,
    // so each chained call on it must finish before another row is added.
    FieldDescriptor& add(std::string_view name, Codec codec, std::string_view label, uint16_t offset,
                         uint16_t width) {
        fields_.push_back(field(name, codec, label).fixed(offset).bytes(width));
        return fields_.back();
    }

    std::string v_;
    std::vector<FieldDescriptor> fields_;
};

// Item i is the stored nibble value i, labelled by the i-th entry of kSensitivities.
std::vector<ChoiceItem> sensitivityItems() {
    std::vector<ChoiceItem> items;
    for (int i = 0; i < 16; ++i)
        items.push_back({i, kSensitivities[i]});
    return items;
}

// Notification attempts 1..15; a stored 0 counts as one attempt.
std::vector<ChoiceItem> attemptItems() {
    std::vector<ChoiceItem> items;
    // Labels are cut from digit strings: for i below 10 one character at i-1, otherwise two
    // characters at 2(i-10), so i=12 takes "12" from position 4.
    for (int i = 1; i <= 15; ++i)
        items.push_back(
            {i, i < 10 ? std::string_view("123456789").substr(static_cast<std::size_t>(i - 1), 1)
                       : std::string_view("101112131415").substr(static_cast<std::size_t>(2 * (i - 10)), 2)});
    // A stored 0 is listed after the real items as an alias shown as "1".
    items.push_back(alias(0, "1"));
    return items;
}

std::vector<ChoiceItem> notificationItems(const std::string& v) {
    // S2 uses one set for all its versions; Gatra data below 4.02 has no 1 item and shows it as an
    // alias, and from 4.02 all four 2-bit values are distinct items.
    if (variantOf(v) == GatraVariant::S2)
        return {{3, ""}, {2, "s"}, {1, "c"}, alias(0, "")};
    if (v < "4.02")
        return {{3, ""}, {0, "v"}, {2, "s"}, alias(1, "")};
    return {{3, ""}, {0, "v"}, {2, "s"}, {1, "c"}};
}

std::vector<ChoiceItem> outputControlItems(const std::string& v) {
    // From 4.09 the values 0..2 are items and 3 is an alias of the empty choice; before that all
    // four values have their own item with 3 as the empty one.
    if (v >= "4.09")
        return {{0, ""}, {1, "0"}, {2, "1"}, alias(3, "")};
    return {{3, ""}, {1, "b"}, {2, "m"}, {0, "bm"}};
}

// Label of remote command k: 1-4 and 6-9 name a single input, 5 and 10 all inputs, 11-13 and 14-16
// an output (11 and 14 are output 1), 17-23 fixed commands, and any other k the last label. The
// output labels change from 4.09.
std::string gatraCommand(int k, const std::string& v) {
    const bool newest = v >= "4.09";
    if (k <= 4)
        return "Zablokuj wejście " + std::to_string(k);
    if (k == 5)
        return "Zablokuj wszystkie wejścia";
    if (k <= 9)
        return "Odblokuj wejście " + std::to_string(k - 5);
    if (k == 10)
        return "Odblokuj wszystkie wejścia";
    if (k <= 13)
        return newest ? "Załącz wyjście" + std::to_string(k - 10)
                      : "Przełącz bistabilnie wyjście " + std::to_string(k - 10);
    if (k <= 16)
        return newest ? "Wyłącz wyjście" + std::to_string(k - 13)
                      : "Przełącz monostabilnie wyjście " + std::to_string(k - 13);
    switch (k) {
        case 17:
            return "Wyłącz wszystkie wyjścia";
        case 18:
            return "Załącz wszystkie wyjścia";
        case 19:
            return "Sprawdź stan wejść";
        case 20:
            return "Sprawdź stan wyjść";
        case 21:
            return "Sprawdź stan wejść i wyjść";
        case 22:
            return "Ustaw format modemu";
        case 23:
            return "Oddzwoń - serwis";
        default:
            return "Oddzwoń - użytkownik";
    }
}

// Both option sets of input n share one byte: the restore time in bit n-1 and the type in bit n+3,
// so input 2 uses masks 0x02 and 0x20.
void inputOptions(Layout& l, uint16_t restoreAndType) {
    for (int n = 1; n <= 4; ++n) {
        l.choice(numbered("powrot_we", n), "Wejście " + std::to_string(n) + ": powrót", restoreAndType,
                 static_cast<uint8_t>(1u << (n - 1)), {{0, "4 sek."}, {1, "4 min."}});
        l.choice(numbered("typ_we", n), "Wejście " + std::to_string(n) + ": typ", restoreAndType,
                 static_cast<uint8_t>(1u << (n + 3)), {{0, "1:NC"}, {1, "2:NO"}});
    }
}

void blockingInput(Layout& l, uint16_t offset) {
    // The top three bits hold the blocking input; 0..3 pick inputs 1..4, 7 is none, and 4..6 are
    // read as aliases of none.
    l.choice("wejscie_blokujace", "Wejście blokujące", offset, 0xE0,
             {{0, "1"},
              {1, "2"},
              {2, "3"},
              {3, "4"},
              {7, "brak"},
              alias(4, "brak"),
              alias(5, "brak"),
              alias(6, "brak")});
}

// Rows are added in ascending memory order; the string comparisons against "4.0x" work because
// versions reaching this point are four characters.
std::vector<FieldDescriptor> gatraLayout(const std::string& v) {
    Layout l(v);
    const bool newest = v >= "4.09";
    const std::vector<ChoiceItem> notify = notificationItems(v);
    const std::vector<ChoiceItem> control = outputControlItems(v);

    // Four 32-byte texts at 0, 32, 64 and 96; the end-of-violation texts follow from 128, ending
    // at 255.
    for (int n = 1; n <= 4; ++n) {
        l.coded(numbered("sms_we_nar", n), GatraEncoding::Text, "Wejście " + std::to_string(n) + " naruszone",
                static_cast<uint16_t>(32 * (n - 1)), 32);
    }
    for (int n = 1; n <= 4; ++n) {
        l.coded(numbered("sms_we_kon", n), GatraEncoding::Text,
                "Wejście " + std::to_string(n) + " koniec nar.", static_cast<uint16_t>(128 + 32 * (n - 1)),
                32);
    }
    l.coded("sms_awaria_linii", GatraEncoding::Text, "Awaria linii tel.", 256, 32);
    l.coded("sms_koniec_awarii", GatraEncoding::Text, "Koniec awarii linii", 288, 32);
    // Thirty-two 8-byte numbers fill 320..575, directly before the SMS centre at 576.
    for (int n = 1; n <= 32; ++n) {
        l.coded(numbered("nr_dozwolony", n), GatraEncoding::Phone,
                "Dozwolone numery telefonów: " + std::to_string(n), static_cast<uint16_t>(320 + 8 * (n - 1)),
                8);
    }
    l.coded("centrum_sms", GatraEncoding::Phone, "Centrum SMS:", 576, 8);
    for (int n = 1; n <= 4; ++n) {
        l.coded(numbered("nr_tel", n), GatraEncoding::Phone, "Numer telefonu " + std::to_string(n),
                static_cast<uint16_t>(584 + 8 * (n - 1)), 8);
    }
    l.coded("nr_potw_sms", GatraEncoding::Phone, "Prześlij SMS na nr telefonu:", 616, 8);
    // k=1..10 start at 672 (k=10 at 726), k=11..18 at 624 (k=18 at 666), k=21..24 at 732 (k=24 at
    // 750, ending before 756); k=19 and 20 keep offset -1 and get no SMS field.
    for (int k = 1; k <= 24; ++k) {
        int offset = -1;
        if (k <= 10)
            offset = 672 + 6 * (k - 1);
        else if (k <= 18)
            offset = 624 + 6 * (k - 11);
        else if (k >= 21)
            offset = 732 + 6 * (k - 21);
        if (offset >= 0) {
            l.coded(numbered("sms_pol", k), GatraEncoding::Text, gatraCommand(k, v) + ": SMS",
                    static_cast<uint16_t>(offset), 6);
        }
    }
    // secret() marks the row on the descriptor, as done for both passwords and the PIN.
    l.coded("haslo_dwnl", GatraEncoding::Text, "Hasło DWNL:", 756, 6).secret();
    l.coded("haslo_serwisowe", GatraEncoding::Phone, "Hasło serwisowe:", 762, 4).secret();
    for (int n = 1; n <= 4; ++n) {
        l.coded(numbered("nr_wyj", n), GatraEncoding::Phone, "Numery wyjściowe " + std::to_string(n),
                static_cast<uint16_t>(766 + 4 * (n - 1)), 4);
    }
    for (int n = 1; n <= 4; ++n) {
        l.coded(numbered("prefiks_staly", n), GatraEncoding::Phone, "Prefiksy stałe " + std::to_string(n),
                static_cast<uint16_t>(782 + 4 * (n - 1)), 4);
    }
    l.coded("prefiks_usuwany", GatraEncoding::Phone, "Usuwany", 798, 4);
    l.coded("prefiks_dodawany", GatraEncoding::Phone, "Dodawany", 802, 4);
    l.coded("prefiks_sms", GatraEncoding::Phone, "Prefiks dla SMS:", 806, 4);
    l.coded("nr_stacji_pager", GatraEncoding::Phone, "Nr stacji PAGER:", 810, 2);
    l.coded("nr_stacji_orin", GatraEncoding::Phone, "Nr stacji Orin:", 812, 2);
    // k=1..10 take 814..832, k=19 takes 834, k=11..18 take 836..850 and k=20 takes 852, so the
    // codes fill 814..853 before the PIN at 854.
    for (int k = 1; k <= 20; ++k) {
        int offset = 0;
        if (k <= 10)
            offset = 814 + 2 * (k - 1);
        else if (k <= 18)
            offset = 836 + 2 * (k - 11);
        else
            offset = k == 19 ? 834 : 852;
        l.coded(numbered("dtmf_pol", k), GatraEncoding::Phone, gatraCommand(k, v) + ": DTMF",
                static_cast<uint16_t>(offset), 2);
    }
    l.coded("kod_pin", GatraEncoding::Digits, "Kod PIN:", 854, 2).secret();
    l.number("czas_braku_tel", "Czas braku telefonu (min.):", 856);
    l.number("czas_braku_gsm", "Czas braku GSM      (min.):", 857);
    l.number("czas_dzwonienia", "Czas dzwonienia     (sek.):", 858);
    // Output times take 859..861; the sensitivity nibbles then occupy 862 and 863, and the
    // per-input notification bytes start at 864.
    for (int n = 1; n <= 3; ++n) {
        l.number(numbered("czas_wyj", n), "Czas działania wyjścia (monostab.) " + std::to_string(n),
                 static_cast<uint16_t>(858 + n));
    }
    l.nibbles("czulosc_we", "Czułość wejścia", 862, sensitivityItems());
    for (int n = 1; n <= 4; ++n) {
        l.pairs(numbered("pow_nar_we", n), "Wejście " + std::to_string(n) + " naruszone", "tel",
                static_cast<uint16_t>(863 + n), notify);
    }
    l.pairs("pow_awaria_linii", "Awaria linii tel.", "tel", 868, notify);
    // Bytes 869..871, one per output, each holding a 2-bit control code for each of the four
    // inputs.
    for (int o = 1; o <= 3; ++o) {
        l.pairs(numbered("ster_wyj", o), "Sterowanie: wyjście " + std::to_string(o) + ": wejście", "we",
                static_cast<uint16_t>(868 + o), control);
    }
    for (int n = 1; n <= 4; ++n) {
        l.pairs(numbered("pow_kon_we", n), "Wejście " + std::to_string(n) + " koniec nar.", "tel",
                static_cast<uint16_t>(871 + n), notify);
    }
    l.pairs("pow_koniec_awarii", "Koniec awarii linii", "tel", 876, notify);
    // Byte 877 is fully used: phone flags in bits 0-3, the line fault flag in bit 4 and the
    // blocking input in bits 5-7.
    l.flags4("kom_x2_tel", "Kom.x2: telefon", 877, 0);
    l.flag("pokaz_awarie_linii", "Pokaż awarię linii telefonicznej", 877, 4);
    blockingInput(l, 877);

    l.flag("priorytet_powiadamiania", "Priorytet powiadamiania", 878, 0);
    l.flag("dzwieki_powiadamiania", "Dźwięki podczas powiadamiania", 878, 1);
    l.flag("flash_gsm_linia", "Flash przełącza  GSM-linia tel.", 878, 2);
    l.flag("dowolne_numery_gsm", "Dowolne numery dla GSM", 878, 3);
    l.flag("wyj_ot4_awaria_gsm", "Wyjście OT4 - tylko awaria GSM", 878, 4);
    // Bit 5 of 878 has a different meaning from 4.09, so only one of the two rows exists per
    // version.
    if (newest)
        l.flag("sygnal_marszrutowania", "Generuj sygnał marszrutowania", 878, 5);
    else
        l.flag("gatra_przy_centra", "Gatra przy Centra", 878, 5);
    l.flag("kontrola_linii", "Kontroluj sygn. na linii tel.", 878, 6);
    l.flag("odbieraj_z_gsm", "Odbieraj telefony z GSM", 878, 7);

    l.flags4("blok_po_1_we", "Blokuje po 1 naruszeniu: wejście", 879, 0);
    l.flags4("blok_po_3_we", "Blokuje po 3 naruszeniach: wejście", 879, 4);
    inputOptions(l, 880);

    l.choice("podswietlenie_lcd", "Podświetlenie LCD", 881, 0x03,
             {{3, "Brak"}, {1, "auto"}, {2, "stałe"}, alias(0, "Brak")});
    // Bits 2 and 5 of 881 change meaning at 4.09; bit 7 exists only from 4.03.
    if (newest)
        l.flag("wyl_nap_linii", "Wył. nap. linii tel. przy awarii GSM", 881, 2);
    else
        l.flag("sms_bez_spacji", "SMS bez spacji końcowych", 881, 2);
    l.coded("predkosc_rs232", GatraEncoding::LineSpeed, "Prędkość RS-232", 881, 2).bits(0x18).bytes(2, 2);
    l.flag("pokazuj_numery", "Pokazuj wybierane numery", 881, 4);
    if (newest)
        l.flag("pelny_numer", "Pełen, międzynarodowy numer", 881, 5);
    else
        l.flag("sim_wymaga_pin", "Karta SIM wymaga kodu PIN", 881, 5);
    l.flag("gsm_podstawowa", "GSM jako podstawowa linia tel.", 881, 6);
    if (v >= "4.03")
        l.flag("fax_modem", "Fax/Modem", 881, 7);
    l.coded("format_modemu", GatraEncoding::ModemFormat, "Format modemu:", 882, 1);
    // From 4.09 byte 883 holds the three minute flags and the test status flag in bits 0-3;
    // earlier the same bits are the four phone flags.
    if (newest) {
        for (int o = 1; o <= 3; ++o)
            l.flag(numbered("czas_wyj_min", o), "Czas działania wyjścia " + std::to_string(o) + " w minutach",
                   883, o - 1);
        l.flag("tr_test_ze_statusem", "Tr. testowa ze statusem modułu", 883, 3);
    } else {
        l.flags4("plus_tel", "Numery telefonów: + telefon", 883, 0);
    }
    // A string comparison, so "4.05" and later qualify while "4.04" does not.
    if (v > "4.04")
        l.flag("przelacz_linie", "Przełącz linię przy awarii", 883, 5);
    if (v > "4.06")
        l.flag("wyj_ot3_awaria_linii", "Wyjście OT3 - wskaźnik aw. linii tel.", 883, 6);

    // From 4.02: the test text at 884..915; 4.09 stores a 3-byte period at 916..918 and moves the
    // notification byte to 955, while earlier versions use a 2-byte time at 916 and the byte at
    // 918.
    if (v >= "4.02") {
        l.coded("sms_tr_testowa", GatraEncoding::Text, "Transmisja testowa", 884, 32);
        if (newest) {
            l.coded("okres_tr_test", GatraEncoding::Period, "Transmisja testowa co:", 916, 3);
            l.pairs("pow_tr_test", "Transmisja testowa", "tel", 955, notify);
        } else {
            l.coded("okres_tr_test", GatraEncoding::HoursMinutes, "Transmisja testowa co:", 916, 2);
            l.pairs("pow_tr_test", "Transmisja testowa", "tel", 918, notify);
        }
    }
    // From 4.04: four 8-byte CLIP numbers at 919..950, then one control byte per output at
    // 951..953.
    if (v >= "4.04") {
        for (int n = 1; n <= 4; ++n) {
            l.coded(numbered("nr_clip", n), GatraEncoding::Phone, "CLIP " + std::to_string(n) + ":",
                    static_cast<uint16_t>(919 + 8 * (n - 1)), 8);
        }
        for (int o = 1; o <= 3; ++o) {
            l.pairs(numbered("ster_clip_wyj", o), "Sterowanie: wyjście " + std::to_string(o), "clip",
                    static_cast<uint16_t>(950 + o), control);
        }
    }
    if (v > "4.04")
        l.flags4("pow_sprawna_linia_we", "Powiadamiaj przy sprawnej linii tel.: z wejścia", 954, 0);
    l.flags4("blok_reczna_we", "Można blok. ręcznie: wejście", 954, 4);
    // From 4.09: a 6-byte text at 956 and four more at 962..985, ending before the attempt nibbles
    // at 986.
    if (newest) {
        l.coded("sms_zmien_okres", GatraEncoding::Text, "Zmień okres tr. test.", 956, 6);
        for (int n = 1; n <= 4; ++n) {
            l.coded(numbered("sms_zmien_nr", n), GatraEncoding::Text, "Zmień nr tel. " + std::to_string(n),
                    static_cast<uint16_t>(962 + 6 * (n - 1)), 6);
        }
    }
    // The attempt counts of phones 1..4 take the nibbles of 986 and 987.
    l.nibbles("ilosc_pow_tel", "Il.pow: telefon", 986, attemptItems());
    if (newest) {
        // Phone p owns two bits of 988: 2(p-1) for confirmation and the next bit for the SMS flag,
        // so phone 3 uses bits 4 and 5.
        for (int p = 1; p <= 4; ++p) {
            l.flag(numbered("potw_tel", p), "Potw.: telefon " + std::to_string(p), 988, 2 * (p - 1));
            l.flag(numbered("sms_niepotw_tel", p), "SMS: telefon " + std::to_string(p), 988, 2 * (p - 1) + 1);
        }
    }
    l.flags4("we_blokowane", "Wejścia blokowane: wejście", 989, 0);
    return l.take();
}

// Gatra S1 and S2 share the first rows; S2 adds its inputs and notification table.
std::vector<FieldDescriptor> liteLayout(const std::string& v) {
    Layout l(v);
    const bool s2 = variantOf(v) == GatraVariant::S2;
    // S2 data has every row gated here; S1 data gets it only from the given version, e.g.
    // from("1.06") holds for "1.06" and later.
    auto from = [&](std::string_view s1Version) { return s2 || v >= s1Version; };

    // Offsets 0..34 are common to every S1 and S2 version; byte 35 then holds flags and the port
    // speed.
    l.coded("centrum_sms", GatraEncoding::Phone, "Centrum SMS:", 0, 8);
    l.coded("sms_format_modemu", GatraEncoding::Text, "Ustaw format modemu", 8, 6);
    l.coded("sms_oddzwon_serwis", GatraEncoding::Text, "Oddzwoń - serwis", 14, 6);
    l.coded("sms_oddzwon_uzytkownik", GatraEncoding::Text, "Oddzwoń - użytkownik", 20, 6);
    l.coded("nr_stacji_pager", GatraEncoding::Phone, "Nr stacji PAGER:", 26, 2);
    l.coded("nr_stacji_orin", GatraEncoding::Phone, "Nr stacji Orin:", 28, 2);
    l.coded("kod_pin", GatraEncoding::Digits, "Kod PIN:", 30, 2).secret();
    l.coded("kod_programowania", GatraEncoding::Digits, "Kod programowania", 32, 3).secret();
    if (from("1.06")) {
        l.flag("pelny_numer", "Pełen, międzynarodowy numer", 35, 1);
        l.flag("priorytet_tr_test", "Priorytet transmisji testowej", 35, 2);
    }
    l.choice("predkosc_rs232", "Prędkość RS-232", 35, 0x18,
             {{0, "4800"}, {1, "9600"}, {2, "19200"}, alias(3, "19200")});
    // Bit 5 of byte 35 is the PIN flag up to S1 1.01 and the routing flag from 1.05; S1 1.02..1.04
    // have no row on it.
    if (!s2 && v <= "1.01")
        l.flag("sim_wymaga_pin", "Karta SIM wymaga kodu PIN", 35, 5);
    if (from("1.05"))
        l.flag("sygnal_marszrutowania", "Generuj sygnał marszrutowania", 35, 5);
    if (from("1.01")) {
        l.flag("wyl_nap_linii", "Wył. nap. linii tel. przy awarii GSM", 35, 6);
        l.flag("fax_modem", "Fax/Modem", 35, 7);
    }
    l.coded("format_modemu", GatraEncoding::ModemFormat, "Format modemu:", 36, 1);
    // S1 up to 1.06 keeps a 2-byte clock time at 37; later S1 and all S2 store a 3-byte period at
    // 37..39, up to the phone numbers at 40.
    if (!s2 && v <= "1.06")
        l.coded("czas_tr_test", GatraEncoding::ClockTime, "Transmisja testowa", 37, 2);
    else
        l.coded("okres_tr_test", GatraEncoding::Period, "Transmisja testowa co:", 37, 3);
    if (from("1.06")) {
        for (int n = 1; n <= 4; ++n) {
            l.coded(numbered("nr_tel", n), GatraEncoding::Phone, "Tel." + std::to_string(n),
                    static_cast<uint16_t>(40 + 8 * (n - 1)), 8);
        }
    }
    // From 1.08 on S1 (and on all S2): an 8-byte number at 72, then five 6-byte texts at 80..109.
    if (from("1.08")) {
        l.coded("nr_sms_zmiana", GatraEncoding::Phone, "Wyślij SMS o zmianie na tel.:", 72, 8);
        l.coded("sms_zmien_okres", GatraEncoding::Text, "Zmień okres tr. test.", 80, 6);
        for (int n = 1; n <= 4; ++n) {
            l.coded(numbered("sms_zmien_nr", n), GatraEncoding::Text, "Zmień nr tel. " + std::to_string(n),
                    static_cast<uint16_t>(86 + 6 * (n - 1)), 6);
        }
    }
    // Attempts use nibbles at 110..111; the 32-byte text at 112 differs between S2 and S1, and
    // byte 144 holds two bits per phone as in the Gatra layout.
    if (from("1.09")) {
        l.nibbles("ilosc_pow_tel", "Ilość prób powiadamiania: Tel.", 110, attemptItems());
        if (s2)
            l.coded("sms_tr_testowa", GatraEncoding::Text, "Transmisja testowa", 112, 32);
        else
            l.coded("sms_problem_pow", GatraEncoding::TextToControl, "SMS - problem z pow.", 112, 32);
        for (int p = 1; p <= 4; ++p) {
            l.flag(numbered("potw_tel", p), "Wymagaj potwierdzenia: Tel." + std::to_string(p), 144,
                   2 * (p - 1));
            l.flag(numbered("sms_niepotw_tel", p),
                   "Wyślij SMS, gdy niepotwierdzone pow.: Tel." + std::to_string(p), 144, 2 * (p - 1) + 1);
        }
    }
    // Only these two exact versions have the conversion row, at 506 on S2 and 145 on S1.
    if (v == "1.10" || v == "2.10")
        l.coded("clip_konwersja", GatraEncoding::Digits,
                "W odebranym CLIP skonwertuj \"+\" na:", s2 ? 506 : 145, 2);
    // S1 ends here; everything below is S2 only.
    if (!s2)
        return l.take();

    const std::vector<ChoiceItem> notify = notificationItems(v);
    // The blocking-after-violation flags at 145 exist only in 2.09.
    if (v == "2.09") {
        l.flags4("blok_po_1_we", "Blokuje po 1 naruszeniu: wejście", 145, 0);
        l.flags4("blok_po_3_we", "Blokuje po 3 naruszeniach: wejście", 145, 4);
    }
    // Byte 146 holds the input options, 147..148 the sensitivity nibbles, 149..152 and 153..156
    // the per-input notification bytes.
    inputOptions(l, 146);
    l.nibbles("czulosc_we", "Czułość wejścia", 147, sensitivityItems());
    for (int n = 1; n <= 4; ++n) {
        l.pairs(numbered("pow_nar_we", n), "Wejście " + std::to_string(n) + " naruszone", "tel",
                static_cast<uint16_t>(148 + n), notify);
    }
    for (int n = 1; n <= 4; ++n) {
        l.pairs(numbered("pow_kon_we", n), "Wejście " + std::to_string(n) + " koniec nar.", "tel",
                static_cast<uint16_t>(152 + n), notify);
    }
    l.pairs("pow_tr_test", "Transmisja testowa", "tel", 157, notify);
    blockingInput(l, 158);
    l.flags4("we_blokowane", "Wejścia blokowane: wejście", 159, 0);
    for (int n = 1; n <= 4; ++n) {
        l.coded(numbered("sms_we_nar", n), GatraEncoding::Text, "Wejście " + std::to_string(n) + " naruszone",
                static_cast<uint16_t>(160 + 32 * (n - 1)), 32);
        l.coded(numbered("sms_we_kon", n), GatraEncoding::Text,
                "Wejście " + std::to_string(n) + " koniec nar.", static_cast<uint16_t>(288 + 32 * (n - 1)),
                32);
    }
    // S2 has eleven commands; k=11 is the input state query, a label that gatraCommand gives only
    // to k=19. Each takes a 6-byte SMS at 416+6(k-1) and a 2-byte DTMF code at 482+2(k-1), ending
    // at 481 and 503.
    for (int k = 1; k <= 11; ++k) {
        std::string command;
        if (k <= 4)
            command = "Zablokuj wejście " + std::to_string(k);
        else if (k == 5)
            command = "Zablokuj wszystkie wejścia";
        else if (k <= 9)
            command = "Odblokuj wejście " + std::to_string(k - 5);
        else
            command = k == 10 ? "Odblokuj wszystkie wejścia" : "Sprawdź stan wejść";
        l.coded(numbered("sms_pol", k), GatraEncoding::Text, command + ": SMS",
                static_cast<uint16_t>(416 + 6 * (k - 1)), 6);
        l.coded(numbered("dtmf_pol", k), GatraEncoding::Phone, command + ": DTMF",
                static_cast<uint16_t>(482 + 2 * (k - 1)), 2);
    }
    l.number("czas_dzwonienia", "Czas dzwonienia     (sek.):", 504, 99);
    l.choice("typ_clip", "CLIP: ", 505, 0x03, {{0, "-"}, {1, "FSK"}, {2, "DTMF"}, alias(3, "-")});
    l.flag("tr_test_ze_statusem", "Tr. testowa ze statusem modułu", 505, 3);
    // 2.10 only: alarm counts as nibbles at 508..509 (0..15), then two groups of four bytes at
    // 510..513 and 514..517, each with a 0..127 value in bits 0-6 and a unit choice in bit 7.
    if (v == "2.10") {
        for (int n = 1; n <= 4; ++n) {
            l.number(numbered("aut_blok_we", n), "Aut. blokowane po alarmach: wejście " + std::to_string(n),
                     static_cast<uint16_t>(508 + (n - 1) / 2), 15, n % 2 == 1 ? 0xF0 : 0x0F);
        }
        for (int n = 1; n <= 4; ++n) {
            const auto at = static_cast<uint16_t>(510 + n - 1);
            l.number(numbered("kasuj_liczniki_we", n), "Kasuj liczniki po: wejście " + std::to_string(n), at,
                     127, 0x7F);
            l.choice(numbered("kasuj_liczniki_jedn_we", n),
                     "Kasuj liczniki po: jednostka " + std::to_string(n), at, 0x80,
                     {{0, "sek."}, {1, "min."}});
        }
        for (int n = 1; n <= 4; ++n) {
            const auto at = static_cast<uint16_t>(514 + n - 1);
            l.number(numbered("czas_blokady_we", n), "Czas autom. blokady: wejście " + std::to_string(n), at,
                     127, 0x7F);
            l.choice(numbered("czas_blokady_jedn_we", n),
                     "Czas autom. blokady: jednostka " + std::to_string(n), at, 0x80,
                     {{0, "min."}, {1, "godz."}});
        }
    }
    return l.take();
}

struct VersionMap {
    std::vector<FieldDescriptor> fields;
    FieldMap map;
};

// Unknown variants and versions not exactly four characters long fall back to the newest Gatra
// version, so all such inputs share one cache entry. The mutex covers both lookup and build, so
// two threads asking for a new version build it once.
const VersionMap& versionMap(std::string_view version) {
    // One map per version met, built once: the descriptors are immutable afterwards and the map points
    // into them, so the entries never move.
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<VersionMap>, std::less<>> maps;
    const std::string key = variantOf(version) == GatraVariant::Unknown || version.size() != 4
                                ? std::string(kNewestGatraVersion)
                                : std::string(version);
    std::lock_guard guard(lock);
    auto found = maps.find(key);
    if (found == maps.end()) {
        // Each VersionMap lives on the heap, so its address, and the fields pointer stored in it,
        // stay fixed as the map grows; entries are never erased, so returned references outlive
        // the lock.
        auto made = std::make_unique<VersionMap>();
        // Only the Gatra variant takes the full layout; S1 and S2 take the lite one.
        made->fields = variantOf(key) == GatraVariant::Gatra ? gatraLayout(key) : liteLayout(key);
        made->map.family = "Gatra";
        made->map.imageTables = {&made->fields};
        found = maps.emplace(key, std::move(made)).first;
    }
    return *found->second;
}

}  // namespace

// Returns a reference into the shared cache; the first call for a version builds its layout.
const FieldMap& gatraMap(std::string_view version) {
    return versionMap(version).map;
}

// Same cached entry as gatraMap, so the descriptors here are those the map's table points to.
const std::vector<FieldDescriptor>& gatraFields(std::string_view version) {
    return versionMap(version).fields;
}

}  // namespace panlink::gsm
