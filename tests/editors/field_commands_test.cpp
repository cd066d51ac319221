/*
 * Checks the field commands on a Tarn workspace. applyAssignments stores a list of name=value
 * assignments as a whole or refuses it with one error per bad entry, passed through the UI's
 * translate hook. dumpFields lists every field with offset, keypad, shown value, bytes and a
 * changed mark against the panel copy, and diffFields compares two workspaces field by field by
 * name, even across device kinds.
 */
#include "editors/field_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

// Copies the work image into the panel image after the version tag is written, so no field starts
// out marked as changed.
void makeTarn(Workspace& ws, DeviceKind kind) {
    ws.deviceKind = kind;
    ws.definitions.buildTarn();
    writeVersionTag(ws.workImage.all(), kind);
    ws.panelImage = ws.workImage;
}

// Returns a pointer into dump, valid only while that vector lives, or nullptr when no entry has
// the name.
const FieldDump* dumped(const std::vector<FieldDump>& dump, std::string_view name) {
    auto it =
        std::find_if(dump.begin(), dump.end(), [&](const FieldDump& line) { return line.name == name; });
    return it == dump.end() ? nullptr : &*it;
}

TEST(FieldCommands, setStoresEverythingOrNothing) {
    testing::TestWorkspace t;
    makeTarn(t.ws, kind::TarnV6);
    const std::vector<Assignment> good = {
        {"ee_gt_we", "30"}, {"LCD2.nazwa_strefy[B]", "Biuro"}, {"has_komp", "A1B2C3"}};
    const AssignmentOutcome done = applyAssignments(t.ws, good);
    ASSERT_TRUE(done.stored) << (done.errors.empty() ? "" : done.errors.front());
    EXPECT_EQ(t.ws.workImage.at(18), 0x30);
    EXPECT_EQ(t.ws.keypadMemories.keypad(1)[1094 + 16], 'B');
    // "A1B2C3" is stored low nibble first: "A","1" give 0x1A.
    EXPECT_EQ(t.ws.workImage.at(219), 0x1A);
    EXPECT_EQ(t.ws.panelImage.at(18), 0x00);  // the device's copy stays: the field now counts as changed

    const Image before = t.ws.workImage;
    const KeypadMemories keypadsBefore = t.ws.keypadMemories;
    const std::vector<Assignment> mixed = {{"ee_gt_wy", "20"}, {"no_such_field", "1"}, {"nr_tel0", "12x"}};
    // One good and two bad assignments: nothing is stored, and the two errors come in input order,
    // each prefixed with its field name.
    const AssignmentOutcome refused = applyAssignments(t.ws, mixed);
    EXPECT_FALSE(refused.stored);
    ASSERT_EQ(refused.errors.size(), 2u);
    EXPECT_EQ(refused.errors[0], "no_such_field: no such field in this configuration");
    EXPECT_TRUE(refused.errors[1].starts_with("nr_tel0: "));
    EXPECT_EQ(t.ws.workImage, before);
    EXPECT_EQ(t.ws.keypadMemories, keypadsBefore);
}

TEST(FieldCommands, refusalsGoThroughTheTranslationHookWithTheirArgumentsPutIn) {
    // A language module that knows two of the texts.
    struct TranslatingUi : testing::RecordingUi {
        std::string translate(std::string_view text) const override {
            if (text == "no such field in this configuration")
                return "nie ma takiego pola";
            if (text == "a telephone number cannot hold \"%1\"")
                return "numer telefonu nie zawiera \"%1\"";
            return std::string(text);
        }
    };
    testing::TestHost host;
    TranslatingUi ui;
    Workspace ws(HostServices{&ui, &host.trace, &host.clock, &host.random});
    host.prepare(ws);
    makeTarn(ws, kind::TarnV6);
    const std::vector<Assignment> refused = {{"brak", "1"}, {"nr_tel0", "12x"}};
    const AssignmentOutcome outcome = applyAssignments(ws, refused);
    // The text is translated first and then %1 is filled with the rejected part, here "x".
    EXPECT_EQ(outcome.errors, (std::vector<std::string>{"brak: nie ma takiego pola",
                                                        "nr_tel0: numer telefonu nie zawiera \"x\""}));
}

