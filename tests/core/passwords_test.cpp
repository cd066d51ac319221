/*
 * Tests the password layer: where each device kind keeps its panel and computer password fields,
 * and how they are read and written as hex text. It also covers the nibble-swapped display form
 * for Tarn and Mira, and which passwords fail the factory-default test. That includes a computer
 * password already claimed by another data file. PasswordsTest::select sets the kind and builds
 * the matching definitions, which passwordField depends on to find offsets. ScriptedRandom feeds
 * randomPassword fixed draws so that its redraw loop can be traced number by number.
 */
#include "core/passwords.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "core/definitions.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

// A data file list entry: kind, the 16 characters of each password field, the file name.
DataFileListEntry entry(std::string_view kind, std::string_view panel16, std::string_view computer16,
                        std::string_view name) {
    // fromText takes the fields joined with no separator: two-character kind, 16 panel characters,
    // 16 computer characters, then the file name.
    const auto parsed = DataFileListEntry::fromText(std::string(kind) + std::string(panel16) +
                                                    std::string(computer16) + std::string(name));
    // A failed parse is reported here and an empty entry is returned, so the calling test keeps
    // running.
    EXPECT_TRUE(parsed) << kind << panel16 << computer16 << name;
    return parsed.value_or(DataFileListEntry{});
}

class PasswordsTest : public ::testing::Test {
protected:
    void select(DeviceKind kind) {
        t.ws.deviceKind = kind;
        // Only Vela and Mira kinds get their own definitions; every other kind, RadioBase and Gsm
        // included, gets the Tarn ones.
        if (isVela(kind)) {
            t.ws.definitions.buildVela();
        } else if (isMira(kind)) {
            t.ws.definitions.buildMira();
        } else {
            t.ws.definitions.buildTarn();
        }
    }

    testing::TestWorkspace t;
    // An empty list means no other data file claims a computer password.
    const std::vector<DataFileListEntry> noFiles;
};

TEST_F(PasswordsTest, fieldsFollowTheKind) {
    struct Case {
        DeviceKind kind;
        uint16_t computer;
        uint16_t panel;
        uint16_t size;
    };
    // Tarn and Mira keep 3-byte fields with the computer field 3 bytes after the panel field. Vela
    // keeps 8-byte fields with the computer field first. RadioBase uses offset 224 for both roles.
    for (const auto& c : {Case{kind::TarnV4, 219, 216, 3}, Case{kind::MiraV6, 123, 120, 3},
                          Case{kind::Vela, 144, 152, 8}, Case{kind::RadioBase, 224, 224, 8}}) {
        select(c.kind);
        const auto computer = passwordField(t.ws, PasswordRole::Computer);
        const auto panel = passwordField(t.ws, PasswordRole::Panel);
        ASSERT_TRUE(computer && panel) << int(c.kind);
        EXPECT_EQ(computer->offset, c.computer);
        EXPECT_EQ(panel->offset, c.panel);
        EXPECT_EQ(computer->size, c.size);
    }
    select(kind::Gsm);
    // Gsm has no computer field: reading gives an empty string and writing fails.
    EXPECT_FALSE(passwordField(t.ws, PasswordRole::Computer));
    EXPECT_EQ(ComputerPassword(t.ws), "");
    EXPECT_FALSE(writePassword(t.ws, PasswordRole::Computer, "123456"));

    select(kind::TarnV4);
    // Setting the offset to kAbsentOffset removes the field even for a kind that normally has one.
    t.ws.definitions.setOffset("has_komp", kAbsentOffset);
    EXPECT_FALSE(passwordField(t.ws, PasswordRole::Computer)) << "an absent field has no password";
    // The text length is two hex digits per field byte: 3 bytes give 6 and 8 bytes give 16.
    EXPECT_EQ(passwordTextLength(kind::TarnV6), 6u);
    EXPECT_EQ(passwordTextLength(kind::MiraV2), 6u);
    EXPECT_EQ(passwordTextLength(kind::Vela), 16u);
}

