/*
 * Checks the Mira map on three kinds. Structural tests check that no two fields share a bit and
 * that the map and the built-in definitions name the same entries. Offset tests show fields that
 * appear, vanish or move with the kind. The store tests type text into a MapImage and compare the
 * shown text and bytes, check refusals, and follow rules that span fields, such as clamped ring
 * counts, format lists per kind and an output function clearing its input set.
 */
#include "editors/mira_map.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "editors/field_value.h"
#include "tests/editors/map_fixture.h"

namespace panlink {
namespace {

using testing::MapImage;

constexpr DeviceKind kMiraKinds[] = {kind::MiraV2, kind::MiraPlus, kind::MiraV6};

TEST(MiraMap, everyKindPlacesEachBitOnceUnderOneName) {
    for (DeviceKind kind : kMiraKinds) {
        MapImage mira(miraMap(), kind);
        std::set<std::string> names;
        // Keyed by keypad and byte, each entry holds the bits already claimed there and the last
        // field that claimed them.
        std::map<std::pair<int, std::size_t>, std::pair<uint8_t, std::string>> owner;
        for (const auto& field : mira.fields) {
            EXPECT_TRUE(names.insert(field.name).second) << int(kind) << ": " << field.name;
            // Summary fields repeat bits that other fields own, so they are left out of the
            // overlap count.
            if (field.descriptor->codec == Codec::OutputTriggerSummary)
                continue;  // a read-only view of the output's trigger fields
            for (std::size_t i = 0; i < field.descriptor->width; ++i) {
                auto& [taken, name] = owner[{field.keypad, field.byteAt(i)}];
                // A field's mask applies to every byte of its width; any bit that is already
                // claimed is reported with both names.
                EXPECT_EQ(taken & field.descriptor->mask, 0)
                    << int(kind) << ": " << field.name << " overlaps " << name << " at " << field.byteAt(i);
                taken = static_cast<uint8_t>(taken | field.descriptor->mask);
                name = field.name;
            }
        }
    }
}

TEST(MiraMap, everyBuiltInDefinitionIsMappedAndEveryMappedEntryIsDefined) {
    DefinitionTable table;
    table.buildMira();
    std::set<std::string> defined;
    // The test compares in both directions: every defined entry must be mapped, and every mapped
    // entry or companion entry must be defined.
    for (const Dl_Dt* entry : table.entries())
        defined.insert(entry->name);
    std::set<std::string> mapped;
    for (const auto* descriptors : miraMap().imageTables) {
        for (const auto& d : *descriptors) {
            mapped.insert(d.entry);
            if (!d.companionEntry.empty())
                mapped.insert(d.companionEntry);
        }
    }
    for (const auto& name : defined)
        EXPECT_TRUE(mapped.count(name)) << "not in the map: " << name;
    for (const auto& name : mapped)
        EXPECT_TRUE(defined.count(name)) << "no definition entry: " << name;
}

TEST(MiraMap, fieldsFollowTheKind) {
    // Each query builds a fresh MapImage of the kind and gives -1 when that kind has no such
    // field.
    auto offsetOf = [](DeviceKind kind, std::string_view name) {
        MapImage mira(miraMap(), kind);
        const ResolvedField* field = mira.find(name);
        return field == nullptr ? -1 : int{field->offset};
    };
    EXPECT_EQ(offsetOf(kind::MiraV2, "ee_swtch4.4"), -1);
    EXPECT_EQ(offsetOf(kind::MiraPlus, "ee_swtch4.4"), 144);
    EXPECT_EQ(offsetOf(kind::MiraPlus, "ee_swtch1.3"), -1);
    EXPECT_EQ(offsetOf(kind::MiraV6, "ee_swtch1.3"), 6);
    EXPECT_EQ(offsetOf(kind::MiraPlus, "_TrTestPoArmed"), -1);
    EXPECT_EQ(offsetOf(kind::MiraV6, "_TrTestPoArmed"), 151);
    EXPECT_EQ(offsetOf(kind::MiraV6, "_alarm_lin[8]"), 343);
    EXPECT_EQ(offsetOf(kind::MiraV6, "_kd_qarm1"), 335);
    EXPECT_EQ(offsetOf(kind::MiraV6, "nkont_s1[B]"), 140);
    EXPECT_EQ(offsetOf(kind::MiraV6, "KK_S2_ST2"), 511);
    // The names the keypad shows, in keypad memory 1 only.
    EXPECT_EQ(offsetOf(kind::MiraV2, "lcd1.nazwa_wejscia[8]"), 1174 + 7 * 16);
    EXPECT_EQ(offsetOf(kind::MiraV2, "lcd1.nazwa_strefy[B]"), 1110);
    EXPECT_EQ(offsetOf(kind::MiraV2, "lcd1.nazwa_wyjscia[5]"), 1430 + 4 * 16);
    EXPECT_EQ(offsetOf(kind::MiraV2, "lcd1.uzytkownik[12]"), 262 + 12 * 16);
    EXPECT_EQ(offsetOf(kind::MiraV2, "lcd2.nazwa_wejscia[1]"), -1);
    EXPECT_EQ(offsetOf(kind::MiraV2, "lcd1.nazwa_wejscia[9]"), -1);
}

TEST(MiraFields, setStoresOneFieldOfEachCodecAndKindDifference) {
    struct Case {
        DeviceKind kind;
        const char* name;
        const char* typed;
        const char* shown;
        const char* bytes;
    };
    const Case cases[] = {
        {kind::MiraPlus, "ee_gt_we", "45", "45", "45"},
        {kind::MiraPlus, "licz_ll2", "9", "7", "07"},
        {kind::MiraPlus, "ee_swtch1.7", "Tak", "Tak", "80"},
        {kind::MiraPlus, "ee_swtch2.6-6", "Tonowe", "Tonowe", "40"},
        {kind::MiraPlus, "tim_fun[1]", "7", "7: Obchód str. A", "70"},
        {kind::MiraPlus, "tim_fun[4]", "Dozór str.B", "9: Dozór str.B", "09"},
        {kind::MiraPlus, "typ_czujnik[8]", "2EOL/NO", "5: 2EOL/NO", "05"},
        {kind::MiraPlus, "typ_wejscia[3]", "19", "19: Obwodowa", "19"},
        {kind::MiraPlus, "czulosc_we[8]", "10", "16", "01"},
        {kind::MiraPlus, "Kor_RTC", "-5", "-5", "85"},
        {kind::MiraPlus, "typ_wy5", "1", "1: Alarm włamaniowy", "01"},
        {kind::MiraPlus, "czas_wy5", "30", "30 sek.", "30"},
        {kind::MiraPlus, "lista_lwy5", "1,8", "1,8 ", "81"},
        {kind::MiraPlus, "opcje_wy5.1-0", "2", "2 ", "02"},
        {kind::MiraPlus, "wyzwalanie5", "", "Wejścia: 1,8 ", "81"},
        {kind::MiraPlus, "we_blks_s1", "3-5", "3-5 ", "1C"},
        {kind::MiraPlus, "fun_aux.6-4", "Kasuje alarm", "Kasuje alarm", "70"},
        // The fourth item of "Zakres" is 3 in bits 0..1; the function in bits 4..6 stays.
        {kind::MiraPlus, "fun_aux.1-0", "Strefa A & B", "Strefa A & B", "73"},
        {kind::MiraPlus, "tel_dwnl", "123", "123", "21 A3 AA AA AA AA AA AA"},
        {kind::MiraV6, "tel_dwnl", "1*2", "1*2", "A1 20 AA AA AA AA AA AA"},
        {kind::MiraPlus, "czas_tlm", "12:34", "12:34", "12 34"},
        {kind::MiraPlus, "maxcz_tlm", "010203", "01 dni 02 godz. 03 min.", "01 02 03"},
        {kind::MiraV6, "_TrTestPoArmed", "1 dni 0 godz. 30 min.", "01 dni 00 godz. 30 min.", "01 00 30"},
        {kind::MiraPlus, "_alarm_lin[8]", "12", "12", "21"},
        {kind::MiraPlus, "id_s1", "1234", "1234", "21 43"},
        {kind::MiraPlus, "id_s2", "1200", "12  ", "21 00"},
        {kind::MiraPlus, "haslo_serw", "1234", "1234", "01 02 03 04 0A 0A"},
        {kind::MiraPlus, "has_komp", "12ab5f", "12AB5F", "21 BA F5"},
        {kind::MiraPlus, "lcd1.nazwa_wejscia[8]", "Żółw", "Żółw            ",
         "A1 A2 92 77 20 20 20 20 20 20 20 20 20 20 20 20"},
        {kind::MiraPlus, "str_kom.7[1]", "Tak", "Tak", "80"},
        {kind::MiraPlus, "str_kom.3-2[1]", "2", "2", "84"},
        {kind::MiraPlus, "format_s1", "0F", "0F: Contact ID (wszystkie kody)", "0F"},
        {kind::MiraV2, "format_s2", "0C", "0C: Radionics 2300, extended", "0C"},
        {kind::MiraPlus, "transmisja_out56", "Format UA", "Format UA", "42"},
        {kind::MiraPlus, "opcje_mon.1-0", "Stacja1 i Stacja2", "Stacja1 i Stacja2", "03"},
        {kind::MiraPlus, "zd_sys3_s1", "15-19", "15-19 ", "1F"},
        {kind::MiraPlus, "KK_S2_ST2", "9,11", "9,11 ", "05"},
        {kind::MiraPlus, "opcje_mon.4", "Tak", "Tak", "13"},
        {kind::MiraPlus, "_arm_s1", "3", " 3+", "30"},
        {kind::MiraPlus, "kom2", "12E#", "12E#",
         "21 AE FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "
         "FF FF FF FF FF FF FF FF FF FF FF FF"},
    };
    // Cases share one image per kind in list order, so stores add up: "wyzwalanie5" only reads the
    // set that "lista_lwy5" stored, and "opcje_mon.4" shows 0x13 because "opcje_mon.1-0" already
    // left 0x03 there.
    std::map<DeviceKind, std::unique_ptr<MapImage>> images;
    for (const auto& c : cases) {
        // Typed values are held before storing: for example, 10 ms becomes (10 + 8) div 16 = 1,
        // shown as 16, and 9 rings become 7.
        SCOPED_TRACE(std::to_string(c.kind) + ": " + c.name + "=" + c.typed);
        auto& mira = images[c.kind];
        if (!mira)
            mira = std::make_unique<MapImage>(miraMap(), c.kind);
        // Copied before each store, so fieldDiffers sees only this case's change against the state
        // the earlier cases left.
        const Image panel = mira->image;
        // An empty typed text means the case only reads what earlier cases stored.
        if (*c.typed != '\0') {
            ASSERT_TRUE(mira->set(c.name, c.typed)) << c.name;
        }
        EXPECT_EQ(mira->shown(c.name), c.shown);
        EXPECT_EQ(mira->bytes(c.name), c.bytes);
        // The image field now differs from the panel's copy: the editor highlights it.
        if (*c.typed != '\0' && mira->field(c.name).keypad == 0) {
            EXPECT_TRUE(fieldDiffers(mira->field(c.name), mira->image.all(), panel.all()));
        }
    }
    // The UA format is bit 3.1 beside bit 2.1.
    EXPECT_EQ(images[kind::MiraPlus]->image.at(143), 0x02);
}

TEST(MiraFields, refusalsChangeNothing) {
    struct Case {
        DeviceKind kind;
        const char* name;
        const char* typed;
    };
    const Case refused[] = {
        {kind::MiraPlus, "wersja_ROM", "VER.66"},
        {kind::MiraPlus, "typ_wejscia[1]", "20"},  // 20 reaction types
        {kind::MiraPlus, "tel_dwnl", "1*2"},       // digits and B-F only before Mira 6
        {kind::MiraV2, "format_s1", "0E"},         // no formats 13..15 for Mira 2 and Mira 6
        {kind::MiraV6, "format_s1", "0D"},
        {kind::MiraPlus, "transmisja_out56", "Format LV&BY"},
        {kind::MiraPlus, "str_kom.3-2[2]", "3"},  // two pager messages
        {kind::MiraPlus, "id_s1", "12345"},
        {kind::MiraPlus, "has_cent", "12345"},
        {kind::MiraPlus, "czas_wy1", "30"},   // output 1 has no function, so no time
        {kind::MiraPlus, "zd_str0_s1", "1"},  // only while both stations are used
        {kind::MiraPlus, "lcd1.nazwa_strefy[A]", "ABCDEFGHIJKLMNOPQ"},
    };
    // Each refusal starts from a fresh image, so cases cannot depend on one another.
    for (const auto& c : refused) {
        MapImage mira(miraMap(), c.kind);
        const Image before = mira.image;
        const StoreResult result = mira.set(c.name, c.typed);
        EXPECT_FALSE(result) << c.name << "=" << c.typed;
        EXPECT_FALSE(result.error.empty()) << c.name;
        EXPECT_EQ(mira.image, before) << c.name;
    }
}

TEST(MiraFields, theRingCountHasThreeBitsOnMira2AndFourLater) {
    MapImage mira2(miraMap(), kind::MiraV2);
    // Mira 2 keeps the count in three bits: 9 is held to 7 and the upper bits stay, so 0xF0
    // becomes 0xF7.
    mira2.image.at(104) = 0xF0;
    EXPECT_EQ(numberRange(mira2.field("ee_ilrng")).max, 7);
    ASSERT_TRUE(mira2.set("ee_ilrng", "9"));
    EXPECT_EQ(mira2.image.at(104), 0xF7);
    EXPECT_EQ(mira2.shown("ee_ilrng"), "7");

    MapImage plus(miraMap(), kind::MiraPlus);
    // On later kinds the low nibble holds the count, so 0xFC shows as 12; 0 is held to the minimum
    // 1, giving 0xF1.
    plus.image.at(104) = 0xFC;
    EXPECT_EQ(plus.shown("ee_ilrng"), "12");
    const NumberRange range = numberRange(plus.field("ee_ilrng"));
    EXPECT_EQ(range.min, 1);
    EXPECT_EQ(range.max, 15);
    ASSERT_TRUE(plus.set("ee_ilrng", "0"));
    EXPECT_EQ(plus.image.at(104), 0xF1);
}

TEST(MiraFields, aStoredFormatOutsideTheKindsListSelectsNothing) {
    MapImage mira6(miraMap(), kind::MiraV6);
    // Format 14 is stored on Mira 6, whose list has 13 items, so nothing is selected; Mira Plus
    // lists 16.
    mira6.image.at(276) = 14;
    const ResolvedField& format = mira6.field("format_s1");
    EXPECT_EQ(readChoice(format, mira6.image.all(), mira6.context()), std::nullopt);
    EXPECT_EQ(choiceOptions(format, mira6.context()).size(), 13u);
    MapImage plus(miraMap(), kind::MiraPlus);
    EXPECT_EQ(choiceOptions(plus.field("format_s1"), plus.context()).size(), 16u);
}

TEST(MiraFields, anOutputFunctionWithoutInputTriggersClearsTheOneByteInputSet) {
    MapImage mira(miraMap(), kind::MiraPlus);
    ASSERT_TRUE(mira.set("typ_wy2", "2"));
    ASSERT_TRUE(mira.set("lista_lwy2", "1-8"));
    // Byte 34 holds the next output's set and must survive when output 2's set at byte 33 is
    // cleared.
    mira.image.at(34) = 0x0F;  // the neighbouring output's set stays
    // Function 12 takes no input triggers, so storing it clears output 2's input set and the
    // summary shows "Wszystko".
    ASSERT_TRUE(mira.set("typ_wy2", "12"));
    EXPECT_EQ(mira.image.at(33), 0x00);
    EXPECT_EQ(mira.image.at(34), 0x0F);
    EXPECT_EQ(mira.shown("wyzwalanie2"), "Wszystko");
}

TEST(MiraFields, out56TransmissionOffersThreeItemsAndLeavesBit30Alone) {
    MapImage mira(miraMap(), kind::MiraPlus);
    // Bit 0 of byte 143 is set first and must stay set through every choice.
    mira.image.at(143) = 0x01;
    const auto options = choiceOptions(mira.field("transmisja_out56"), mira.context());
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options.back().text, "Format UA");
    ASSERT_TRUE(mira.set("transmisja_out56", "Format UA"));
    EXPECT_EQ(mira.image.at(143), 0x03);
    // Format MX-OUT is written as 0x02 in byte 7 and clears the UA bit in byte 143; "Nie" then
    // clears byte 7.
    ASSERT_TRUE(mira.set("transmisja_out56", "Format MX-OUT"));
    EXPECT_EQ(mira.image.at(143), 0x01);
    EXPECT_EQ(mira.image.at(7), 0x02);
    ASSERT_TRUE(mira.set("transmisja_out56", "Nie"));
    EXPECT_EQ(mira.image.at(7), 0x00);
}

}  // namespace
}  // namespace panlink
