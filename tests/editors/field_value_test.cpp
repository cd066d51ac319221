/*
 * Checks the typed value layer on the Tarn 6 map. TarnValues builds the built-in definitions, tags
 * its image as kind 6 and resolves the map's fields, then stores and reads FieldValues by field
 * name. Most tests store through storeMapValue or storeMember and read back through readValue,
 * readChoice, fieldText or readMember, so one case checks both what the codec writes and what it
 * gives back. Other tests ask fieldAvailability, choiceOptions and heldToRange how the image and
 * the kind shape what a field offers.
 */
#include "editors/field_value.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/definitions.h"
#include "core/image.h"
#include "editors/tarn_map.h"

namespace panlink {
namespace {

// A Tarn 6 image with the built-in definitions, as a window's controls see it.
struct TarnValues {
    // resolveFields runs last, after buildTarn has filled the table that lookup was made from and
    // after the version tag has marked the image as kind 6.
    TarnValues() {
        definitions.buildTarn();
        writeVersionTag(image.all(), kind::TarnV6);
        fields = resolveFields(tarnMap(), kind::TarnV6, lookup);
    }
    // Throws on an unknown name, so a mistyped case fails loudly and never dereferences a null
    // field.
    const ResolvedField& field(std::string_view name) const {
        const ResolvedField* found = findField(fields, name);
        if (found == nullptr)
            throw std::runtime_error("no field " + std::string(name));
        return *found;
    }
    // Keypad numbers start at 1 and 0 means the main image, so keypad 2 reads keypads.keypad(1).
    std::span<uint8_t> memory(const ResolvedField& f) {
        return f.keypad > 0 ? keypads.keypad(static_cast<std::size_t>(f.keypad - 1)) : image.all();
    }
    // Built anew on each call from the image as it stands, so stores made earlier in a test, such
    // as the station choice, are seen.
    FieldContext context() { return mapContext(tarnMap(), kind::TarnV6, "PL", image.all(), lookup); }
    // Both the whole image and the field's own memory are passed; for a main-image field they are
    // the same span.
    StoreResult store(std::string_view name, const FieldValue& value) {
        const ResolvedField& f = field(name);
        return storeMapValue(tarnMap(), f, image.all(), memory(f), value, context(), lookup);
    }
    FieldValue read(std::string_view name) {
        const ResolvedField& f = field(name);
        return readValue(f, memory(f), context());
    }