TEST_F(PasswordsTest, readsAndWritesTheFieldsAsHexText) {
    select(kind::TarnV4);
    // Each byte reads as two uppercase hex digits, in address order: 12 AB 0F gives "12AB0F".
    t.ws.workImage.at(219) = 0x12;
    t.ws.workImage.at(220) = 0xAB;
    t.ws.workImage.at(221) = 0x0F;
    EXPECT_EQ(ComputerPassword(t.ws), "12AB0F");

    // A marker just past the 3-byte field shows that a long write stops at the field's end.
    t.ws.workImage.at(222) = 0x77;
    // Lower-case input is accepted and stored as upper case; the pairs beyond the first three are
    // ignored.
    ASSERT_TRUE(writePassword(t.ws, PasswordRole::Computer, "c0ffee1122334455AA"));
    EXPECT_EQ(ComputerPassword(t.ws), "C0FFEE");
    EXPECT_EQ(t.ws.workImage.at(222), 0x77) << "only as many pairs as the field has bytes";

    // "9A1" is padded to "9A1   " and split into pairs "9A", "1 " and "  ", which store 0x9A, 0x01
    // and 0x00.
    ASSERT_TRUE(writePassword(t.ws, PasswordRole::Panel, "9A1"));
    EXPECT_EQ(PanelPassword(t.ws), "9A0100")
        << "padded with spaces: a lone digit is its value, a blank pair 0";

    select(kind::Vela);
    // The Vela panel field runs from 152 to 159, so the first pair lands at 152 and the last at
    // 159. The computer field, not written, reads as zeros.
    ASSERT_TRUE(writePassword(t.ws, PasswordRole::Panel, "0123456789ABCDEF"));
    EXPECT_EQ(PanelPassword(t.ws), "0123456789ABCDEF");
    EXPECT_EQ(t.ws.workImage.at(152), 0x01);
    EXPECT_EQ(t.ws.workImage.at(159), 0xEF);
    EXPECT_EQ(ComputerPassword(t.ws), "0000000000000000");

    select(kind::RadioBase);
    // Writing the computer role shows up under the panel role too, because both roles resolve to
    // offset 224.
    ASSERT_TRUE(writePassword(t.ws, PasswordRole::Computer, "FEDCBA9876543210"));
    EXPECT_EQ(PanelPassword(t.ws), "FEDCBA9876543210") << "the radio base has one field for both";
}

TEST_F(PasswordsTest, tarnAndMiraShowEachByteLowHalfFirst) {
    // Each byte's two digits swap places: 12 AB 0F becomes 21 BA F0. Vela and RadioBase text
    // passes through unchanged in both directions.
    EXPECT_EQ(passwordDisplayForm(kind::TarnV4, "12AB0F"), "21BAF0");
    EXPECT_EQ(passwordFromDisplayForm(kind::MiraPlus, "21BAF0"), "12AB0F");
    EXPECT_EQ(passwordDisplayForm(kind::Vela, "0123456789ABCDEF"), "0123456789ABCDEF");
    EXPECT_EQ(passwordFromDisplayForm(kind::RadioBase, "0123"), "0123");

    // The typed display form goes back through the stored form into the panel's swapped nibble order.
    select(kind::TarnV4);
    // The typed "123456" is stored as "214365", so the first byte of the panel field holds 0x21.
    // Reading it back and converting to the display form gives "123456" again.
    ASSERT_TRUE(writePassword(t.ws, PasswordRole::Panel, passwordFromDisplayForm(kind::TarnV4, "123456")));
    EXPECT_EQ(t.ws.workImage.at(216), 0x21);
    EXPECT_EQ(passwordDisplayForm(kind::TarnV4, PanelPassword(t.ws)), "123456");
}