TEST(FieldCommands, laterAssignmentsSeeTheDisplayFlagsOfEarlierOnes) {
    testing::TestWorkspace t;
    makeTarn(t.ws, kind::TarnV6);
    // With station 1 on Telim a code starting with C is stored as none.
    const std::vector<Assignment> assignments = {{"format_s1", "0D"}, {"_alarm_lin[1]", "C-1"}};
    ASSERT_TRUE(applyAssignments(t.ws, assignments).stored);
    EXPECT_EQ(t.ws.workImage.at(320), 0x00);
    // An assignment without '=' or with an empty name is refused; only the first '=' splits, so
    // the value may itself hold '='.
    EXPECT_FALSE(parseAssignment("novalue"));
    EXPECT_FALSE(parseAssignment("=1"));
    EXPECT_EQ(parseAssignment("a=b=c")->value, "b=c");
}

TEST(FieldCommands, dumpShowsEveryFieldWithTheChangeMark) {
    testing::TestWorkspace t;
    makeTarn(t.ws, kind::TarnV6);
    const std::vector<Assignment> assignments = {{"ee_swtch1.6", "Tak"}, {"has_cent", "123456"}};
    ASSERT_TRUE(applyAssignments(t.ws, assignments).stored);
    const auto dump = dumpFields(t.ws);
    ASSERT_NE(dumped(dump, "wersja_ROM"), nullptr);
    EXPECT_EQ(dumped(dump, "wersja_ROM")->value, "VER.06");
    EXPECT_EQ(dumped(dump, "wersja_ROM")->bytes, "56 45 52 2E 30 36");
    EXPECT_TRUE(dumped(dump, "ee_swtch1.6")->changed);
    EXPECT_FALSE(dumped(dump, "ee_swtch1.7")->changed);
    // The field's value and bytes are both shown masked.
    EXPECT_EQ(dumped(dump, "has_cent")->value, "******");
    EXPECT_EQ(dumped(dump, "has_cent")->bytes, "** ** **");
    EXPECT_EQ(dumped(dump, "lcd4.nazwa_wyjscia[6]")->offset, 1510);
    EXPECT_EQ(dumped(dump, "lcd4.nazwa_wyjscia[6]")->keypad, 4);

    // A kind without a configuration map gives an empty dump, and every assignment is refused.
    t.ws.deviceKind = kind::Gsm;  // a family without a configuration map
    EXPECT_TRUE(dumpFields(t.ws).empty());
    EXPECT_FALSE(applyAssignments(t.ws, assignments).stored);
}

TEST(FieldCommands, diffComparesFieldsByNameAcrossKinds) {
    testing::TestWorkspace first;
    testing::TestWorkspace second;
    makeTarn(first.ws, kind::TarnV6);
    makeTarn(second.ws, kind::TarnV5);
    const std::vector<Assignment> period = {{"okres_tlm", "010203"}, {"has_komp", "111111"}};
    ASSERT_TRUE(applyAssignments(first.ws, period).stored);
    ASSERT_TRUE(applyAssignments(second.ws, period).stored);
    const std::vector<Assignment> other = {{"lcd3.komunikat[2]", "Koniec"}};
    ASSERT_TRUE(applyAssignments(second.ws, other).stored);

    const auto differences = diffFields(first.ws, second.ws);
    auto find = [&](std::string_view name) {
        return std::find_if(differences.begin(), differences.end(),
                            [&](const FieldDifference& d) { return d.name == name; });
    };
    // The same period at 817..819 and at 453, 469, 485 is no difference.
    EXPECT_EQ(find("okres_tlm"), differences.end());
    EXPECT_EQ(find("has_komp"), differences.end());
    ASSERT_NE(find("wersja_ROM"), differences.end());
    EXPECT_EQ(find("wersja_ROM")->first, "VER.06");
    EXPECT_EQ(find("wersja_ROM")->second, "VER.05");
    ASSERT_NE(find("lcd3.komunikat[2]"), differences.end());
    EXPECT_EQ(find("lcd3.komunikat[2]")->second, "Koniec          ");
    ASSERT_NE(find("telim[0]"), differences.end());
    EXPECT_TRUE(find("telim[0]")->missingInSecond);
    ASSERT_NE(find("opcje5.0"), differences.end());  // radio monitoring came with kind 6
    EXPECT_TRUE(find("opcje5.0")->missingInSecond);
    EXPECT_EQ(find("_zd_str1[6]"), differences.end());  // neither kind has partition code row 6
    // Swapping the workspaces turns missingInSecond into missingInFirst.
    const auto reversed = diffFields(second.ws, first.ws);
    EXPECT_TRUE(std::any_of(reversed.begin(), reversed.end(), [](const FieldDifference& d) {
        return d.name == "opcje5.0" && d.missingInFirst;
    }));
}

}  // namespace
}  // namespace panlink
