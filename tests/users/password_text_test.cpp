/*
 * Tests how user texts are limited and encoded in the stored table. Limits count characters, not
 * UTF-8 bytes, and each character takes one byte when stored, so a cut never splits a letter. The
 * tests also cover which texts isStorableText and isAcceptableNewPassword accept. A long Polish
 * password has to give the same program-password bytes before and after storing, or the data files
 * would no longer open.
 */
#include <gtest/gtest.h>

#include "core/data_file.h"
#include "core/data_file_record.h"
#include "core/secrets.h"
#include "tests/support/test_workspace.h"
#include "users/login.h"
#include "users/user_table.h"

namespace panlink::users {
namespace {

const BuiltInSecrets kSecrets;

// The password of 18 letters comes back as its first 16. The name of 26 characters comes back as
// 24: 23 'a' and one 'ł', whole.
TEST(UserTexts, limitsCountCharactersAndNeverSplitALetter) {
    UserTable table;
    table.users[0].password = "żółćźńąęśŻÓŁĆŹŃĄĘ";       // 18 Polish letters
    table.users[1].name = std::string(23, 'a') + "łłł";  // 26 characters, the 24th a two-byte letter
    table.users[1].password = "x1234";
    const auto stored = encodeUserTable(table, kSecrets.usersRecordKey);
    const UserTable read = decodeUserTable(std::span<const uint8_t>(stored), kSecrets.usersRecordKey, "7260");

    EXPECT_EQ(read.programPassword(), "żółćźńąęśŻÓŁĆŹŃĄ");
    EXPECT_EQ(read.users[1].name, std::string(23, 'a') + "ł");
    // One byte a character in the stored table.
    EXPECT_EQ(programPasswordBytes(read).size(), 16u);
    EXPECT_EQ(stored.size(), kStoredTableSize);
}

// Four and sixteen characters are accepted; three and seventeen are refused, whether the letters
// are plain or Polish.
TEST(UserTexts, onlyStorableLongEnoughPasswordsAreAccepted) {
    EXPECT_TRUE(isAcceptableNewPassword("ąęść"));
    EXPECT_TRUE(isAcceptableNewPassword("ŻÓŁĆżółćŹŃĄĘźńąę"));
    EXPECT_FALSE(isAcceptableNewPassword("abc"));
    EXPECT_FALSE(isAcceptableNewPassword("ŻÓŁĆżółćŹŃĄĘźńąęx"));  // 17 characters
    EXPECT_TRUE(isStorableText("€"));                            // Windows-1250 has the euro sign
    EXPECT_FALSE(isStorableText("日本語"));                      // would be stored as "???"
    // A lone UTF-8 lead byte without its continuation byte.
    EXPECT_FALSE(isStorableText("\xC5"));                        // a broken sequence
}

TEST(UserTexts, aSixteenLetterPolishPasswordStillOpensTheDataFiles) {
    testing::TestWorkspace t;
    UserTable table;
    table.users[0].password = "ŻÓŁĆżółćŹŃĄĘźńąę";
    const auto stored = encodeUserTable(table, kSecrets.usersRecordKey);
    const UserTable loaded =
        decodeUserTable(std::span<const uint8_t>(stored), kSecrets.usersRecordKey, "7260");

    // Cleared so the file can open only with the program password bytes.
    t.ws.secrets.defaultFilePasswords.clear();
    t.ws.userRights = right::kAll;
    DataFileRecord record;
    record.all()[100] = 0x5A;
    const auto path = t.ws.dataFolder / "polski.CT4";
    // The file is written with the bytes from the table before storing and read with the bytes
    // from the decoded table, so the two must be equal.
    ASSERT_EQ(writeDataFile(t.ws, path, record, programPasswordBytes(table)), WriteStatus::Ok);
    DataFileRecord read;
    ASSERT_TRUE(readDataFile(t.ws, path, programPasswordBytes(loaded), ReadMode::Quiet, read));
    EXPECT_EQ(read.all()[100], 0x5A);
}

}  // namespace
}  // namespace panlink::users