    // definitions is declared before lookup, so lookupIn is given an already constructed table
    // when the members are initialised.
    DefinitionTable definitions;
    OffsetLookup lookup = lookupIn(definitions);
    Image image;
    KeypadMemories keypads;
    std::vector<ResolvedField> fields;
};

// Each case is stored, read back as a value, then rendered as text from the same bytes; all cases
// share one image.
TEST(FieldValues, eachKindRoundTripsThroughItsCodec) {
    struct Case {
        const char* name;
        FieldValue value;
        const char* text;  // what the text layer then shows
    };
    const Case cases[] = {
        {"ee_gt_we", NumberValue{45}, "45"},                  // BCD
        {"czulosc_we[2]", NumberValue{160}, "160"},           // (ms + 8) div 16
        {"kor_RTC", NumberValue{-7}, "-7"},                   // sign bit and BCD magnitude
        {"str_kom.3-0[4]", NumberValue{3}, "3"},              // one pager bit of four
        {"ee_swtch1.5", FlagValue{true}, "Tak"},              //
        {"typ_czujnik[16]", ChoiceValue{4}, "4: 2EOL/NC"},    // vocabulary
        {"typ_wejscia[3]", ChoiceValue{19}, "19: Obwodowa"},  // BCD vocabulary
        {"format_s2", ChoiceValue{0x8D}, "8D: Telim (bez tonu)"},
        {"ee_swtch1.1-0", ChoiceValue{3}, "Even"},  // choice of two bits
        {"lcd2.podsw_lcd", ChoiceValue{0x24 >> 2}, "auto 0-1"},
        {"telim[3]", ChoiceValue{0x4B}, "Klar              4B"},
        {"transmisja_out56", ChoiceValue{2}, "Format UA"},
        {"we_blkc_s2",
         BitSetValue{{true, false, true, false, false, false, false, false, false, false, false, false, false,
                      false, false, true},
                     1},
         "1,3,16 "},
        {"nr_tel3", TextValue{"0221*5"}, "0221*5"},
        {"lcd1.nazwa_strefy[C]", TextValue{"Garaż"}, "Garaż           "},
    };
    TarnValues tarn;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StoreResult result = tarn.store(c.name, c.value);
        ASSERT_TRUE(result) << result.error;
        const FieldValue back = tarn.read(c.name);
        // Texts are compared by their text alone, because a name reads back padded: "Garaż"
        // returns as "Garaż" followed by eleven spaces, filling 16 characters.
        if (std::holds_alternative<TextValue>(c.value)) {
            EXPECT_EQ(std::get<TextValue>(back).text, c.text);
        } else {
            EXPECT_EQ(back, c.value);
        }
        const ResolvedField& f = tarn.field(c.name);
        // The text layer renders the same bytes the value was read from, so codec and text must
        // agree.
        EXPECT_EQ(fieldText(f, tarn.memory(f), tarn.context()), c.text);
    }
}

// Each value is outside its field or of another kind; the image is compared once at the end, so
// any refusal that wrote a byte fails the test.
TEST(FieldValues, valuesOutsideTheFieldAreRefusedAndChangeNothing) {
    TarnValues tarn;
    const Image before = tarn.image;
    const std::pair<const char*, FieldValue> refused[] = {
        {"ee_gt_we", NumberValue{100}},
        {"kor_RTC", NumberValue{20}},
        {"licz_ll2", NumberValue{-1}},
        {"typ_czujnik[1]", ChoiceValue{6}},
        {"tim_fun[1]", ChoiceValue{12}},
        {"ee_swtch1.1-0", ChoiceValue{1}},  // an alias is shown, never chosen
        {"format_s1", ChoiceValue{}},
        {"ee_gt_we", FlagValue{true}},  // a value of another kind
        {"we_strefy0", BitSetValue{{true}, 1}},
        {"wersja_ROM", TextValue{"VER.07"}},
        {"wyzwalanie1", TextValue{"Wszystko"}},
    };
    for (const auto& [name, value] : refused) {
        const StoreResult result = tarn.store(name, value);
        EXPECT_FALSE(result) << name;
        EXPECT_FALSE(result.error.empty()) << name;
    }
    EXPECT_EQ(tarn.image, before);
}

TEST(FieldValues, choicesOfferTheirListAndSelectAnAliasByItsText) {
    TarnValues tarn;
    const ResolvedField& parity = tarn.field("ee_swtch1.1-0");
    const auto options = choiceOptions(parity, tarn.context());
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].text, "Brak");
    EXPECT_EQ(options[2].value, 3);
    // 0x01 has bit 1 clear, so the parity reads as choice 0, "Brak", even though bit 0 is set.
    tarn.image.at(11) = 0x01;  // bit 1 clear: no parity whatever bit 0 holds
    EXPECT_EQ(readChoice(parity, tarn.image.all(), tarn.context()), 0);
    EXPECT_EQ(fieldText(parity, tarn.image.all(), tarn.context()), "Brak");

    // Pick lists follow the kind, and a stored code without an item selects nothing.
    const ResolvedField& reaction = tarn.field("typ_wejscia[1]");
    // Kind 6 lists 21 reaction types and kind 5 only 20, because type 20 exists from kind 6.
    EXPECT_EQ(choiceOptions(reaction, tarn.context()).size(), 21u);
    FieldContext kind5 = tarn.context();
    kind5.kind = kind::TarnV5;
    EXPECT_EQ(choiceOptions(reaction, kind5).size(), 20u);
    // The same byte 0x20 reads as choice 20 under kind 6 but as no choice under kind 5, which has
    // no such item.
    tarn.image.at(128) = 0x20;
    EXPECT_EQ(readChoice(reaction, tarn.image.all(), tarn.context()), 20);
    EXPECT_EQ(readChoice(reaction, tarn.image.all(), kind5), std::nullopt);
    EXPECT_EQ(choiceOptions(tarn.field("tim_fun[3]"), tarn.context())[7].text, "7: Obchód str. C");
}

