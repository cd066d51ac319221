/*
 * Tests the table of field offsets in the panel memory image: the built-in sets, the table that
 * switches between them, the reader of encoded definition listings, and LoadDefinitions, which
 * ties these to a workspace. The helpers build listing lines that hold only the low byte of each
 * address. They encode the lines with encodeDefinitionListing and read them back through
 * readDefinitionStream, so most file tests check how the reader rebuilds full offsets. Tarn and
 * Mira share entry objects while Vela has its own, and a cached entry pointer must survive every
 * rebuild. LoadDefinitionsTest starts each test from the Tarn built-in set, then writes files into
 * the program folder and checks the kind, the message boxes, the trace and the pending error.
 */
#include "core/definitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "core/builtin_definitions.h"
#include "core/definition_file.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

// A listing line in the shape the reader expects: a line number, the address token (a letter and the low
// byte of the offset) and, after two spaces, the declaration.
std::string declaration(int line, unsigned lowByte, std::string_view name, int size = 1) {
    char text[128];
    std::snprintf(text, sizeof text, "%04d D%02X  %.*s:  ds %d", line, lowByte & 0xFF,
                  static_cast<int>(name.size()), name.data(), size);
    return text;
}

// The listing of a built-in set as a panel firmware listing shows it: only the low byte of every address.
std::string listingOf(std::span<const BuiltInDefinition> set, std::string_view skip = {}) {
    // Lines are numbered from 1, and a skipped entry takes no number. With skip set to
    // "OkresTMO1", the Vela listing simply lacks that field.
    std::string listing = "; memory declarations\n";
    int line = 1;
    for (const auto& entry : set) {
        if (entry.name == skip)
            continue;
        listing += declaration(line++, entry.offset, entry.name, entry.size) + "\n";
    }
    return listing;
}

void writeRaw(const std::filesystem::path& path, std::string_view bytes) {
    // Binary mode writes the bytes exactly as given, so no line-end translation changes the
    // encoded content.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void writeDefinitionFile(const std::filesystem::path& path, std::string_view listing) {
    std::string problem;
    const auto bytes = encodeDefinitionListing(listing, problem);
    // ASSERT_TRUE returns only from this helper on failure, and the caller goes on. The problem
    // text explains why the encoder refused the listing.
    ASSERT_TRUE(bytes) << problem;
    writeRaw(path, std::string(bytes->begin(), bytes->end()));
}

std::vector<uint16_t> offsetsAfterReading(DefinitionTable& table, std::string_view listing,
                                          std::initializer_list<std::string_view> names) {
    std::string problem;
    const auto bytes = encodeDefinitionListing(listing, problem);
    EXPECT_TRUE(bytes) << problem;
    // The reader gets the encoded bytes through a stream, so no file is involved. Each name's
    // offset is then returned in the order given, and a field the listing does not set reads as
    // kAbsentOffset.
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    EXPECT_TRUE(readDefinitionStream(in, table));
    std::vector<uint16_t> offsets;
    for (auto name : names)
        offsets.push_back(table.offset(name));
    return offsets;
}

