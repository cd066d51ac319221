#include "users/user_table.h"

#include <gtest/gtest.h>

#include "core/secrets.h"

namespace panlink::users {
namespace {

const BuiltInSecrets kSecrets;

TEST(UserTable, storedTableRoundTripsAndUserOneKeepsAllRights) {
    UserTable table;
    table.users[0] = {"główne", "Szef", 0x0004};
    table.users[1] = {"serwis", "Jan", right::kRead | right::kSave};
    table.savedAt = 46000.5;
    const auto stored = encodeUserTable(table, kSecrets.usersRecordKey);

    const UserTable read = decodeUserTable(std::span<const uint8_t>(stored), kSecrets.usersRecordKey,
                                           kSecrets.initialMainUserPassword);
    EXPECT_EQ(read.programPassword(), "główne");
    EXPECT_EQ(read.users[0].name, "Szef");
    EXPECT_EQ(read.users[0].rights, right::kAll) << "user 1 always holds every right";
    EXPECT_EQ(read.users[1].password, "serwis");
    EXPECT_EQ(read.users[1].rights, right::kRead | right::kSave);
    EXPECT_EQ(read.savedAt, 46000.5);
}

TEST(UserTable, missingDamagedOrForeignTablesGiveTheDefaults) {
    UserTable table;
    table.users[0].password = "inne";
    auto damaged = encodeUserTable(table, kSecrets.usersRecordKey);
    damaged[100] ^= 0x01;
    const auto foreign = encodeUserTable(table, "inny klucz");
    const std::vector<uint8_t> shortValue(719, 0);

    for (const auto& stored :
         {std::optional<std::span<const uint8_t>>(), std::optional<std::span<const uint8_t>>(damaged),
          std::optional<std::span<const uint8_t>>(foreign),
          std::optional<std::span<const uint8_t>>(shortValue)}) {
        const UserTable read =
            decodeUserTable(stored, kSecrets.usersRecordKey, kSecrets.initialMainUserPassword);
        EXPECT_EQ(read.programPassword(), kSecrets.initialMainUserPassword);
        EXPECT_EQ(read.users[0].name, kMainUserDefaultName);
        EXPECT_EQ(read.users[0].rights, right::kAll);
        EXPECT_EQ(read.users[1].rights, 0);
    }
}

}  // namespace
}  // namespace panlink::users