TEST(FieldValues, toggleCellsAreMembersOfTheirSet) {
    TarnValues tarn;
    // This set covers system events 9..16, so member 12 is bit 12 - 9 = 3 of its byte, which is
    // why byte 95 becomes 0x08.
    const ResolvedField& high = tarn.field("zd_sys2_s2");  // system events 9..16
    // The panel copy is taken before any store, so memberDiffers compares against the untouched
    // image.
    const Image panel = tarn.image;
    // Both stations must be in use before the station event sets take stores.
    ASSERT_TRUE(tarn.store("opcje_mon.1-0", ChoiceValue{3}));
    ASSERT_TRUE(storeMember(high, tarn.image.all(), 12, true));
    EXPECT_EQ(tarn.image.at(95), 0x08);
    EXPECT_EQ(readMember(high, tarn.image.all(), 12), true);
    // Member 8 lies below the set's range and reads as no value; member 17 lies above and is
    // refused.
    EXPECT_EQ(readMember(high, tarn.image.all(), 8), std::nullopt);
    EXPECT_FALSE(storeMember(high, tarn.image.all(), 17, true));
    EXPECT_TRUE(memberDiffers(high, tarn.image.all(), panel.all(), 12));
    EXPECT_FALSE(memberDiffers(high, tarn.image.all(), panel.all(), 13));
}

TEST(FieldValues, availabilityFollowsTheImage) {
    TarnValues tarn;
    auto availability = [&](std::string_view name) {
        return fieldAvailability(tarnMap(), tarn.field(name), tarn.image.all(), tarn.lookup);
    };
    // Function 0 uses nothing: the columns are hidden and the triggers greyed.
    EXPECT_EQ(availability("typ_wy1"), FieldAvailability::Enabled);
    EXPECT_EQ(availability("czas_wy1"), FieldAvailability::Hidden);
    EXPECT_EQ(availability("opcje_wy1.7"), FieldAvailability::Hidden);
    EXPECT_EQ(availability("lista_lwy1"), FieldAvailability::Disabled);
    EXPECT_EQ(availability("wyzwalanie1"), FieldAvailability::Disabled);
    // Storing function 12 makes the time column appear while latching stays hidden.
    ASSERT_TRUE(tarn.store("typ_wy1", ChoiceValue{12}));  // 0x6B: time, polarity, minutes, partitions
    EXPECT_EQ(availability("czas_wy1"), FieldAvailability::Enabled);
    EXPECT_EQ(availability("opcje_wy1.6"), FieldAvailability::Hidden);  // no latching
    EXPECT_EQ(availability("opcje_wy1.3-0"), FieldAvailability::Enabled);
    EXPECT_EQ(availability("lista_lwy1"), FieldAvailability::Disabled);
    // A hidden column refuses a store even when the value itself fits.
    EXPECT_FALSE(tarn.store("opcje_wy1.6", FlagValue{true}));

    // The stations' event sets only while both stations are used.
    EXPECT_EQ(availability("zd_str2_s1"), FieldAvailability::Disabled);
    ASSERT_TRUE(tarn.store("opcje_mon.1-0", ChoiceValue{3}));
    EXPECT_EQ(availability("zd_str2_s1"), FieldAvailability::Enabled);
    EXPECT_EQ(availability("zd_we_s1"), FieldAvailability::Enabled);
}