TEST_F(PasswordsTest, factoryDefaultsComeFromTheSecrets) {
    struct Case {
        std::string_view password;
        PasswordRole role;
        bool passes;
    };
    // A password fails only for the role whose defaults hold it. "C61DE8" fails as computer but
    // passes as panel, while changing its last character or dropping it lets it pass, so six
    // characters must match exactly.
    const Case cases[] = {
        {"4E2D19", PasswordRole::Panel, false},
        {"7a0c5f", PasswordRole::Panel, false},
        {"4E2D19AAAAAAAAAA", PasswordRole::Panel, false},  // the first six characters count
        {"4E2D19", PasswordRole::Computer, true},
        {"B3E96D", PasswordRole::Computer, false},
        {"2F80A4", PasswordRole::Computer, false},
        {"C61DE8", PasswordRole::Computer, false},
        {"C61DE8", PasswordRole::Panel, true},
        {"C61DE9", PasswordRole::Computer, true},
        {"C61DE", PasswordRole::Computer, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(passesFactoryDefaultTest(t.ws, c.password, c.role, noFiles), c.passes) << c.password;
    }
    // Replacing the panel list shows that the panel defaults are read from ws.secrets at call
    // time: the old value now passes and the new one fails.
    t.ws.secrets.factoryPanelPasswords = {"ABCDEF"};
    EXPECT_TRUE(passesFactoryDefaultTest(t.ws, "4E2D19", PasswordRole::Panel, noFiles));
    EXPECT_FALSE(passesFactoryDefaultTest(t.ws, "ABCDEF", PasswordRole::Panel, noFiles));
}

TEST_F(PasswordsTest, aComputerPasswordOfAnotherDataFileFails) {
    const std::vector<DataFileListEntry> files = {
        entry("04", "111111FFFFFFFFFF", "123456FFFFFFFFFF", "Bank.CT4"),
        entry("50", "9999990000000000", "ABCDEF0011223344", "shop.cv0"),
    };
    // With no current file, every listed entry counts as another file, so its computer password is
    // refused.
    t.ws.currentFileName = "";
    EXPECT_FALSE(passesFactoryDefaultTest(t.ws, "123456", PasswordRole::Computer, files));
    // Only the first six characters "ABCDEF" are compared, and they match the computer column of
    // the second entry.
    EXPECT_FALSE(passesFactoryDefaultTest(t.ws, "ABCDEF9999999999", PasswordRole::Computer, files))
        << "six characters are compared, also for a 16-character password";
    EXPECT_TRUE(passesFactoryDefaultTest(t.ws, "111111", PasswordRole::Computer, files))
        << "the panel password column is not compared";
    EXPECT_TRUE(passesFactoryDefaultTest(t.ws, "123456", PasswordRole::Panel, files));

    // The file name match ignores case: "BANK.ct4" is taken as the listed "Bank.CT4", whose own
    // password is then allowed.
    t.ws.currentFileName = "BANK.ct4";
    EXPECT_TRUE(passesFactoryDefaultTest(t.ws, "123456", PasswordRole::Computer, files))
        << "the current file may keep its own password";

    // Once a second file claims the same computer password, the current file's own entry no longer
    // lets it pass.
    auto twoClaims = files;
    twoClaims.push_back(entry("06", "222222FFFFFFFFFF", "123456FFFFFFFFFF", "office.ct6"));
    EXPECT_FALSE(passesFactoryDefaultTest(t.ws, "123456", PasswordRole::Computer, twoClaims));

    // A stored entry too short or not hexadecimal never makes it into the list.
    for (const std::string_view malformed : {"04", "041111", "04ZZ1111FFFFFFFFFF123456FFFFFFFFFFx.ct4"})
        EXPECT_FALSE(DataFileListEntry::fromText(malformed)) << malformed;
}

TEST_F(PasswordsTest, imagePasswordsAreCheckedByRole) {
    select(kind::TarnV4);
    // The panel value "123456" passes. The computer value "B3E96D" is one of the failing computer
    // values above, so checking both roles fails while checking the panel alone passes.
    writePassword(t.ws, PasswordRole::Panel, "123456");
    writePassword(t.ws, PasswordRole::Computer, "B3E96D");
    EXPECT_FALSE(imagePasswordsPass(t.ws, PasswordCheck::Both, noFiles));
    EXPECT_TRUE(imagePasswordsPass(t.ws, PasswordCheck::PanelOnly, noFiles));
    // Now the panel value itself fails, so the panel-only check fails too.
    writePassword(t.ws, PasswordRole::Panel, "4E2D19");
    EXPECT_FALSE(imagePasswordsPass(t.ws, PasswordCheck::PanelOnly, noFiles));
}

// Returns scripted numbers, then counts upwards.
class ScriptedRandom : public RandomSource {
public:
    // Numbers are handed out in order. Once the script runs out, the counter counts up from 1, so
    // a loop that keeps drawing still ends.
    std::deque<uint32_t> script;
    uint32_t next() override {
        if (script.empty())
            return counter_++;
        const uint32_t value = script.front();
        script.pop_front();
        return value;
    }

private:
    uint32_t counter_ = 1;
};

TEST(RandomPassword, drawsAgainUntilBothTestsPass) {
    ScriptedRandom random;
    // Only the random source of HostServices is supplied; the other services are null.
    Workspace ws(HostServices{nullptr, nullptr, nullptr, &random});
    // First draw: the factory computer password; second: a factory panel password; then 255 wraps to 0.
    random.script = {0xB3, 0xE9, 0x6D, 0, 0, 0, 0, 0, 0x4E, 0x2D, 0x19, 0, 0, 0, 0, 0, 255, 254, 0x12};
    EXPECT_EQ(randomPassword(ws, 6, {}), "00FE12") << "bytes run 0 to 254";
    EXPECT_TRUE(random.script.empty());
}

TEST(RandomPassword, lengthsAndHexDigits) {
    testing::TestWorkspace t;
    // A listed file makes randomPassword also steer clear of that file's computer password.
    const std::vector<DataFileListEntry> files = {entry("04", "0000000000000000", "0000000000000000", "x.ct4")};
    std::set<std::string> seen;
    for (const std::size_t length : {std::size_t{6}, std::size_t{16}}) {
        for (int i = 0; i < 50; ++i) {
            const std::string password = randomPassword(t.ws, length, files);
            ASSERT_EQ(password.size(), length);
            EXPECT_EQ(password.find_first_not_of("0123456789ABCDEF"), std::string::npos) << password;
            EXPECT_TRUE(passesFactoryDefaultTest(t.ws, password, PasswordRole::Computer, files));
            EXPECT_TRUE(passesFactoryDefaultTest(t.ws, password, PasswordRole::Panel, files));
            seen.insert(password);
        }
    }
    // The workspace's own random source drew 100 passwords here, and more than 90 distinct ones
    // show that the draws vary.
    EXPECT_GT(seen.size(), 90u) << "passwords differ from draw to draw";
}

}  // namespace
}  // namespace panlink
