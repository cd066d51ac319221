/*
 * Tests proposeNewPasswords and storeNewPasswords on a test workspace switched between Tarn and
 * Vela devices. Passwords exist in two forms: the stored form written with writePassword, and the
 * shown form the dialog uses. For a Tarn, each pair of characters is swapped, so stored "123456"
 * shows as "214365". A Tarn password has 6 characters and a Vela password has 16.
 */
#include "users/new_passwords.h"

#include <gtest/gtest.h>

#include "core/passwords.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

struct NewPasswordsTest : ::testing::Test {
    // Sets the device kind and rebuilds the definitions for that kind, so later password reads and
    // writes use the matching layout. The tests call this before touching any password, including
    // again within one test.
    void select(DeviceKind kind) {
        t.ws.deviceKind = kind;
        if (isVela(kind))
            t.ws.definitions.buildVela();
        else
            t.ws.definitions.buildTarn();
    }
    testing::TestWorkspace t;
};

// Which computer password is proposed: the image's own when it must stay or passes, else the last proposal
// that passes, else a fresh one. The panel password is always fresh.
TEST_F(NewPasswordsTest, computerPasswordProposalOrder) {
    // present is written in stored form and expected compared in shown form. When expected is
    // empty, only its properties are checked, since a fresh proposal cannot be predicted.
    struct Case {
        const char* what;
        DeviceKind kind;
        const char* present;  // stored form
        const char* last;
        bool fixed;
        const char* expected;  // shown form; empty: a fresh one
    };
    const Case cases[] = {
        {"a good present one stays (shown low half first)", kind::TarnV4, "123456", "", false, "214365"},
        {"a factory one kept when fixed", kind::TarnV4, "B3E96D", "", true, "3B9ED6"},
        {"a factory one gives way to the last proposal, cut", kind::TarnV4, "B3E96D", "ABCDEF0123456789",
         false, "ABCDEF"},
        {"a last proposal that is itself factory-made is not used", kind::TarnV4, "B3E96D", "3B9ED6", false,
         ""},
        {"a last proposal that is not hexadecimal is not used", kind::Vela, "C61DE80000000000", "short",
         false, ""},
        {"Vela takes all sixteen", kind::Vela, "C61DE80000000000", "ABCDEF0123456789", false,
         "ABCDEF0123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.kind);
        // The same workspace serves every case, so the present password is written again each
        // time, after select.
        ASSERT_TRUE(writePassword(t.ws, PasswordRole::Computer, c.present));
        const NewPasswordProposal p = proposeNewPasswords(t.ws, c.last, c.fixed);
        const std::size_t length = isVela(c.kind) ? 16 : 6;
        EXPECT_EQ(p.length, length);
        EXPECT_EQ(p.panel.size(), length);
        EXPECT_EQ(p.computer.size(), length);
        // Any check on a proposal is made on its stored form, because passesFactoryDefaultTest is
        // given stored text.
        if (*c.expected) {
            EXPECT_EQ(p.computer, c.expected);
        } else {
            const std::string stored = passwordFromDisplayForm(c.kind, p.computer);
            EXPECT_TRUE(passesFactoryDefaultTest(t.ws, stored, PasswordRole::Computer, {})) << p.computer;
        }
        // The panel proposal is checked in every case, whatever the computer proposal turned out
        // to be.
        EXPECT_TRUE(passesFactoryDefaultTest(t.ws, passwordFromDisplayForm(c.kind, p.panel),
                                             PasswordRole::Panel, {}));
    }
}

// "Zapisz" stores only the fields of full length, converted from the shown form, and a sixteen-character
// computer password becomes the next proposal.
TEST_F(NewPasswordsTest, savingStoresFullFieldsOnly) {
    select(kind::TarnV4);
    writePassword(t.ws, PasswordRole::Panel, "4E2D19");
    writePassword(t.ws, PasswordRole::Computer, "B3E96D");
    // Shown "214365" becomes stored "123456" for the panel. "abc" is shorter than 6 characters, so
    // the computer password is not stored and no next proposal is given.
    NewPasswordsStored stored = storeNewPasswords(t.ws, "214365", "abc", false);
    EXPECT_TRUE(stored.panel);
    EXPECT_FALSE(stored.computer);
    EXPECT_FALSE(stored.nextProposal);
    EXPECT_EQ(PanelPassword(t.ws), "123456");
    EXPECT_EQ(ComputerPassword(t.ws), "B3E96D");

    // An empty panel entry is skipped. A full-length computer entry is still not stored when the
    // fixed flag is true.
    stored = storeNewPasswords(t.ws, "", "a1b2c3", true);
    EXPECT_FALSE(stored.computer) << "a fixed computer password stays";
    EXPECT_EQ(ComputerPassword(t.ws), "B3E96D");

    select(kind::Vela);
    // Both entries have 16 characters: the lowercase computer entry is stored in uppercase, and
    // that stored text becomes nextProposal.
    stored = storeNewPasswords(t.ws, "0011223344556677", "abcdef0123456789", false);
    EXPECT_TRUE(stored.panel && stored.computer);
    EXPECT_EQ(ComputerPassword(t.ws), "ABCDEF0123456789");
    EXPECT_EQ(stored.nextProposal, "ABCDEF0123456789");
}

}  // namespace
}  // namespace panlink