// What a typed cell stores is held to the field by the editor's rule before the strict store.
TEST(FieldValues, typedNumbersAreHeldToTheFieldsRange) {
    TarnValues tarn;
    struct Case {
        const char* name;
        long typed;
        std::optional<long> held;
    };
    // Each typed number is held by the editor's rule: 9 is clamped to 5, 12 falls to 0 meaning no
    // function, 5 ms rises to the minimum 16, -30 rises to -19, and a format has no range, so 300
    // gives nothing to store.
    const Case cases[] = {
        {"typ_czujnik[1]", 9, 5},  // clamped
        {"tim_fun[1]", 12, 0},     // above the functions: none
        {"typ_wy4", 42, 0},        //
        {"czulosc_we[1]", 5, 16},  // below the range: its minimum
        {"kor_RTC", -30, -19},     //
        {"format_s1", 300, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(heldToRange(*tarn.field(c.name).descriptor, c.typed), c.held) << c.name;
}

TEST(FieldValues, availabilityByNameForAnyKind) {
    TarnValues tarn;
    const Image& image = tarn.image;
    // Asks by name and kind without resolving fields for that kind, so a field absent from the
    // kind reports Absent instead of failing.
    auto ask = [&](std::string_view name, DeviceKind kind) {
        return fieldAvailability(tarnMap(), name, kind, image.all(), tarn.lookup);
    };
    EXPECT_TRUE(ask("opcje5.0", kind::TarnV6).enabled());
    EXPECT_EQ(ask("opcje5.0", kind::TarnV5).presence, FieldPresence::Absent);  // from kind 6
    EXPECT_TRUE(ask("opcje5.7", kind::TarnV5).enabled());
    EXPECT_EQ(ask("ee_swtch4.5-5", kind::TarnV4).presence, FieldPresence::Present);
    EXPECT_FALSE(ask("okres_tlm", kind::TarnV4).enabled());
    EXPECT_FALSE(ask("telim[3]", kind::TarnV5).enabled());
    EXPECT_TRUE(ask("telim[3]", kind::TarnV6).enabled());
    EXPECT_TRUE(ask("LCD3.zegar", kind::TarnV4).enabled());
    EXPECT_FALSE(ask("lcd3.wersja", kind::TarnV4).enabled());  // shown, never stored
    EXPECT_FALSE(ask("lcd5.zegar", kind::TarnV4).enabled());
    const NamedAvailability time = ask("czas_wy2", kind::TarnV6);
    EXPECT_EQ(time.presence, FieldPresence::Present);
    EXPECT_EQ(time.availability, FieldAvailability::Hidden);  // output 2 has function 0
    EXPECT_EQ(ask("no_such", kind::TarnV6).presence, FieldPresence::Absent);
}

// The event code is held as two nibbles, the low one shown first: 0x30 shows as " 3" with a blank,
// and 0x21 shows as "12".
TEST(FieldValues, oneDigitUserEventCodesShowThatTheUserNumberIsAdded) {
    TarnValues tarn;
    const ResolvedField& arming = tarn.field("_zd_str1[1]");
    const ResolvedField& fire = tarn.field("_zd_str1[9]");
    tarn.image.at(arming.offset) = 0x30;
    tarn.image.at(fire.offset) = 0x30;
    EXPECT_EQ(fieldText(arming, tarn.image.all(), tarn.context()), " 3");
    // With this option set, a one-digit code of a user event gains "+"; the fire event is not a
    // user event and keeps " 3".
    ASSERT_TRUE(tarn.store("opcje_mon.4", FlagValue{true}));
    EXPECT_EQ(fieldText(arming, tarn.image.all(), tarn.context()), " 3+");
    EXPECT_EQ(fieldText(fire, tarn.image.all(), tarn.context()), " 3");  // not an event of a user
    tarn.image.at(arming.offset) = 0x21;
    EXPECT_EQ(fieldText(arming, tarn.image.all(), tarn.context()), "12");
    // The shown form can be typed back.
    ASSERT_TRUE(storeFieldText(arming, tarn.image.all(), " 5+", tarn.context()));
    EXPECT_EQ(tarn.image.at(arming.offset), 0x50);
}

}  // namespace
}  // namespace panlink
