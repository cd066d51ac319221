// The settings report's sheets, family by family: what each section holds, that building one changes
// nothing, and the marks and rows that follow the kind and the options.

#include "print/print_sections.h"

#include <gtest/gtest.h>

#include <string>

#include "core/new_device.h"
#include "editors/field_commands.h"
#include "tests/support/test_workspace.h"
#include "users/user_table.h"

namespace panlink {
namespace {

// Fixture for building report sections: each test starts a device by tag, stores field values
// through the same assignment path the editors use, then builds sheets and reads cells from them.
class PrintSections : public ::testing::Test {
protected:
    PrintSections() {
        // The installed data folder and full user rights are set before any test starts a device
        // or assigns a field.
        ws.programFolder = testing::installedDataFolder();
        ws.userRights = users::right::kAll;
    }
    // A fatal assertion inside a void helper returns only from the helper, so a failed selection
    // marks the test failed but the calling test body keeps running.
    void startNew(int tag) { ASSERT_TRUE(selectNewDevice(ws, tag)); }
    // Each text must be a parsable assignment, because the parse result is dereferenced without a
    // check.
    void set(std::initializer_list<const char*> assignments) {
        std::vector<Assignment> parsed;
        for (const char* text : assignments)
            parsed.push_back(*parseAssignment(text));
        // All assignments go through one applyAssignments call; when it does not store them, the
        // first error text (or an empty string) is attached to the failure.
        const AssignmentOutcome outcome = applyAssignments(ws, parsed);
        ASSERT_TRUE(outcome.stored) << (outcome.errors.empty() ? std::string() : outcome.errors.front());
    }
    // A missing section records a non-fatal failure and yields an empty PrintSheet, so the caller
    // can still inspect the result.
    PrintSheet build(PrintSection section, int keypad = 1) {
        auto sheet = buildSection(ws, section, keypad);
        EXPECT_TRUE(sheet.has_value());
        return sheet.value_or(PrintSheet{});
    }
    // The cell right of the first cell that holds `label` in any shown table; "(none)" when no cell does.
    static std::string beside(const PrintSheet& sheet, std::string_view label) {
        for (const SheetTable& table : sheet.tables) {
            // Hidden tables are skipped, so a label that appears only in a hidden table yields
            // "(none)".
            if (!table.shown)
                continue;
            for (int row = 0; row < table.rows(); ++row) {
                // The last column is never matched, because it has no right neighbour to return.
                for (int column = 0; column + 1 < table.columns(); ++column) {
                    if (table.cell(column, row) == label)
                        return table.cell(column + 1, row);
                }
            }
        }
        return "(none)";
    }
    // ws is a reference into t, and it is declared after t so that t is already constructed when
    // ws binds to it.
    testing::TestWorkspace t;
    Workspace& ws = t.ws;
};

// For each family tag, every section and every keypad from 1 to 4 is built; a sheet exists exactly
// where familyHasSection says it should, and the images, keypad memories and record must compare
// equal to copies taken before the builds.
TEST_F(PrintSections, everyFamilyBuildsItsSectionsWithoutChangingAnything) {
    const struct {
        int tag;
        std::vector<PrintSection> sections;
    } cases[] = {
        {6, {std::begin(kAllSections), std::end(kAllSections)}},
        {2, {std::begin(kAllSections), std::end(kAllSections)}},
        {102,
         {PrintSection::Info, PrintSection::Options, PrintSection::InputsOutputs, PrintSection::Monitoring,
          PrintSection::Notification}},
        {98,
         {PrintSection::Info, PrintSection::Options, PrintSection::InputsOutputs, PrintSection::Monitoring,
          PrintSection::Notification}},
        {88, {PrintSection::Info, PrintSection::Options, PrintSection::Monitoring}},
        {80, {PrintSection::Info, PrintSection::Options, PrintSection::Monitoring}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        startNew(c.tag);
        ws.currentFileName = "sklep.CT6";
        EXPECT_EQ(familySections(ws.deviceKind), c.sections);
        // These copies are taken before any build and compared only after every section and keypad
        // for this tag has been built.
        const Image image = ws.workImage;
        const Image panel = ws.panelImage;
        const KeypadMemories keypads = ws.keypadMemories;
        const DataFileRecord record = ws.dataFileRecord;
        for (const PrintSection section : kAllSections) {
            for (int keypad = 1; keypad <= 4; ++keypad) {
                const auto sheet = buildSection(ws, section, keypad);
                ASSERT_EQ(sheet.has_value(), familyHasSection(ws.deviceKind, section));
                if (!sheet)
                    continue;
                EXPECT_TRUE(sheet->tables[0].shown);
                EXPECT_EQ(sheet->headerLine1, "sklep");
                // Only the Keypad section appends its keypad number; for keypad 3 the line must
                // end with " :  " + title + " (3)".
                EXPECT_TRUE(sheet->headerLine2.ends_with(
                    " :  " + sheet->title +
                    (section == PrintSection::Keypad ? " (" + std::to_string(keypad) + ")" : "")))
                    << sheet->headerLine2;
                // Info is the only section printed in the Info style; all other sections use the
                // ruled style.
                EXPECT_EQ(sheet->style, section == PrintSection::Info ? PrintStyle::Info : PrintStyle::Ruled);
            }
        }
        EXPECT_TRUE(ws.workImage == image);
        EXPECT_TRUE(ws.panelImage == panel);
        EXPECT_TRUE(ws.keypadMemories == keypads);
        EXPECT_TRUE(ws.dataFileRecord == record);
    }
    // Without a data file the first header line is empty; other kinds have no report.
    startNew(6);
    ws.currentFileName.clear();
    EXPECT_EQ(build(PrintSection::Options).headerLine1, "");
    // deviceKind is overwritten directly with a kind that has no report, so the section list is
    // empty and even Info is not built.
    ws.deviceKind = kind::Gsm;
    EXPECT_TRUE(familySections(ws.deviceKind).empty());
    EXPECT_FALSE(buildSection(ws, PrintSection::Info).has_value());
}

// Each case starts a fresh device of its tag and stores a single assignment, so the expected text
// reflects that one change on top of the new device's defaults.
TEST_F(PrintSections, aFieldSetPrintsTheEditorsTextBesideItsCaption) {
    const struct {
        int tag;
        const char* assignment;
        PrintSection section;
        const char* label;
        const char* printed;
    } cases[] = {
        {6, "ee_gt_we=45", PrintSection::Options, "Czas na wejście", "45 sek."},
        {6, "ee_swtch1.7=Tak", PrintSection::Options, "Powiadamianie słowne", "Tak"},
        {6, "ee_swtch2.6-6=Tonowe", PrintSection::Options, "Wybieranie", "Tonowe"},
        {6, "ee_ilrng=7", PrintSection::Options, "Ilość dzwonków:", "7"},
        {6, "format_s1=0D", PrintSection::Monitoring, "Format transmisji:", "0D: Telim"},
        {6, "ee_kol.2-0=5", PrintSection::Notification, "Ilość kolejek:", "5"},
        {6, "lcd1.nazwa_strefy[B]=Magazyn", PrintSection::Keypad, " B", "Magazyn         "},
        {102, "ee_gt_wy=20", PrintSection::Options, "Czas na wyjście", "20 sek."},
        {102, "ee_swtch3.6=Tak", PrintSection::Options, "Downloading niedostępny w czuwaniu", "Tak"},
        {102, "opcje_mon.6=Tak", PrintSection::Monitoring, "Pomiń zdarz. nie akcept. przez S1", "Tak"},
        {88, "IleDzwonk=3", PrintSection::Options, "Ilość dzwonków:", "3"},
        {88, "iOpcje1.3=Tak", PrintSection::Options, "Szybkie uzbrajanie", "Tak"},
        {88, "NrStacji1=123456", PrintSection::Monitoring, " 1:", "123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        startNew(c.tag);
        set({c.assignment});
        EXPECT_EQ(beside(build(c.section), c.label), c.printed);
    }
}

TEST_F(PrintSections, infoPrintsTheLabelsBesideTheNoteLines) {
    startNew(6);
    const std::string notes =
        "Sklep \xA3\xF3"
        "d\x9F\r\nul. D\xB3uga 5\r\n\r\nkod 1234\r\npi\xEAtro 2\r\nklucz u s\xB9siada";
    // The note bytes are written straight into the record, bypassing field assignment; the span is
    // exactly as long as the notes, with no terminator added.
    auto block = ws.dataFileRecord.span(8196 + 1, notes.size());
    std::copy(notes.begin(), notes.end(), block.begin());
    const PrintSheet sheet = build(PrintSection::Info);
    const SheetTable& table = sheet.tables[0];
    ASSERT_EQ(table.columns(), 2);
    // Six rows, one per CRLF-separated note line; the empty third line still gets its own row,
    // which is why cell(1, 2) is expected to be empty.
    ASSERT_EQ(table.rows(), 6);
    EXPECT_EQ(table.cell(0, 0), "Nazwa:");
    EXPECT_EQ(table.cell(0, 3), "Uwagi:");
    EXPECT_EQ(table.cell(0, 4), "");
    EXPECT_EQ(table.cell(1, 0), "Sklep Łódź");
    EXPECT_EQ(table.cell(1, 2), "");
    EXPECT_EQ(table.cell(1, 5), "klucz u sąsiada");
    EXPECT_FALSE(sheet.tables[1].shown);
}

TEST_F(PrintSections, monitoringCodesFollowTheKindAndTheUserNumberOptions) {
    startNew(6);
    set({"_alarm_lin[1]=3", "_alarm_lin[2]=31", "_zd_str0[1]=5"});
    PrintSheet sheet = build(PrintSection::Monitoring);
    // Kind 6 has the two line block rows: head and nine code rows.
    EXPECT_EQ(sheet.tables[1].rows(), 10);
    EXPECT_EQ(sheet.tables[1].cell(0, 0), "Kody  - wejścia");
    // With both monitoring options off, no code carries the '+' mark.
    EXPECT_EQ(sheet.tables[1].cell(1, 1).find('+'), std::string::npos);
    set({"opcje_mon.5=Tak", "opcje_mon.4=Tak"});
    sheet = build(PrintSection::Monitoring);
    // After opcje_mon.5 and opcje_mon.4 are set, the mark appears in two tables, but the cell
    // stored from the two-character value is still left without it.
    EXPECT_TRUE(sheet.tables[1].cell(1, 1).ends_with('+')) << sheet.tables[1].cell(1, 1);
    EXPECT_FALSE(sheet.tables[1].cell(2, 1).ends_with('+')) << "a two-character code never";
    EXPECT_TRUE(sheet.tables[2].cell(1, 2).ends_with('+')) << sheet.tables[2].cell(1, 2);

    startNew(4);
    // Kind 4 gets two fewer rows than kind 6: 8 instead of 10.
    EXPECT_EQ(build(PrintSection::Monitoring).tables[1].rows(), 8) << "seven code rows below kind 6";
}

TEST_F(PrintSections, disabledControlsPrintTheirMarks) {
    // Option group 5 and the clock correction exist from kind 5; the pulse ratio from kind 3.
    startNew(2);
    const PrintSheet old = build(PrintSection::Options);
    // On kind 2, a control that its kind lacks prints " ---" instead of a value, both beside a
    // caption and in a table cell.
    EXPECT_EQ(beside(old, "Automatyczne kasowanie liczników Auto-Reset"), " ---");
    EXPECT_EQ(old.tables[1].cell(7, 7), " ---");
    startNew(6);
    const PrintSheet current = build(PrintSection::Options);
    // On kind 6 the same places print the stored value.
    EXPECT_EQ(beside(current, "Automatyczne kasowanie liczników Auto-Reset"), "Nie");
    EXPECT_EQ(current.tables[1].cell(7, 7), "0");
}

TEST_F(PrintSections, theTextFormIsTheShownTablesSeparatedByTabs) {
    PrintSheet sheet;
    sheet.sg().resize(2, 2);
    sheet.sg().set(0, 0, "a");
    sheet.sg().set(1, 1, "b");
    sheet.sg().shown = true;
    sheet.sga().resize(1, 1);
    sheet.sga().set(0, 0, "hidden");
    sheet.sgb().resize(3, 1);
    sheet.sgb().set(0, 0, "c");
    sheet.sgb().set(1, 0, "zero width");
    sheet.sgb().setWidth(1, 0);
    sheet.sgb().shown = true;
    // Only shown tables are printed: cells are joined by tabs, rows end in "\n", and an empty line
    // separates tables. A zero-width column keeps its tab but drops its text, which is why the
    // expected output has "c\t\t".
    EXPECT_EQ(sheetText(sheet), "a\t\n\tb\n\nc\t\t\n");
    // Polish letters are upper-cased as well, not only ASCII letters.
    EXPECT_EQ(upperCaption("Obsługa źródeł zasilania"), "OBSŁUGA ŹRÓDEŁ ZASILANIA");
}

}  // namespace
}  // namespace panlink
