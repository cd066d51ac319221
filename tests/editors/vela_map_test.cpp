/*
 * Checks the Vela memory map for revisions 0 to 11 through MapImage, a test image that resolves
 * each named field of velaMap for one revision. The layout tests prove that names are unique and
 * bits never overlap, and that the map and the built-in definition table cover each other. They
 * also check where option bits sit per revision. The field tests set typed text through each codec
 * and compare the shown text and stored bytes. They also check that refusals leave the image
 * untouched, that the revision picks the phone reader, and which memory blocks are ever
 * transferred to the panel.
 */
#include "editors/vela_map.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "editors/field_value.h"
#include "tests/editors/map_fixture.h"

namespace panlink {
namespace {

using testing::MapImage;

TEST(VelaMap, everyRevisionPlacesEachBitOnceUnderOneName) {
    for (int minor = 0; minor <= 11; ++minor) {
        MapImage vela(velaMap(), kind::Vela, minor);
        std::set<std::string> names;
        // owner maps each byte offset to the bits already claimed there and the last field that
        // claimed them, so an overlap message can name both fields.
        std::map<std::size_t, std::pair<uint8_t, std::string>> owner;
        for (const auto& field : vela.fields) {
            EXPECT_TRUE(names.insert(field.name).second) << minor << ": " << field.name;
            for (std::size_t i = 0; i < field.descriptor->width; ++i) {
                // The mask is applied to every byte of the field, so a field several bytes wide
                // claims the same bits in each byte it covers.
                auto& [taken, name] = owner[field.byteAt(i)];
                // Any bit shared between the new mask and earlier claims is an overlap. For
                // example, two flags both using 0x08 at 127 in one revision would fail here.
                EXPECT_EQ(taken & field.descriptor->mask, 0)
                    << minor << ": " << field.name << " overlaps " << name << " at " << field.byteAt(i);
                taken = static_cast<uint8_t>(taken | field.descriptor->mask);
                name = field.name;
            }
        }
    }
}

TEST(VelaMap, everyBuiltInDefinitionIsMappedButThePanelsOwnWorkingFields) {
    DefinitionTable table;
    table.buildVela();
    // The panel's working fields and the user passwords are never shown or changed.
    const std::set<std::string> leftOut = {"StanCSv",  "WrBlkAdr", "NoweHas",  "HasloMst", "HasloUz1",
                                           "HasloUz2", "HasloUz3", "HasloUz4", "HasloUz5"};
    std::set<std::string> mapped;
    // The names from all descriptor tables go into one set, so a name used by several tables
    // counts once.
    for (const auto* descriptors : velaMap().imageTables) {
        for (const auto& d : *descriptors)
            mapped.insert(d.entry);
    }
    for (const Dl_Dt* entry : table.entries()) {
        // Each definition name must be mapped exactly once, unless it is left out, in which case
        // it must not be mapped at all. Erasing it here means whatever remains has no definition
        // entry.
        EXPECT_EQ(mapped.count(entry->name), leftOut.count(entry->name) ? 0u : 1u) << entry->name;
        mapped.erase(entry->name);
    }
    // gtest evaluates the streamed message only on failure, so *mapped.begin() is dereferenced
    // only when the set is not empty.
    EXPECT_TRUE(mapped.empty()) << "no definition entry: " << *mapped.begin();
}

TEST(VelaMap, movingOptionBitsKeepTheirNamesAcrossRevisions) {
    struct Case {
        int minor;
        const char* name;
        int offset;  // -1: not in this revision
        uint8_t mask;
    };
    // Paired rows give a bit's place on each side of the revision where it moved. For example,
    // polaryzacja_out1 is 0x08 at 127 in revision 8 but 0x01 at 126 in revision 9.
    const Case cases[] = {
        {8, "polaryzacja_out1", 127, 0x08},
        {9, "polaryzacja_out1", 126, 0x01},
        {8, "polaryzacja_out2", 135, 0x08},
        {9, "polaryzacja_out2", 126, 0x02},
        {8, "polaryzacja_out3", 135, 0x10},
        {11, "polaryzacja_out3", 126, 0x04},
        {8, "pozar_jak_alarm", 127, 0x02},
        {9, "pozar_jak_alarm", 126, 0x08},
        {0, "potwierdzanie", 127, 0x04},
        {10, "potwierdzanie", 126, 0x10},
        {8, "glosny_sabotaz", 135, 0x02},
        {9, "glosny_sabotaz", 127, 0x02},
        {8, "wygas_czuwanie", 135, 0x04},
        {9, "wygas_czuwanie", 127, 0x04},
        {7, "iOpcje5.0", -1, 0},
        {8, "iOpcje5.0", 135, 0x01},
        {8, "iOpcje5.1", -1, 0},
        {9, "iOpcje5.1", 135, 0x02},
        {9, "iOpcje5.2", -1, 0},
        {10, "iOpcje5.2", 135, 0x04},
        {8, "iOpcje5.3", -1, 0},
        {9, "iOpcje5.3", 135, 0x08},
        {9, "OkresTMO1", -1, 0},
        {10, "OkresTMO1", 173, 0xFF},
        {7, "OpznOut2", -1, 0},
        {8, "OpznOut3", 167, 0xFF},
        {0, "opcje5.3", 12, 0x08},
        {0, "TypCzWe0.ALM[5]", 39, 0x10},
    };
    for (const auto& c : cases) {
        MapImage vela(velaMap(), kind::Vela, c.minor);
        const ResolvedField* field = vela.find(c.name);
        SCOPED_TRACE(std::to_string(c.minor) + ": " + c.name);
        if (c.offset < 0) {
            // A field that is absent in a revision does not resolve at all, rather than resolving
            // to an unused place.
            EXPECT_EQ(field, nullptr);
            continue;
        }
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->offset, c.offset);
        EXPECT_EQ(field->descriptor->mask, c.mask);
    }
}

TEST(VelaFields, setStoresOneFieldOfEachCodecAndRevisionDifference) {
    struct Case {
        int minor;
        const char* name;
        const char* typed;
        const char* shown;
        const char* bytes;
    };
    // typed is what the user enters, shown is what the editor then displays, and bytes is the
    // image content in hex, so each row records clamping and rounding. IleDzwonk 9 becomes 7 and
    // iMaxBrakAC 120 becomes 99. For iCzasAlSygn, 10 s is 2.5 units and rounds to the even 2,
    // shown as 8. Likewise 14 s is 3.5 units, rounds to 4 and is shown as 16.
    const Case cases[] = {
        {8, "IleDzwonk", "9", "7", "07"},
        {8, "iCzasNaWy", "200", "200", "C8"},
        {8, "iMaxBrakAC", "120", "99", "63"},
        // Times in units of 4 seconds: to the nearest unit, halves to the even one, never 0 from not 0.
        {8, "iCzasAlSygn", "2", "4", "01"},
        {8, "iCzasAlSygn", "6", "8", "02"},
        {8, "iCzasAlSygn", "10", "8", "02"},
        {8, "iCzasAlSygn", "14", "16", "04"},
        {8, "iCzasAlSygn", "1020", "1020", "FF"},
        {8, "CzasOut3", "0", "0", "00"},
        {8, "TypCzWe0.typ_linii[2]", "EOL", "3: EOL", "30"},
        {8, "TypCzWe0.typ_reakcji[2]", "10", "10: Opóźniona", "3A"},
        {8, "TypCzWe0.czas[1]", "45", "45", "2D"},
        {8, "TypCzWe0.ALM[5]", "Tak", "Tak", "10"},
        {8, "FltrWe0[5]", "304", "304", "13"},
        {8, "iOpcjeT1.4-4", "Tonowe", "Tonowe", "10"},
        {8, "iOpcje2.4-3", "stałe", "stałe", "10"},
        {8, "Kor_RTC", "7", "7", "07"},
        // Straight nibble order for numbers, codes and passwords.
        {8, "NrStacji1", "123", "123", "12 3A AA AA AA AA AA AA"},
        {10, "NrKomp", "1*2", "1*2", "1A 02 AA AA AA AA AA AA"},
        {8, "iFormatS1", "0E", "0E: Contact ID (wybrane kody)", "0E"},
        {8, "KodyAlWe[1]", "12", "12", "12"},
        {8, "KdSyst2[9]", "3", " 3", "03"},
        {8, "KodyZal[M]", "5A", "5A", "5A"},
        {8, "IdCentr", "0001", "0001", "00 01"},
        {8, "HasKomp", "0123456789abcdef", "0123456789ABCDEF", "01 23 45 67 89 AB CD EF"},
        {8, "HasloSerw", "1234", "1234", "12 34 AA"},
        {8, "CzasTMO", "23:59", "23:59", "23 59"},
        {10, "OkresTMO1", "000100", "00 dni 01 godz. 00 min.", "00 01 00"},
        // Names pass without character conversion.
        {8, "OpisWe0", "Żółw", "Żółw            ", "AF F3 B3 77 20 20 20 20 20 20 20 20 20 20 20 20"},
        {8, "TypOut2", "16", "16: Wsk. czuwania z blok. we.", "10"},
        {5, "TypOut2", "1", "1: Alarm do skasowania", "01"},
        {9, "polaryzacja_out1", "Tak", "Tak", "01"},
        {8, "polaryzacja_out1", "Tak", "Tak", "08"},
    };
    // Images are kept per revision and reused, so later rows of a revision see the writes of
    // earlier ones.
    std::map<int, std::unique_ptr<MapImage>> images;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minor) + ": " + c.name + "=" + c.typed);
        // operator[] creates an empty pointer the first time a revision appears, and it is filled
        // once just below.
        auto& vela = images[c.minor];
        if (!vela)
            vela = std::make_unique<MapImage>(velaMap(), kind::Vela, c.minor);
        ASSERT_TRUE(vela->set(c.name, c.typed)) << c.name;
        EXPECT_EQ(vela->shown(c.name), c.shown);
        EXPECT_EQ(vela->bytes(c.name), c.bytes);
    }
}

