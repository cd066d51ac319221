/*
 * Checks the installed Tarn device templates through the same path the editor uses. The fixture
 * points a test workspace at the installed data folder and grants every user right. Each test then
 * selects a new device by tag, may apply assignments, and reads the result only through the field
 * dump, where it finds fields by name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/new_device.h"
#include "editors/field_commands.h"
#include "tests/support/test_workspace.h"
#include "users/user_table.h"

namespace panlink {
namespace {

// The installed Tarn templates, opened as "Nowy" opens them.
class TarnTemplates : public ::testing::Test {
protected:
    TarnTemplates() {
        ws.programFolder = testing::installedDataFolder();
        ws.userRights = users::right::kAll;
    }
    testing::TestWorkspace t;
    // This refers into the workspace that t owns. It depends on t being declared first, because
    // members are initialised in declaration order.
    Workspace& ws = t.ws;
};

TEST_F(TarnTemplates, everyFieldOfEveryTemplateDumps) {
    // Each tag from 2 through 6 selects one template, and its ROM version must read VER.0 followed
    // by the tag. For example, tag 4 gives VER.04.
    for (int tag = 2; tag <= 6; ++tag) {
        ASSERT_TRUE(selectNewDevice(ws, tag)) << tag;
        const auto dump = dumpFields(ws);
        ASSERT_FALSE(dump.empty()) << tag;
        for (const auto& field : dump) {
            EXPECT_FALSE(field.bytes.empty()) << tag << ": " << field.name;
            EXPECT_FALSE(field.changed) << tag << ": " << field.name;  // a new device has nothing changed
        }
        auto value = [&](std::string_view name) {
            auto it =
                std::find_if(dump.begin(), dump.end(), [&](const FieldDump& f) { return f.name == name; });
            return it == dump.end() ? std::string("(none)") : it->value;
        };
        EXPECT_EQ(value("wersja_ROM"), "VER.0" + std::to_string(tag)) << tag;
        EXPECT_NE(value("typ_czujnik[1]"), "(none)") << tag;  // also placed from the older definition files
        // The comparison is bool against bool: telim[0] must be present for tag 6 and absent for
        // tags 2 to 5.
        EXPECT_EQ(value("telim[0]") != "(none)", tag >= 6) << tag;
    }
}

TEST_F(TarnTemplates, setThenDumpOnTheTarn6Template) {
    ASSERT_TRUE(selectNewDevice(ws, 6));
    const std::vector<Assignment> assignments = {{"typ_czujnik[5]", "2EOL/NC"},
                                                 {"lcd1.komunikat[1]", "Dzień dobry"}};
    ASSERT_TRUE(applyAssignments(ws, assignments).stored);
    const auto dump = dumpFields(ws);
    // The find result is dereferenced without a check against end, so every name looked up here
    // must be in the dump.
    auto field = [&](std::string_view name) {
        return *std::find_if(dump.begin(), dump.end(), [&](const FieldDump& f) { return f.name == name; });
    };
    // The stored type is shown in numbered form, code first, so the typed text comes back with its
    // code prefix 4.
    EXPECT_EQ(field("typ_czujnik[5]").value, "4: 2EOL/NC");
    EXPECT_TRUE(field("typ_czujnik[5]").changed);
    // Text fields are shown padded with spaces to their width: 11 characters plus 5 spaces makes
    // 16.
    EXPECT_EQ(field("lcd1.komunikat[1]").value, "Dzień dobry     ");
}

}  // namespace
}  // namespace panlink
