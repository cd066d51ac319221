// dump, set and diff over Mira and Vela configurations, starting from the installed templates as "Nowy"
// opens them.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/new_device.h"
#include "editors/field_commands.h"
#include "tests/support/test_workspace.h"
#include "users/user_table.h"

namespace panlink {
namespace {

class MiraVelaCommands : public ::testing::Test {
protected:
    // ws is bound to t.ws, and t is declared first, so it exists before the constructor body
    // prepares it.
    MiraVelaCommands() { prepare(ws); }
    // prepare is static so that a second TestWorkspace made inside a test can get the same setup,
    // as the diff tests do.
    static void prepare(Workspace& workspace) {
        workspace.programFolder = testing::installedDataFolder();
        workspace.userRights = users::right::kAll;
    }
    // "(none)" marks a field the dump lacks, so tests can assert that a field is absent as well as
    // what it holds.
    static std::string value(const std::vector<FieldDump>& dump, std::string_view name) {
        auto it = std::find_if(dump.begin(), dump.end(), [&](const FieldDump& f) { return f.name == name; });
        return it == dump.end() ? std::string("(none)") : it->value;
    }
    testing::TestWorkspace t;
    Workspace& ws = t.ws;
};

TEST_F(MiraVelaCommands, everyNewMiraAndVelaStartsFromItsTemplateAndDumpsEveryField) {
    struct Case {
        int tag;
        DeviceKind kind;
        const char* version;  // the version field as dumped
        int velaMinor;
        const char* probe;  // a field only this kind or revision has, or "" for none
    };
    // Mira 2 from "mirav2_3.wzr", Mira+ and Mira 6 from "mirav4.wzr", both Vela items from "Velav1.wzr".
    const Case cases[] = {
        {98, kind::MiraV2, "VER.62", 8, ""},
        {100, kind::MiraPlus, "VER.64", 8, "ee_swtch4.4"},
        {102, kind::MiraV6, "VER.66", 8, "_TrTestPoArmed"},
        {80, kind::Vela, "Velv0", 1, ""},
        {88, kind::Vela, "Velv0", 8, "iOpcje5.0"},
    };
    // Each case selects the new device by its tag, checks its kind and Vela version index, then
    // requires more than 100 dumped fields, each with bytes and none marked changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_TRUE(selectNewDevice(ws, c.tag));
        ASSERT_EQ(ws.deviceKind, c.kind);
        EXPECT_EQ(ws.velaVersionIndex, c.velaMinor);
        const auto dump = dumpFields(ws);
        ASSERT_GT(dump.size(), 100u);
        for (const auto& field : dump) {
            EXPECT_FALSE(field.bytes.empty()) << field.name;
            EXPECT_FALSE(field.changed) << field.name;  // a new device has nothing changed
        }
        // Vela and Mira name their version field differently, so the name is chosen by family.
        EXPECT_EQ(value(dump, isVela(c.kind) ? "WersjaROM" : "wersja_ROM"), c.version);
        // An empty probe means the case has no field of its own kind or revision to look for.
        if (*c.probe != '\0') {
            EXPECT_NE(value(dump, c.probe), "(none)");
        }
    }
}

TEST_F(MiraVelaCommands, theTemplatesHoldWhatTheirKindExpects) {
    ASSERT_TRUE(selectNewDevice(ws, 98));
    auto dump = dumpFields(ws);
    EXPECT_EQ(value(dump, "ee_ilrng"), "5");
    EXPECT_EQ(value(dump, "ee_gt_al"), "60");
    EXPECT_EQ(value(dump, "lcd1.nazwa_strefy[A]"), "Strefa A        ");
    EXPECT_EQ(value(dump, "_TrTestPoArmed"), "(none)");
    ASSERT_TRUE(selectNewDevice(ws, 102));
    dump = dumpFields(ws);
    EXPECT_EQ(value(dump, "_TrTestPoArmed"), "01 dni 00 godz. 00 min.");
    ASSERT_TRUE(selectNewDevice(ws, 88));
    dump = dumpFields(ws);
    EXPECT_EQ(value(dump, "iCzasAlSygn"), "60");
    EXPECT_EQ(value(dump, "OpisUzM"), "Administrator   ");
    EXPECT_EQ(value(dump, "HasKomp"), "******");
}

TEST_F(MiraVelaCommands, setIsAllOrNothingAndNamesWhatNeverReachesTheVela) {
    ASSERT_TRUE(selectNewDevice(ws, 88));
    // The refused batch also holds a valid assignment, and this copy shows that not even that one
    // reached the working image.
    const Image before = ws.workImage;
    const std::vector<Assignment> mixed = {{"iCzasNaWy", "45"}, {"NrKomp", "12*"}};
    const AssignmentOutcome refused = applyAssignments(ws, mixed);
    EXPECT_FALSE(refused.stored);
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0], "NrKomp: a telephone number cannot hold \"*\"");
    EXPECT_EQ(ws.workImage, before);

    const std::vector<Assignment> names = {{"OpisWe0", "Drzwi"}, {"OpisWe1", "Okno"}, {"OpisWe3", "Garaż"}};
    // Notes come in the order of the assignments, and OpisWe0 produces none, so only two are
    // expected.
    const AssignmentOutcome stored = applyAssignments(ws, names);
    ASSERT_TRUE(stored.stored);
    ASSERT_EQ(stored.notes.size(), 2u);
    EXPECT_TRUE(stored.notes[0].starts_with("OpisWe1: kept in the data file only")) << stored.notes[0];
    EXPECT_TRUE(stored.notes[1].starts_with("OpisWe3: kept in the data file;")) << stored.notes[1];
    const auto dump = dumpFields(ws);
    auto line =
        std::find_if(dump.begin(), dump.end(), [](const FieldDump& f) { return f.name == "OpisWe1"; });
    ASSERT_NE(line, dump.end());
    EXPECT_TRUE(line->changed);
    // Never marks a field that stays in the data file and is not sent to the panel.
    EXPECT_EQ(line->transfer, PanelTransfer::Never);
}