TEST(VelaFields, refusalsChangeNothing) {
    struct Case {
        int minor;
        const char* name;
        const char* typed;
    };
    const Case refused[] = {
        {8, "WersjaROM", "Velv10"},
        {8, "HasCent", "0123456789ABCDE"},  // 15 characters store nothing
        {9, "NrKomp", "1*2"},               // the larger character set comes with revision 10
        {0, "TypOut3", "15"},               // 15 functions in the first revision
        {7, "TypOut3", "16"},               // 16 up to revision 7
        {8, "TypCzWe0.typ_reakcji[1]", "11"},
        {8, "OpisUzM", "ABCDEFGHIJKLMNOPQ"},
        {8, "iCzasOpSygn", "x"},
    };
    for (const auto& c : refused) {
        MapImage vela(velaMap(), kind::Vela, c.minor);
        // The whole image is copied before the attempt and compared after it, which shows that a
        // refused set writes no byte at all.
        const Image before = vela.image;
        EXPECT_FALSE(vela.set(c.name, c.typed)) << c.minor << ": " << c.name << "=" << c.typed;
        EXPECT_EQ(vela.image, before) << c.name;
    }
}

TEST(VelaFields, theRevisionDecidesTheTelephoneReader) {
    MapImage old(velaMap(), kind::Vela, 9);
    MapImage newest(velaMap(), kind::Vela, 10);
    for (MapImage* vela : {&old, &newest}) {
        // 1 2 A0 3: a star after 12.
        const uint8_t number[] = {0x12, 0xA0, 0x3A, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        // Both images get the same eight bytes at offset 48, where NrStacji1 is read from, so only
        // the revision differs.
        std::copy(std::begin(number), std::end(number), vela->image.all().begin() + 48);
    }
    // Revision 9 stops at the escape and shows 12, while revision 10 reads A0 as a star.
    EXPECT_EQ(old.shown("NrStacji1"), "12");
    EXPECT_EQ(newest.shown("NrStacji1"), "12*3");
}

TEST(VelaFields, blocksFourteenAndFifteenNeverReachThePanel) {
    MapImage vela(velaMap(), kind::Vela);
    // The transfer depends on the 32-byte block a field lies in: 432 / 32 is block 13, 448 is
    // block 14 and 480 is block 15.
    auto transferOf = [&](std::string_view name) { return panelTransfer(velaMap(), vela.field(name)); };
    EXPECT_EQ(transferOf("OpisWe0"), PanelTransfer::ReadAndWritten);  // 432: block 13
    EXPECT_EQ(transferOf("OpisWe1"), PanelTransfer::Never);           // 448: block 14
    EXPECT_EQ(transferOf("OpisWe2"), PanelTransfer::Never);
    EXPECT_EQ(transferOf("OpisWe3"), PanelTransfer::ReadOnly);  // 480: block 15
    EXPECT_EQ(transferOf("OpisWe4"), PanelTransfer::ReadOnly);
    // velaBlockTransfer takes an offset and a length. Two bytes from 447 or from 479 touch block
    // 14, and either span is Never. The first 448 bytes span blocks 0 to 13 exactly.
    EXPECT_EQ(velaBlockTransfer(447, 2), PanelTransfer::Never);
    EXPECT_EQ(velaBlockTransfer(479, 2), PanelTransfer::Never);
    EXPECT_EQ(velaBlockTransfer(0, 448), PanelTransfer::ReadAndWritten);
}

}  // namespace
}  // namespace panlink
