// The Gatra configuration map: the fields each variant and version has, and the module's encodings as the
// editor shows and stores them.

#include "modules/gsm/gatra_map.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "editors/family_map.h"
#include "editors/field_text.h"
#include "modules/gsm/gatra_codecs.h"

namespace panlink::gsm {
namespace {

// Resolves one version's Gatra map against a zeroed image, answering every offset lookup with
// kAbsentOffset, so each test reads and writes fields through fieldText and storeFieldText and
// then checks the raw bytes.
struct Placed {
    explicit Placed(std::string version)
        : fields(
              resolveFields(gatraMap(version), kind::Gsm, [](std::string_view) { return kAbsentOffset; })) {}

    // Throws instead of returning null, so a misspelled or absent field fails the test with its
    // name instead of being dereferenced.
    const ResolvedField& at(std::string_view name) const {
        const ResolvedField* field = findField(fields, name);
        if (field == nullptr)
            throw std::runtime_error("no field " + std::string(name));
        return *field;
    }
    bool has(std::string_view name) const { return findField(fields, name) != nullptr; }
    // Secrets are revealed so the comparison sees the stored value whatever the field's secrecy;
    // store uses a default context.
    std::string text(std::string_view name) const {
        FieldContext context;
        context.revealSecrets = true;
        return fieldText(at(name), image, context);
    }
    StoreResult store(std::string_view name, std::string_view value) {
        return storeFieldText(at(name), image, value, FieldContext{});
    }

