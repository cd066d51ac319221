/*
 * Exercises the Tarn field map on a real working image: filling and dumping every field, storing
 * one value through each codec and reading it back, refusing bad input, masking secrets, and
 * fields whose layout or display depends on the device kind or on other fields. The TarnImage
 * helper holds the definitions, the image, the four keypad memories and the resolved fields for
 * one kind. Its set, shown and raw helpers send a field to the keypad memory when the field's area
 * is Keypad and to the image otherwise. Stores always use an unrevealed context, and reads reveal
 * secrets only on request.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/definitions.h"
#include "core/device_kind.h"
#include "core/image.h"
#include "editors/tarn_map.h"

namespace panlink {
namespace {

// A Tarn 6 working image with its keypad memories and the built-in definitions.
struct TarnImage {
    // The version tag is written into the image so that fields read from it see this kind; fields
    // are resolved last, once the definitions have been built.
    explicit TarnImage(DeviceKind kind = kind::TarnV6) : kind(kind) {
        definitions.buildTarn();
        writeVersionTag(image.all(), kind);
        fields = resolveFields(tarnMap(), kind, lookup);
    }

    const ResolvedField& field(std::string_view name) const {
        const ResolvedField* found = findField(fields, name);
        if (found == nullptr)
            throw std::runtime_error("no field " + std::string(name));
        return *found;
    }
    std::span<uint8_t> keypad(const ResolvedField& f) {
        // Field keypad numbers start at 1; a field whose number is 0 is given keypad memory 0,
        // which set passes along even for image fields.
        return keypads.keypad(f.keypad > 0 ? f.keypad - 1 : 0);
    }
    // The "PL" context is rebuilt on every call, so it always reflects the image's current bytes.
    FieldContext context(bool reveal = false) {
        FieldContext c = mapContext(tarnMap(), kind, "PL", image.all(), lookup);
        c.revealSecrets = reveal;
        return c;
    }
    StoreResult set(std::string_view name, std::string_view text) {
        const ResolvedField& f = field(name);
        return storeMapField(tarnMap(), f, image.all(), keypad(f), text, context(), lookup);
    }
    std::string shown(std::string_view name, bool reveal = false) {
        const ResolvedField& f = field(name);
        const std::span<const uint8_t> memory =
            f.descriptor->area == MemoryArea::Keypad ? std::span<const uint8_t>(keypad(f)) : image.all();
        return fieldText(f, memory, context(reveal));
    }
    // Gives the field's bytes as spaced hex pairs with secrets revealed, so bytes can be checked
    // apart from their display text.
    std::string raw(std::string_view name) {
        const ResolvedField& f = field(name);
        const std::span<const uint8_t> memory =
            f.descriptor->area == MemoryArea::Keypad ? std::span<const uint8_t>(keypad(f)) : image.all();
        return fieldBytesText(f, memory, context(true));
    }

    DeviceKind kind;
    DefinitionTable definitions;
    OffsetLookup lookup = lookupIn(definitions);
    Image image;
    KeypadMemories keypads;
    std::vector<ResolvedField> fields;
};

// Three passes fill the image with all zeros, then all 0xFF, then random bytes; the fixed seed 7
// makes every run identical. Starting at byte 6 keeps the version tag written by the constructor,
// so wersja_ROM still reads VER.06 afterwards.
TEST(TarnFields, everyFieldOfATarn6ImageDumps) {
    TarnImage tarn;
    std::mt19937 random(7);
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 6; i < kImageSize; ++i) {
            tarn.image.at(i) = pass == 0 ? 0 : pass == 1 ? 0xFF : static_cast<uint8_t>(random());
        }
        // Keypad memories get random bytes on passes 0 and 2 and 0xFF on pass 1.
        for (uint8_t& byte : tarn.keypads.bytes().all())
            byte = pass == 1 ? 0xFF : static_cast<uint8_t>(random());
        for (const auto& field : tarn.fields) {
            const std::string bytes = tarn.raw(field.name);
            // Two hex digits per byte plus one space between bytes: a width of 2 gives "12 34",
            // which is 5 characters.
            EXPECT_EQ(bytes.size(), field.descriptor->width * 3u - 1) << field.name;
            (void)tarn.shown(field.name, true);
        }
    }
    EXPECT_EQ(tarn.shown("wersja_ROM"), "VER.06");
    EXPECT_GT(tarn.fields.size(), 900u);
}

// All cases run in order on one image, so a case can depend on earlier ones. tim_fun[1] and
// tim_fun[2] share a byte: after tim_fun[2] stores 0B, storing tim_fun[1] gives 7B. In the same
// way opcje_wy2.3-0 and opcje_wy2.5 together make 2A. Numbers are clamped: czulosc_we counts in
// steps of 16, so 10 stores 01 and shows 16, while 5000 stores FF and shows 255 * 16 = 4080.
// kor_RTC stores -5 as 85, and -30 is clamped to -19, stored as 99.
TEST(TarnFields, setRoundTripsOneFieldOfEachCodec) {
    struct Case {
        const char* name;
        const char* typed;
        const char* shown;
        const char* bytes;
    };
    const Case cases[] = {
        {"licz_ll1", "5", "5", "05"},
        {"licz_ll1", "9", "7", "07"},  // clamped to the range
        {"ee_kol.7-4", "9", "9", "90"},
        {"ee_gt_we", "45", "45", "45"},
        {"ee_gt_we", "150", "99", "99"},
        {"ee_swtch1.7", "Tak", "Tak", "80"},
        {"ee_swtch1.1-0", "Even", "Even", "83"},
        {"typ_czujnik[2]", "3", "3: EOL", "03"},
        {"tim_fun[2]", "B", "B: Dozór str. D", "0B"},
        {"tim_fun[1]", "Obchód str.", "7: Obchód str. A", "7B"},  // the guard round of its own partition
        {"tim_fun[2]", "11", "B: Dozór str. D", "7B"},
        {"tim_fun[1]", "0", "0: Niewykorz.", "0B"},
        {"format_s1", "Telim (bez tonu)", "8D: Telim (bez tonu)", "8D"},
        {"format_s1", "8D", "8D: Telim (bez tonu)", "8D"},
        {"format_s1", "0F", "0F: Contact ID (wszystkie kody)", "0F"},
        {"typ_wy3", "41", "41: Wskaźnik nienał. akum.", "41"},
        {"typ_wejscia[1]", "20", "20: Wejścia/Wyjścia finalna", "20"},
        {"we_strefy0", "1-3,16", "1-3,16 ", "07 80"},
        {"typ_wy2", "1", "1: Alarm włamaniowy", "01"},
        {"opcje_wy2.3-0", "2,4", "2,4 ", "0A"},
        {"czas_wy2", "30", "30 sek.", "30"},
        {"opcje_wy2.5", "Tak", "Tak", "2A"},
        {"czas_wy2", "45 min.", "45 min.", "45"},
        {"opcje_mon.1-0", "Stacja1 i Stacja2", "Stacja1 i Stacja2", "03"},
        {"zd_sys2_s1", "9,16", "9,16 ", "81"},
        {"czulosc_we[1]", "10", "16", "01"},
        {"czulosc_we[1]", "5000", "4080", "FF"},
        {"kor_RTC", "-5", "-5", "85"},
        {"kor_RTC", "-30", "-19", "99"},
        {"nr_tel0", "12*3#", "12*3#", "21 0A A3 A1 AA AA AA AA"},
        {"czas_tlm", "12:34", "12:34", "12 34"},
        {"czas_tlm", "1234", " ", "99 99"},
        {"okres_tlm", "010203", "01 dni 02 godz. 03 min.", "01 02 03"},
        {"test_radio", "1230", "12 godz. 30 min.", "12 30"},
        {"_alarm_lin[1]", "12", "12", "21"},
        {"_alarm_lin[3]", "", "", "00"},
        {"_zd_str2[16]", "3", " 3", "30"},
        {"id_s1_lin", "1204", "124", "21 40"},
        {"haslo_serw", "1234", "1234", "12 34 AA"},
        {"has_komp", "12ab5f", "12AB5F", "21 BA F5"},
        {"lcd2.nazwa_wejscia[1]", "Żółw", "Żółw            ",
         "A1 A2 92 77 20 20 20 20 20 20 20 20 20 20 20 20"},
        {"kom1", "12E#", "12E#",
         "21 AE FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "
         "FF FF FF FF FF FF FF FF FF FF FF FF"},
        {"telim[0]", "Klar", "Klar              4B", "B4"},
        {"telim[1]", "31", "Feuer          S1 31", "13"},
        {"prefiks_s1", "1A", "1A", "A1"},
        {"str_kom.3-0[1]", "2", "2", "04"},
        {"str_kom.7[1]", "1", "Tak", "84"},
        {"adr_radio", "8", "7", "07"},
        {"lcd1.podsw_lcd", "auto 1/2-1", "auto 1/2-1", "34"},
        {"lcd1.podsw_klawiszy", "stałe", "stałe", "36"},
        {"lcd3.zegar", "format: 12:00:00", "format: 12:00:00", "02"},
        {"lcd1.symbol_wejscia[3]", "42", "42", "2A"},
    };
    TarnImage tarn;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string("=") + c.typed);
        ASSERT_TRUE(tarn.set(c.name, c.typed));
        EXPECT_EQ(tarn.shown(c.name, true), c.shown);
        EXPECT_EQ(tarn.raw(c.name), c.bytes);
    }
}

// Each input must give a false result with a non-empty error. After all of them, the image and the
// keypad memories must still equal the copies taken before the loop.
TEST(TarnFields, refusalsChangeNothing) {
    const std::pair<const char*, const char*> refused[] = {
        {"wersja_ROM", "VER.07"},
        {"adr_man", "1"},
        {"_rev_date", "01 02"},
        {"ee_gt_we", "abc"},
        {"ee_swtch1.7", "maybe"},
        {"format_s1", "200"},
        {"we_strefy0", "0-3"},
        {"we_strefy0", "17"},
        {"nr_tel0", "12x"},
        {"nr_tel0", "12345678901234567"},
        {"czas_tlm", "ab:cd"},
        {"_alarm_lin[1]", "123"},
        {"id_s1_lin", "12"},
        {"haslo_serw", "12a"},
        {"has_komp", "12345"},
        {"kom1", "ABC"},
        {"telim[0]", "Nope"},
        {"prefiks_s1", "1"},
        {"str_kom.3-0[1]", "5"},
        {"lcd1.podsw_lcd", "pół"},
        {"lcd1.nazwa_strefy[A]", "ABCDEFGHIJKLMNOPQ"},
        {"okres_tlm", "1234567"},
    };
    TarnImage tarn;
    const Image before = tarn.image;
    const KeypadMemories keypadsBefore = tarn.keypads;
    for (const auto& [name, typed] : refused) {
        const StoreResult result = tarn.set(name, typed);
        EXPECT_FALSE(result) << name << "=" << typed;
        EXPECT_FALSE(result.error.empty()) << name;
    }
    EXPECT_EQ(tarn.image, before);
    EXPECT_EQ(tarn.keypads, keypadsBefore);
}

// Without reveal, a secret shows as six stars and its bytes as "**" each, so neither form gives
// away a digit.
TEST(TarnFields, secretsAreMaskedUnlessRevealed) {
    TarnImage tarn;
    ASSERT_TRUE(tarn.set("has_cent", "ABCDEF"));
    EXPECT_EQ(tarn.shown("has_cent"), "******");
    EXPECT_EQ(tarn.shown("has_cent", true), "ABCDEF");
    const ResolvedField& field = tarn.field("has_cent");
    EXPECT_EQ(fieldBytesText(field, tarn.image.all(), tarn.context()), "** ** **");
}

TEST(TarnFields, olderKindsKeepTheServicePasswordOneDigitPerByte) {
    TarnImage tarn(kind::TarnV3);
    ASSERT_TRUE(tarn.set("haslo_serw", "1234"));
    // Kind 3 stores one digit per byte, padded with 0A to six bytes; the kind 6 case in
    // setRoundTripsOneFieldOfEachCodec packs the same "1234" into "12 34 AA".
    EXPECT_EQ(tarn.raw("haslo_serw"), "01 02 03 04 0A 0A");
    EXPECT_EQ(tarn.shown("haslo_serw", true), "1234");
    // Before kind 6 the telephone numbers end at the first A, so a star cannot be read back.
    ASSERT_TRUE(tarn.set("nr_tel1", "12*3"));
    EXPECT_EQ(tarn.shown("nr_tel1"), "12");
}

// The same stored bytes display differently once format_s2 is set to 0D: id_s2_syst changes from
// "14" to "1004", and _alarm_lin[1] changes from "12" to "1-2". Setting opcje5.0 later turns
// id_s1_syst from empty into "0000".
TEST(TarnFields, telimStationsChangeTheCodeAndIdentifierDisplay) {
    TarnImage tarn;
    ASSERT_TRUE(tarn.set("_alarm_lin[1]", "12"));
    ASSERT_TRUE(tarn.set("id_s2_syst", "1004"));
    EXPECT_EQ(tarn.shown("id_s2_syst"), "14");
    ASSERT_TRUE(tarn.set("format_s2", "0D"));
    EXPECT_EQ(tarn.shown("_alarm_lin[1]"), "1-2");
    EXPECT_EQ(tarn.shown("id_s2_syst"), "1004");
    EXPECT_EQ(tarn.shown("id_s1_syst"), "");  // station 1 keeps its short form
    // A Telim code cannot start with C..F: it is stored as none.
    ASSERT_TRUE(tarn.set("_alarm_lin[2]", "C-5"));
    EXPECT_EQ(tarn.raw("_alarm_lin[2]"), "00");
    // Radio monitoring shows every identifier in full.
    ASSERT_TRUE(tarn.set("opcje5.0", "Tak"));
    EXPECT_EQ(tarn.shown("id_s1_syst"), "0000");
}

// Changing the output's function to one whose capability allows no inputs also clears the stored
// input set and the trigger summary, and later stores to the set are refused.
TEST(TarnFields, anOutputFunctionWithoutInputTriggersClearsTheInputSet) {
    TarnImage tarn;
    ASSERT_TRUE(tarn.set("typ_wy1", "2"));  // 0xEF: inputs allowed
    ASSERT_TRUE(tarn.set("lista_lwy1", "1,2"));
    EXPECT_EQ(tarn.shown("lista_lwy1"), "1-2 ");
    EXPECT_EQ(tarn.shown("wyzwalanie1"), "Wejścia: 1-2 ");
    ASSERT_TRUE(tarn.set("typ_wy1", "12"));  // 0x6B: partitions but no inputs
    EXPECT_EQ(tarn.shown("lista_lwy1"), "-");
    EXPECT_EQ(tarn.shown("wyzwalanie1"), "Wszystko");
    // And the input set cannot come back while the function stays.
    EXPECT_FALSE(tarn.set("lista_lwy1", "3"));
    EXPECT_EQ(tarn.shown("lista_lwy1"), "-");

    // With an empty input set, the result depends only on the second argument: 0x30 gives
    // Everything and 0x01 gives Partitions. Any set input bit gives Inputs.
    EXPECT_EQ(outputCapability(0), 0x00);
    EXPECT_EQ(outputCapability(28), 0xEB);
    EXPECT_EQ(outputCapability(36), 0xFF);
    const std::array<uint8_t, 2> none{0, 0};
    const std::array<uint8_t, 2> some{0, 0x80};
    EXPECT_EQ(outputTrigger(none, 0x30), OutputTrigger::Everything);
    EXPECT_EQ(outputTrigger(none, 0x01), OutputTrigger::Partitions);
    EXPECT_EQ(outputTrigger(some, 0x01), OutputTrigger::Inputs);
}

// Bit 1 of byte 12 switches the transmission on, and the low two bits of byte 13 choose the
// format, as the checks after each set show. Each choice must survive a round trip through the
// setter, the getter and the shown text.
TEST(TarnFields, out56TransmissionIsOneRowOverTwoOptionBytes) {
    TarnImage tarn;
    for (auto choice : {Out56Transmission::FormatUa, Out56Transmission::FormatLvBy,
                        Out56Transmission::FormatMxOut, Out56Transmission::Off}) {
        setOut56Transmission(tarn.image.all(), tarn.lookup, choice);
        EXPECT_EQ(out56Transmission(tarn.image.all(), tarn.lookup), choice);
        EXPECT_EQ(tarn.shown("transmisja_out56"), out56TransmissionText(choice));
    }
    // The format bits alone do not switch the transmission on.
    tarn.image.at(13) = 0x03;
    EXPECT_EQ(tarn.shown("transmisja_out56"), "Nie");
    ASSERT_TRUE(tarn.set("transmisja_out56", "Format LV&BY"));
    EXPECT_EQ(tarn.image.at(12) & 0x02, 0x02);
    EXPECT_EQ(tarn.image.at(13) & 0x03, 0x01);
    ASSERT_TRUE(tarn.set("transmisja_out56", "Nie"));
    EXPECT_EQ(tarn.image.at(12) & 0x02, 0x00);
    EXPECT_EQ(tarn.image.at(13) & 0x03, 0x00);

    // Before kind 3 there are no format bits: only MX-OUT can be chosen, and bit 3.0 is left alone.
    TarnImage old(kind::TarnV2);
    old.image.at(13) = 0x01;
    EXPECT_FALSE(old.set("transmisja_out56", "Format UA"));
    ASSERT_TRUE(old.set("transmisja_out56", "Format MX-OUT"));
    // Byte 13 keeps its earlier 0x01 because kind 2 has no format bits for the store to write.
    EXPECT_EQ(old.image.at(13), 0x01);
}

TEST(TarnFields, keypadVersionThreeRelabelsTheSoundBits) {
    TarnImage tarn;
    const ResolvedField& loud = tarn.field("lcd2.opcje3.7");
    EXPECT_EQ(tarnKeypadLabel(loud, tarn.keypad(loud)), "dźwięki: głośniej");
    // Byte 1 of the keypad memory holding '3' is what changes the label of the same bit.
    tarn.keypad(loud)[1] = '3';
    EXPECT_EQ(tarnKeypadLabel(loud, tarn.keypad(loud)), "stałe podświetlenie");
}

// ee_swtch1.6 and ee_swtch1.7 share a byte, as do tim_fun[1] and tim_fun[2]. fieldDiffers must
// look only at each field's own bits, so the neighbour of a changed field is not marked as
// changed.
TEST(TarnFields, changeHighlightComparesOnlyTheFieldsBits) {
    TarnImage tarn;
    Image panel = tarn.image;
    ASSERT_TRUE(tarn.set("ee_swtch1.6", "Tak"));
    EXPECT_TRUE(fieldDiffers(tarn.field("ee_swtch1.6"), tarn.image.all(), panel.all()));
    EXPECT_FALSE(fieldDiffers(tarn.field("ee_swtch1.7"), tarn.image.all(), panel.all()));
    ASSERT_TRUE(tarn.set("tim_fun[2]", "3"));
    EXPECT_TRUE(fieldDiffers(tarn.field("tim_fun[2]"), tarn.image.all(), panel.all()));
    EXPECT_FALSE(fieldDiffers(tarn.field("tim_fun[1]"), tarn.image.all(), panel.all()));
}

}  // namespace
}  // namespace panlink