TEST_F(MiraVelaCommands, diffComparesMovedVelaBitsByMeaning) {
    testing::TestWorkspace other;
    prepare(other.ws);
    ASSERT_TRUE(selectNewDevice(ws, 88));
    ASSERT_TRUE(selectNewDevice(other.ws, 88));
    // The index is changed after selection, so both workspaces start from the same template and
    // differ only in the layout used for the Vela bits.
    other.ws.velaVersionIndex = 10;
    const std::vector<Assignment> polarity = {{"polaryzacja_out1", "Tak"}};
    ASSERT_TRUE(applyAssignments(ws, polarity).stored);
    ASSERT_TRUE(applyAssignments(other.ws, polarity).stored);
    EXPECT_EQ(ws.workImage.at(127) & 0x08, 0x08);
    EXPECT_EQ(other.ws.workImage.at(126) & 0x01, 0x01);

    // The same value sits at byte 127 bit 3 in one workspace and at byte 126 bit 0 in the other,
    // yet the diff compares decoded values, so polaryzacja_out1 must not appear.
    const auto differences = diffFields(ws, other.ws);
    auto find = [&](std::string_view name) {
        return std::find_if(differences.begin(), differences.end(),
                            [&](const FieldDifference& d) { return d.name == name; });
    };
    EXPECT_EQ(find("polaryzacja_out1"), differences.end());
    ASSERT_NE(find("OkresTMO1"), differences.end());  // the armed test period came with revision 10
    // missingInFirst means the field exists only in the second workspace's layout.
    EXPECT_TRUE(find("OkresTMO1")->missingInFirst);
}

TEST_F(MiraVelaCommands, miraSetFollowsTheKindAndDiffAcrossMiraKinds) {
    testing::TestWorkspace other;
    prepare(other.ws);
    ASSERT_TRUE(selectNewDevice(ws, 100));
    ASSERT_TRUE(selectNewDevice(other.ws, 102));
    // A star only on the Mira 6.
    const std::vector<Assignment> star = {{"tel_dwnl", "0*1"}};
    // The refusal leaves tel_dwnl unchanged on the Mira+, so the two workspaces differ there.
    EXPECT_FALSE(applyAssignments(ws, star).stored);
    ASSERT_TRUE(applyAssignments(other.ws, star).stored);
    const std::vector<Assignment> both = {{"typ_wy1", "Gong"}, {"lcd1.nazwa_wyjscia[1]", "Syrena"}};
    ASSERT_TRUE(applyAssignments(ws, both).stored);
    const auto differences = diffFields(ws, other.ws);
    std::vector<std::string> names;
    for (const auto& d : differences)
        names.push_back(d.name);
    // Vector equality checks order as well as content, so this also fixes the order in which
    // diffFields reports fields.
    EXPECT_EQ(names, (std::vector<std::string>{"wersja_ROM", "typ_wy1", "tel_dwnl", "lcd1.nazwa_wyjscia[1]",
                                               "ee_swtch1.3", "_TrTestPoArmed"}));
}

}  // namespace
}  // namespace panlink