    std::vector<ResolvedField> fields;
    // Zero-initialized and sized for the largest variant, whose fields the layout check below
    // keeps under 1024 bytes.
    std::array<uint8_t, 1024> image{};
};

TEST(GatraMap, eachVariantAndVersionHasItsOwnFields) {
    struct Case {
        const char* version;
        const char* present;
        const char* absent;
    };
    // Each row pairs a field the version has with one it lacks, straddling the version where a
    // field comes or goes: gatra_przy_centra is in 4.01 but not 4.09, okres_tr_test the reverse.
    const Case cases[] = {
        {"4.09", "okres_tr_test", "gatra_przy_centra"},
        {"4.09", "sms_zmien_nr4", "plus_tel1"},
        {"4.01", "gatra_przy_centra", "okres_tr_test"},
        {"4.03", "nr_dozwolony32", "nr_clip1"},
        {"4.04", "nr_clip4", "pow_sprawna_linia_we1"},
        {"4.05", "pow_sprawna_linia_we1", "wyj_ot3_awaria_linii"},
        {"1.08", "sms_zmien_okres", "sms_problem_pow"},
        {"1.09", "sms_problem_pow", "typ_clip"},
        {"1.05", "czas_tr_test", "okres_tr_test"},
        {"1.01", "sim_wymaga_pin", "nr_tel1"},
        {"2.09", "blok_po_1_we1", "clip_konwersja"},
        {"2.10", "kasuj_liczniki_we4", "blok_po_1_we1"},
        {"2.10", "sms_tr_testowa", "sms_problem_pow"},
    };
    for (const auto& c : cases) {
        const Placed placed(c.version);
        EXPECT_TRUE(placed.has(c.present)) << c.version << " " << c.present;
        EXPECT_FALSE(placed.has(c.absent)) << c.version << " " << c.absent;
    }
    // Every field of every layout lies inside the memory of its variant.
    for (const char* version : {"4.09", "4.00", "1.10", "1.05", "2.09", "2.10"}) {
        // Memory size by the version's first digit: 4 gives 1024 bytes, 2 gives 528, and any
        // other, here 1.10 and 1.05, gives 160.
        const std::size_t size = version[0] == '4' ? 1024 : version[0] == '2' ? 528 : 160;
        // byteAt of the last byte of the width is the field's highest address, so one check per
        // field covers its whole span.
        for (const auto& field : Placed(version).fields)
            EXPECT_LT(field.byteAt(field.descriptor->width - 1u), size) << version << " " << field.name;
    }
}

TEST(GatraMap, telephoneNibblesReadToTheFillerAndStoreTheVersionsCharacters) {
    Placed gatra("4.05");
    // Four digits in two bytes, one per nibble, high nibble first: 0xF1 reads as empty because its
    // first nibble is the filler, and 0x1D 0x23 reads only 1, ending at D before the second byte.
    const uint16_t pager = gatra.at("nr_stacji_pager").offset;
    gatra.image[pager] = 0xF1;
    EXPECT_EQ(gatra.text("nr_stacji_pager"), "");
    gatra.image[pager] = 0x1D;
    gatra.image[pager + 1] = 0x23;
    EXPECT_EQ(gatra.text("nr_stacji_pager"), "1");

    // Storing 12#* gives 0x12 0xAB, so # is stored as A and * as B; 12345 is cut to the four
    // digits the field holds.
    ASSERT_TRUE(gatra.store("nr_stacji_pager", "12#*"));
    EXPECT_EQ(gatra.image[pager], 0x12);
    EXPECT_EQ(gatra.image[pager + 1], 0xAB);
    ASSERT_TRUE(gatra.store("nr_stacji_pager", "12345"));
    EXPECT_EQ(gatra.text("nr_stacji_pager"), "1234");
    // 48601 becomes 0x48 0x60 0x1F, the filler following the last digit, and the bytes after it
    // through offset+7 are 0xFF.
    ASSERT_TRUE(gatra.store("centrum_sms", "48601"));
    EXPECT_EQ(gatra.image[gatra.at("centrum_sms").offset + 2], 0x1F);
    EXPECT_EQ(gatra.image[gatra.at("centrum_sms").offset + 7], 0xFF);
    // "+" only from 4.09; below 4.04 digits only.
    EXPECT_FALSE(gatra.store("centrum_sms", "+48601"));
    Placed newest("4.09");
    EXPECT_TRUE(newest.store("centrum_sms", "+48601"));
    EXPECT_EQ(newest.text("centrum_sms"), "+48601");
    Placed oldest("4.03");
    // 4.03 takes digits only, so # in a number and a letter in the PIN are both refused.
    EXPECT_FALSE(oldest.store("centrum_sms", "12#"));
    EXPECT_FALSE(oldest.store("kod_pin", "12a4"));
}

TEST(GatraMap, textsArePaddedAsTheVersionWants) {
    Placed blanks("4.05");
    // In 4.05 the text holds six characters padded with blanks that are shown back: BLOK1 gets a
    // blank at offset+5, seven characters are refused, and ? is outside this version's set.
    ASSERT_TRUE(blanks.store("sms_pol1", "BLOK1"));
    EXPECT_EQ(blanks.image[blanks.at("sms_pol1").offset + 5], ' ');
    EXPECT_EQ(blanks.text("sms_pol1"), "BLOK1 ");
    EXPECT_FALSE(blanks.store("sms_pol1", "A?"));
    EXPECT_FALSE(blanks.store("sms_pol1", "TOOLONG"));

    Placed zeros("4.09");
    // 4.09 pads with zero bytes instead, which are not shown, and accepts ?.
    ASSERT_TRUE(zeros.store("sms_pol1", "A?"));
    EXPECT_EQ(zeros.image[zeros.at("sms_pol1").offset + 2], 0);
    EXPECT_EQ(zeros.text("sms_pol1"), "A?");

    // The S1 text of a failed notification ends at the first character below blank and is shown trimmed.
    Placed s1("1.10");
    const char stored[] = "  Brak potw. \x01xyz";
    // Copies the text without its closing NUL, so the \x01 sets the end; the leading blanks and
    // the blank before it are trimmed.
    std::copy(std::begin(stored), std::end(stored) - 1, s1.image.begin() + s1.at("sms_problem_pow").offset);
    EXPECT_EQ(s1.text("sms_problem_pow"), "Brak potw.");
}

TEST(GatraMap, choicesPeriodsAndTheModemFormatFollowTheModule) {
    Placed gatra("4.09");
    // A stored 20 reads as auto, yet storing auto writes 0, and the named 9600 V.32 writes 3.
    gatra.image[gatra.at("format_modemu").offset] = 20;
    EXPECT_EQ(gatra.text("format_modemu"), "auto");
    ASSERT_TRUE(gatra.store("format_modemu", "auto"));
    EXPECT_EQ(gatra.image[gatra.at("format_modemu").offset], 0);
    ASSERT_TRUE(gatra.store("format_modemu", "9600 V.32"));
    EXPECT_EQ(gatra.image[gatra.at("format_modemu").offset], 3);
    // The window's lists differ by GSM engine: it stores the index into the list it shows.
    ASSERT_TRUE(gatra.store("format_modemu", "11"));
    EXPECT_EQ(gatra.image[gatra.at("format_modemu").offset], 11);

    gatra.image[877] = 0x9F;  // bit 7 set: no blocking input, whatever bits 5 and 6 say
    EXPECT_EQ(gatra.text("wejscie_blokujace"), "brak");
    // Input 3 clears bit 7 and sets bits 6 and 5 to 1 and 0 while the low five bits stay, so 0x9F
    // becomes 0x5F.
    ASSERT_TRUE(gatra.store("wejscie_blokujace", "3"));
    EXPECT_EQ(gatra.image[877], 0x5F);

    ASSERT_TRUE(gatra.store("okres_tr_test", "32 dni 0 godz. 0 min."));
    EXPECT_EQ(gatra.text("okres_tr_test"), "00 dni 00 godz. 00 min.");
    // One packed-decimal byte each for days, hours and minutes: 7, 12 and 30 become 0x07, 0x12 and
    // 0x30 at 916 to 918.
    ASSERT_TRUE(gatra.store("okres_tr_test", "7 dni 12 godz. 30 min."));
    EXPECT_EQ(gatra.image[916], 0x07);
    EXPECT_EQ(gatra.image[917], 0x12);
    EXPECT_EQ(gatra.image[918], 0x30);

    // The speed spans two bytes: 19200 sets bit 4 of 883, while 9600 sets bit 3 of 881 and clears
    // that bit 4 again.
    ASSERT_TRUE(gatra.store("predkosc_rs232", "19200"));
    EXPECT_EQ(gatra.image[883] & 0x10, 0x10);
    ASSERT_TRUE(gatra.store("predkosc_rs232", "9600"));
    EXPECT_EQ(gatra.image[881] & 0x08, 0x08);
    EXPECT_EQ(gatra.image[883] & 0x10, 0);
    EXPECT_FALSE(Placed("4.03").store("predkosc_rs232", "19200"));

    // Notification codes: "c" only from 4.02, no "v" on a Gatra S2; clearing a cell stores 3.
    gatra.image[864] = 0x00;
    ASSERT_TRUE(gatra.store("pow_nar_we1_tel2", "c"));
    EXPECT_EQ(gatra.image[864], 0x04);
    ASSERT_TRUE(gatra.store("pow_nar_we1_tel2", ""));
    EXPECT_EQ(gatra.image[864], 0x0C);
    Placed old("4.01");
    EXPECT_FALSE(old.store("pow_nar_we1_tel1", "c"));
    // A raw 0x01 in 864 reads as empty for telephone 1 on 4.01.
    old.image[864] = 0x01;
    EXPECT_EQ(old.text("pow_nar_we1_tel1"), "");
    Placed s2("2.10");
    EXPECT_FALSE(s2.store("pow_nar_we1_tel1", "v"));
    EXPECT_TRUE(s2.store("pow_nar_we1_tel1", "s"));
    // Notification attempts: 0 is shown as 1.
    EXPECT_EQ(gatra.text("ilosc_pow_tel1"), "1");
    // Twelve attempts are stored as the plain byte 0x0C.
    ASSERT_TRUE(gatra.store("ilosc_pow_tel2", "12"));
    EXPECT_EQ(gatra.image[986], 0x0C);
}

// What the window lets be typed into a field: the version's characters, as many as the field holds.
TEST(GatraMap, theTypedCharactersAndLengthFollowTheEncodingAndVersion) {
    struct Case {
        const char* version;
        const char* field;
        const char* characters;
        std::size_t length;
    };
    // The number set widens by version: digits only on 4.03, # and * by 4.05, + by 4.09; the
    // length comes from the field, sixteen for centrum_sms and four for kod_pin and the pager.
    const Case cases[] = {
        {"4.03", "centrum_sms", "0123456789", 16},    {"4.05", "centrum_sms", "0123456789#*", 16},
        {"4.09", "centrum_sms", "0123456789#*+", 16}, {"1.05", "centrum_sms", "0123456789#*", 16},
        {"4.09", "kod_pin", "0123456789", 4},         {"2.10", "nr_stacji_pager", "0123456789#*+", 4},
    };
    for (const Case& c : cases) {
        const FieldDescriptor& d = *Placed(c.version).at(c.field).descriptor;
        const auto encoding = gatraEncodingOf(d);
        ASSERT_TRUE(encoding.has_value()) << c.version << " " << c.field;
        EXPECT_EQ(gatraTypedCharacters(*encoding, c.version), c.characters) << c.version << " " << c.field;
        EXPECT_EQ(gatraTypedLength(*encoding, d), c.length) << c.version << " " << c.field;
    }
    // Texts: below 4.09 without the quote, apostrophe, <, >, ?, backslash, ^, _, `, | and ~.
    const FieldDescriptor& old = *Placed("4.05").at("sms_awaria_linii").descriptor;
    const std::string oldSet = gatraTypedCharacters(*gatraEncodingOf(old), "4.05");
    EXPECT_EQ(oldSet.find('?'), std::string::npos);
    EXPECT_NE(oldSet.find('#'), std::string::npos);
    EXPECT_EQ(gatraTypedLength(*gatraEncodingOf(old), old), 32u);
    // 32 through 127 inclusive is 96 characters.
    EXPECT_EQ(gatraTypedCharacters(GatraEncoding::Text, "4.09").size(), 96u) << "blank to 127";
    // czas_dzwonienia has no typed encoding, so gatraEncodingOf returns no value for it.
    EXPECT_FALSE(gatraEncodingOf(*Placed("4.09").at("czas_dzwonienia").descriptor).has_value());
}

}  // namespace
}  // namespace panlink::gsm