TEST(BuiltInDefinitions, everySetNamesEachFieldOnceInsideTheImage) {
    for (const auto set : {DefinitionSet::Tarn, DefinitionSet::Mira, DefinitionSet::Vela}) {
        std::set<std::string> names;
        for (const auto& entry : builtInDefinitions(set)) {
            // Names are lowercased before the duplicate check because the table finds names
            // regardless of case ("HAS_KOMP" and "has_komp" reach one entry). Two names differing
            // only in case would therefore clash.
            std::string lower(entry.name);
            for (auto& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(names.insert(lower).second) << entry.name << " is listed twice";
            // fitsInImage also takes the entry's bytes before the offset, so a field needing bytes
            // ahead of it must not start too close to offset 0.
            EXPECT_TRUE(fitsInImage(entry.offset, entry.size, entry.before)) << entry.name;
        }
    }
}

TEST(BuiltInDefinitions, defaultOffsetsOfTheNewestLayouts) {
    struct Case {
        DefinitionSet set;
        std::string_view name;
        uint16_t offset;
    };
    const Case cases[] = {
        {DefinitionSet::Tarn, "haslo_serw", 8},  {DefinitionSet::Tarn, "ee_swtch1", 11},
        {DefinitionSet::Tarn, "ee_swtch4", 14},  {DefinitionSet::Tarn, "typ_wy6", 85},
        {DefinitionSet::Tarn, "opcje_wy6", 89},  {DefinitionSet::Tarn, "czulosc_we", 96},
        {DefinitionSet::Tarn, "has_cent", 216},  {DefinitionSet::Tarn, "has_komp", 219},
        {DefinitionSet::Tarn, "adr_man", 242},   {DefinitionSet::Tarn, "id_s2_syst", 294},
        {DefinitionSet::Tarn, "nr_tel7", 568},   {DefinitionSet::Tarn, "we_blks_s3", 750},
        {DefinitionSet::Tarn, "_rev_date", 766}, {DefinitionSet::Mira, "has_komp", 123},
        {DefinitionSet::Mira, "KOR_rtc", 145},   {DefinitionSet::Mira, "_TrTestPoArmed", 151},
        {DefinitionSet::Mira, "nr_tel_s1", 256}, {DefinitionSet::Mira, "_alrm_3h", 315},
        {DefinitionSet::Mira, "_kd_qarm1", 335}, {DefinitionSet::Mira, "KK_S2_ST2", 511},
        {DefinitionSet::Vela, "WersjaROM", 0},   {DefinitionSet::Vela, "HasKomp", 144},
        {DefinitionSet::Vela, "HasCent", 152},   {DefinitionSet::Vela, "OkresTMO1", 173},
        {DefinitionSet::Vela, "HasloSerw", 328}, {DefinitionSet::Vela, "OpisWe4", 496},
    };
    // One table is reused, and each case rebuilds its set first. The check therefore also shows
    // that building a set restores that set's default offsets whatever was loaded before.
    DefinitionTable table;
    for (const auto& c : cases) {
        if (c.set == DefinitionSet::Tarn)
            table.buildTarn();
        if (c.set == DefinitionSet::Mira)
            table.buildMira();
        if (c.set == DefinitionSet::Vela)
            table.buildVela();
        EXPECT_EQ(table.offset(c.name), c.offset) << c.name;
    }
}

TEST(DefinitionTable, tarnAndMiraShareEntriesAndVelaKeepsItsOwn) {
    DefinitionTable table;
    table.buildTarn();
    Dl_Dt* hasKomp = table.find("has_komp");
    // The lookup ignores case, as the later finds with "HAS_KOMP", "Kor_RTC" and "kor_rtc" show.
    Dl_Dt* clockCorrection = table.find("kor_RTC");
    ASSERT_NE(hasKomp, nullptr);
    EXPECT_EQ(hasKomp->a, 219);

    table.buildMira();
    // Building Mira does not make new entries for names Tarn also has. It rewrites the offset
    // ("a") of the same object, 219 becoming 123 here.
    EXPECT_EQ(table.find("HAS_KOMP"), hasKomp) << "one shared entry";
    EXPECT_EQ(hasKomp->a, 123) << "the Mira set gives shared entries the Mira offsets";
    EXPECT_EQ(table.find("Kor_RTC"), clockCorrection);
    EXPECT_EQ(clockCorrection->a, 145);
    // A name outside the current set is not found, and offset() then answers kAbsentOffset rather
    // than failing.
    EXPECT_EQ(table.find("adr_man"), nullptr) << "a Tarn-only field is not listed for Mira";
    EXPECT_EQ(table.offset("adr_man"), kAbsentOffset);

    table.buildVela();
    EXPECT_EQ(table.find("has_komp"), nullptr);
    ASSERT_NE(table.find("Kor_RTC"), nullptr);
    EXPECT_NE(table.find("Kor_RTC"), clockCorrection) << "Vela has entries of its own";
    EXPECT_EQ(table.offset("kor_rtc"), 7);
    EXPECT_EQ(clockCorrection->a, 145) << "building Vela leaves the shared entries alone";

    table.buildTarn();
    // Rebuilding Tarn finds the same object again and resets it to the Tarn value 219, overwriting
    // the 123 that Mira gave it.
    EXPECT_EQ(table.find("has_komp"), hasKomp) << "a cached pointer stays valid across rebuilds";
    EXPECT_EQ(hasKomp->a, 219);
}

TEST(DefinitionTable, setOffsetRefusesFieldsOutsideTheImage) {
    DefinitionTable table;
    table.buildTarn();
    // setOffset reports whether the name is listed, not whether the offset was kept.
    EXPECT_TRUE(table.setOffset("wiek", 1021));
    EXPECT_EQ(table.offset("wiek"), 1021);
    // The result is still true because the entry exists, but the field does not fit from 1010, so
    // its offset is dropped to kAbsentOffset.
    EXPECT_TRUE(table.setOffset("czulosc_we", 1010)) << "the entry is listed";
    EXPECT_EQ(table.offset("czulosc_we"), kAbsentOffset) << "16 bytes from 1010 leave the image";
    EXPECT_FALSE(table.setOffset("no_such_field", 5));
}

TEST(DefinitionTable, listingPadsNamesAndShowsEvenHexDigits) {
    DefinitionTable table;
    table.buildMira();
    table.setOffset("has_komp", 8);
    table.setOffset("tim_fun", 0x2FE);
    table.setOffset("ee_kol", kAbsentOffset);
    // One line per entry of the current set. Each name is padded so the colon falls after column
    // 13; longer names such as "_TrTestPoArmed" keep one space. Values below 0x100 show two hex
    // digits and larger ones four (0x2FE as $02FE). An absent field shows $03FF followed by stars.
    const auto lines = table.listing();
    ASSERT_EQ(lines.size(), table.entries().size());
    const std::set<std::string> all(lines.begin(), lines.end());
    for (const std::string expected :
         {"has_komp     : $08", "tim_fun      : $02FE", "ee_kol       : $03FF  ******", "wersja_ROM   : $00",
          "_TrTestPoArmed : $97", "KK_S2_ST2    : $01FF"}) {
        EXPECT_TRUE(all.count(expected)) << expected;
    }
    EXPECT_EQ(lines.front(), "wersja_ROM   : $00") << "the list keeps the order of the set";
}

TEST(DefinitionFile, addressesBelowTheRunningOffsetRiseByPages) {
    DefinitionTable table;
    table.buildTarn();
    // Low bytes 00, 10, 80, 05. The last one is below the running value 0x80, so a page of 256 is
    // added: 0x105 = 261.
    const std::string listing = declaration(1, 0x00, "wersja_ROM") + "\n" + declaration(2, 0x10, "czas_tlm") +
                                "\n" + declaration(3, 0x80, "typ_wejscia") + "\n" +
                                declaration(4, 0x05, "nr_tel_s1") + "\n";
    EXPECT_EQ(offsetsAfterReading(table, listing, {"wersja_ROM", "czas_tlm", "typ_wejscia", "nr_tel_s1"}),
              (std::vector<uint16_t>{0, 16, 128, 261}));
    // Reading a file first leaves every field of the set absent, and only the names the file
    // declares get an offset.
    EXPECT_EQ(table.offset("haslo_serw"), kAbsentOffset) << "a field the file does not name is absent";
}

TEST(DefinitionFile, onlyDeclarationLinesCountAndTabsAreFourSpaces) {
    DefinitionTable table;
    table.buildTarn();
    const std::string listing =
        "0001 D80  wersja_ROM:  ds 6\n"
        "0002 D05  wiek:  db 2\n"  // not a " ds " line: neither the field nor the running offset move
        "; D06  haslo_serw:  reserved ds\n"  // " ds" without the space after it
        "0003\tD90\tHASLO_SERW:\tds\t6\n"    // tabs, and the name in another case
        "0004 D9 ee_swtch1: ds 1\n";         // one space only: the "e" after it is read as a digit
    // Traced: 0x80 from the first line. The db line and the line without " ds " change nothing.
    // The tab line reads as "0003    D90    HASLO_SERW:    ds    6" and gives 0x90. The last gives
    // 0x9E, which is above 0x90, so no page is added.
    EXPECT_EQ(offsetsAfterReading(table, listing, {"wersja_ROM", "wiek", "haslo_serw", "ee_swtch1"}),
              (std::vector<uint16_t>{0x80, kAbsentOffset, 0x90, 0x9E}));
}

TEST(DefinitionFile, addressTokenRules) {
    struct Case {
        std::string_view line;
        uint64_t offset;
        std::string_view name;
    };
    // The offset is kept as 64 bits because an address token may hold up to seven hex digits, far
    // past the 16-bit table offsets.
    const Case cases[] = {
        {"   12  L0010   field: ds 2", 0x10, "field"},
        {"12 X1234567  field: ds 1", 0x1234567, "field"},
        {"12 X12345678  field: ds 1", 0, "field"},  // more than seven digits
        {"12 8FF  field: ds 1", 0xFF, "field"},     // the leading character is never a digit
        {"12 Dz1g  field: ds 1", 0x1, "field"},     // other characters are skipped
        {"12 D10  no colon ds 1", 0x10, ""},
        {"12 D10  :  ds 1", 0x10, ""},
        {"x ds y", 0, ""},
    };
    // Parsing succeeds for every line containing " ds ", even without a colon or a hex digit. The
    // offset then defaults to 0 and the name stays empty.
    for (const auto& c : cases) {
        const auto parsed = parseDeclarationLine(c.line);
        ASSERT_TRUE(parsed) << c.line;
        EXPECT_EQ(parsed->offset, c.offset) << c.line;
        EXPECT_EQ(parsed->name, c.name) << c.line;
    }
    // Only " ds " declarations are parsed. A db line yields no value at all.
    EXPECT_FALSE(parseDeclarationLine("12 D10  field: db 1"));
}

TEST(DefinitionFile, offsetsThatLeaveTheImageMakeTheFieldAbsent) {
    DefinitionTable table;
    table.buildTarn();
    const std::string listing =
        "1 D3F8  czulosc_we:  ds 16\n"  // 1016 + 16 bytes leaves the image
        "2 D3FE  ee_kol:  ds 1\n"       // 1022: one byte still fits
        "3 D1234567  wiek:  ds 2\n"     // far outside
        "4 D00  adr_man:  ds 2\n";      // raised above the far one
    // 0x3F8 = 1016 and 0x3FE = 1022. The huge token sets a running offset far beyond the image, so
    // the following 00 is paged up past it and is dropped as well.
    EXPECT_EQ(offsetsAfterReading(table, listing, {"czulosc_we", "ee_kol", "wiek", "adr_man"}),
              (std::vector<uint16_t>{kAbsentOffset, 1022, kAbsentOffset, kAbsentOffset}));

    table.buildVela();
    // Vela declares a byte before iOpcje4, and at offset 0 that byte would need position -1.
    EXPECT_EQ(offsetsAfterReading(table, "1 D00  iOpcje4:  ds 1\n", {"iOpcje4"})[0], kAbsentOffset)
        << "the option byte before iOpcje4 would lie before the image";
}

TEST(DefinitionFile, linesBeyond255CharactersAreCut) {
    DefinitionTable table;
    table.buildTarn();
    const std::string padding(250, ' ');
    // Built directly: the encoder refuses lines the reader would cut.
    std::string raw;
    // "1 D10  wiek:  " is 14 characters, so with 250 spaces the "ds" starts at the 265th
    // character, past the cut. The second line shows that cutting one line does not swallow the
    // next.
    for (const std::string& line :
         {"1 D10  wiek:  " + padding + "ds 2", std::string("2 D20  ee_kol:  ds 1")}) {
        for (char c : line)
            raw.push_back(static_cast<char>(static_cast<uint8_t>(c) ^ kDefinitionFileKey));
        raw += "\r\n";
    }
    std::istringstream in(raw);
    ASSERT_TRUE(readDefinitionStream(in, table));
    EXPECT_EQ(table.offset("wiek"), kAbsentOffset) << "its \" ds \" lies past the 255th character";
    EXPECT_EQ(table.offset("ee_kol"), 0x20);
}

TEST(DefinitionFile, everyLineEndIsAccepted) {
    for (const std::string_view end : {"\r\n", "\n", "\r"}) {
        DefinitionTable table;
        table.buildTarn();
        std::string raw;
        for (const std::string_view line : {"1 D10  wiek:  ds 2", "2 D20  ee_kol:  ds 1"}) {
            for (char c : line)
                raw.push_back(static_cast<char>(static_cast<uint8_t>(c) ^ kDefinitionFileKey));
            // CR LF, a lone LF and a lone CR each end a line, and each table is fresh so nothing
            // carries over between the three rounds.
            raw += end;
        }
        std::istringstream in(raw);
        ASSERT_TRUE(readDefinitionStream(in, table));
        EXPECT_EQ(table.offset("wiek"), 0x10);
        EXPECT_EQ(table.offset("ee_kol"), 0x20);
    }
}

TEST(DefinitionFile, keyNeverMakesALineBreakAndTheEncoderRoundTrips) {
    std::string every = "\t";
    for (int c = 0x20; c < 0x7F; ++c)
        every.push_back(static_cast<char>(c));
    std::string problem;
    // The input covers tab and every printable ASCII character, a CR LF end, an empty line and
    // multi-byte UTF-8 in a name.
    const auto bytes = encodeDefinitionListing(every + "\nsecond line ds \r\n\nłódź: ds 1\n", problem);
    ASSERT_TRUE(bytes) << problem;
    const std::string encoded(bytes->begin(), bytes->end());
    for (std::size_t i = 0; i < every.size(); ++i) {
        // Every listing character encodes to a byte of 0x80 or above, so no encoded character can
        // be mistaken for the unencoded CR or LF that separate lines.
        EXPECT_GE(static_cast<uint8_t>(encoded[i]), 0x80) << "no listing character becomes a control byte";
    }
    // Decoding gives the text back with the CR LF turned into LF. The UTF-8 bytes of "łódź" pass
    // through unchanged.
    EXPECT_EQ(decodeDefinitionFile(encoded), every + "\nsecond line ds \n\nłódź: ds 1\n");

    for (const char bad :
         {static_cast<char>(kDefinitionFileKey ^ '\n'), static_cast<char>(kDefinitionFileKey ^ '\r')}) {
        EXPECT_FALSE(encodeDefinitionListing(std::string("ok\nfield") + bad + ": ds 1\n", problem));
        EXPECT_NE(problem.find("line 2"), std::string::npos) << problem;
    }
    // The encoder limit matches the reader's 255-character cut: 255 characters pass and 256 are
    // refused.
    EXPECT_FALSE(encodeDefinitionListing(std::string(256, 'x'), problem));
    EXPECT_TRUE(encodeDefinitionListing(std::string(255, 'x'), problem));
}

TEST(DefinitionFile, aBuiltInSetWrittenAsAListingReadsBackWhole) {
    for (const auto set : {DefinitionSet::Tarn, DefinitionSet::Mira, DefinitionSet::Vela}) {
        DefinitionTable table;
        if (set == DefinitionSet::Tarn)
            table.buildTarn();
        if (set == DefinitionSet::Mira)
            table.buildMira();
        if (set == DefinitionSet::Vela)
            table.buildVela();
        std::string problem;
        // The listing holds only low bytes, so the full offsets come back only through the
        // reader's page rule applied to the set in listing order.
        const auto bytes = encodeDefinitionListing(listingOf(builtInDefinitions(set)), problem);
        ASSERT_TRUE(bytes) << problem;
        std::istringstream in(std::string(bytes->begin(), bytes->end()));
        ASSERT_TRUE(readDefinitionStream(in, table));
        for (const auto& entry : builtInDefinitions(set))
            EXPECT_EQ(table.offset(entry.name), entry.offset) << entry.name;
    }
}

class LoadDefinitionsTest : public ::testing::Test {
protected:
    // Every test starts with the Tarn built-in set loaded, which needs no file, so a later failed
    // load has a known kind to keep.
    void SetUp() override { ASSERT_TRUE(LoadDefinitions(t.ws, kind::TarnV4)); }
    // Definition files are looked for in the workspace's program folder, so the tests write them
    // there.
    std::filesystem::path programFile(std::string_view name) const { return t.ws.programFolder / name; }

    testing::TestWorkspace t;
};

TEST_F(LoadDefinitionsTest, tarnFourNeedsNoFile) {
    EXPECT_EQ(t.ws.deviceKind, kind::TarnV4);
    EXPECT_EQ(t.ws.definitions.offset("haslo_serw"), 8);
    EXPECT_EQ(t.ws.definitions.loadedSet(), DefinitionSet::Tarn);
    EXPECT_TRUE(t.ui.shown.empty());
    EXPECT_TRUE(t.ws.pendingError().empty());
    // These kinds load without any file in the program folder, and each load changes the workspace
    // kind.
    for (const DeviceKind kind : {kind::TarnV6, kind::RadioBase, kind::Gsm}) {
        EXPECT_TRUE(LoadDefinitions(t.ws, kind));
        EXPECT_EQ(t.ws.deviceKind, kind);
    }
}

TEST_F(LoadDefinitionsTest, miraFileMovesTheSharedEntriesAndIsTraced) {
    // The pointer is taken while Tarn is loaded. Because Tarn and Mira share entries, the Mira
    // file moves this same entry.
    const Dl_Dt* hasKomp = t.ws.definitions.find("has_komp");
    writeDefinitionFile(programFile("mira2.dfc"), listingOf(builtInMiraDefinitions()));
    ASSERT_TRUE(LoadDefinitions(t.ws, kind::MiraV6));
    EXPECT_EQ(t.ws.deviceKind, kind::MiraV6);
    EXPECT_EQ(hasKomp->a, 123);
    EXPECT_TRUE(t.ui.shown.empty());
    // Loaded offsets are traced in the table's listing format: 123 as $7B and 256 as $0100.
    EXPECT_TRUE(t.trace.contains("has_komp     : $7B"));
    EXPECT_TRUE(t.trace.contains("nr_tel_s1    : $0100"));
}

TEST_F(LoadDefinitionsTest, velaFileWithoutTheNewerFieldLoadsWithABox) {
    // The file leaves out OkresTMO1, which the built-in Vela set has.
    writeDefinitionFile(programFile("vela0.dfc"), listingOf(builtInVelaDefinitions(), "OkresTMO1"));
    // Loading still succeeds and the other fields are set, but one error box names the file as too
    // old and no pending error is left.
    EXPECT_TRUE(LoadDefinitions(t.ws, kind::Vela));
    EXPECT_EQ(t.ws.deviceKind, kind::Vela);
    EXPECT_EQ(t.ws.definitions.offset("OkresTMO1"), kAbsentOffset);
    EXPECT_EQ(t.ws.definitions.offset("HasKomp"), 144);
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_EQ(t.ui.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(t.ui.shown[0].text, "Ta wersja programu wymaga nowszej wersji pliku \"vela0.dfc\".");
    EXPECT_TRUE(t.ws.pendingError().empty());
}

TEST_F(LoadDefinitionsTest, missingMiraFileShowsTheBoxThenTheErrorAndKeepsTheKind) {
    t.ws.setTransferState(TransferState::ModemReady);
    // Without mira2.dfc the load fails: the kind stays TarnV4 and the transfer state drops from
    // ModemReady to Idle. A box about the file appears, then a pending error naming the kind.
    EXPECT_FALSE(LoadDefinitions(t.ws, kind::MiraPlus));
    EXPECT_EQ(t.ws.deviceKind, kind::TarnV4);
    EXPECT_EQ(t.ws.transferState(), TransferState::Idle);
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_EQ(t.ui.shown[0].text, "Ta wersja programu wymaga nowszej wersji pliku \"mira2.dfc\".");
    EXPECT_EQ(t.ws.pendingError(), "Nie znaleziono pliku definicji centrali wersji 64");
    // The Mira set was already built when the file was missing, so its fields stay absent rather
    // than keeping Tarn values.
    EXPECT_EQ(t.ws.definitions.offset("has_komp"), kAbsentOffset)
        << "the fields of the list just built are absent";
    EXPECT_TRUE(t.trace.lines.empty());
}

TEST_F(LoadDefinitionsTest, kindsWithoutDefinitionsKeepThePreviousKind) {
    for (const DeviceKind kind : {DeviceKind{0x30}, DeviceKind{0x07}, kind::TarnV1}) {
        // Clearing the previous message lets each round check its own pending error.
        t.ws.takePendingMessage();
        EXPECT_FALSE(LoadDefinitions(t.ws, kind));
        EXPECT_EQ(t.ws.deviceKind, kind::TarnV4);
        EXPECT_EQ(t.ws.pendingError(), "Nie znaleziono pliku definicji centrali wersji " + kindHex(kind));
    }
    // No box appears for these kinds: only Vela and Mira check for a newer file.
    EXPECT_TRUE(t.ui.shown.empty()) << "only Vela and Mira check for a newer file";

    // The file declares only haslo_serw, so after loading every other field of the set, adr_man
    // among them, is absent.
    writeDefinitionFile(programFile("tarn1.dfc"), "1 D08  haslo_serw:  ds 6\n");
    EXPECT_TRUE(LoadDefinitions(t.ws, kind::TarnV1));
    EXPECT_EQ(t.ws.deviceKind, kind::TarnV1);
    EXPECT_EQ(t.ws.definitions.offset("haslo_serw"), 8);
    EXPECT_EQ(t.ws.definitions.offset("adr_man"), kAbsentOffset);
}

TEST_F(LoadDefinitionsTest, modemWindowIsRefreshedOnlyWhenShowing) {
    const auto modemRefreshes = [&] {
        return std::count(t.ui.refreshes.begin(), t.ui.refreshes.end(), View::Modem);
    };
    // Kind 0x30 has no definitions, so the load fails. The Modem view is refreshed only once the
    // Modem window is marked open, and a failed load refreshes it too.
    EXPECT_FALSE(LoadDefinitions(t.ws, 0x30));
    EXPECT_EQ(modemRefreshes(), 0);
    t.ws.markWindowOpen(Window::Modem);
    EXPECT_FALSE(LoadDefinitions(t.ws, 0x30));
    EXPECT_EQ(modemRefreshes(), 1);
}

}  // namespace
}  // namespace panlink
