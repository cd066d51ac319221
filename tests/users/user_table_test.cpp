#include "users/user_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/record_pack.h"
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

// The stored value is the registry layout other installations of the program read: a packed record of
// 720 bytes, four check bytes, sixteen 44-byte entries (password and name as length byte and Windows-1250
// characters, rights least significant byte first), four unused bytes and the time of saving.
TEST(UserTable, storedTableKeepsTheRegistryLayout) {
    UserTable table;
    table.users[0] = {"hasło", "Łucja", right::kAll};
    table.users[15] = {"ostatni", "Zenon", right::kPrint | right::kPorts};
    table.savedAt = 46000.25;
    auto stored = encodeUserTable(table, kSecrets.usersRecordKey);
    ASSERT_TRUE(UnpackRecord(stored, kSecrets.usersRecordKey));

    const auto entry = [&](std::size_t user, std::size_t offset, std::size_t count) {
        const auto at = stored.begin() + static_cast<std::ptrdiff_t>(4 + 44 * user + offset);
        return std::vector<uint8_t>(at, at + static_cast<std::ptrdiff_t>(count));
    };
    EXPECT_EQ(entry(0, 0, 6), (std::vector<uint8_t>{5, 'h', 'a', 's', 0xB3, 'o'}));  // "ł" is 0xB3
    EXPECT_EQ(entry(0, 6, 11), std::vector<uint8_t>(11, 0));
    EXPECT_EQ(entry(0, 17, 6), (std::vector<uint8_t>{5, 0xA3, 'u', 'c', 'j', 'a'}));  // "Ł" is 0xA3
    EXPECT_EQ(entry(0, 42, 2), (std::vector<uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(entry(15, 0, 8), (std::vector<uint8_t>{7, 'o', 's', 't', 'a', 't', 'n', 'i'}));
    EXPECT_EQ(entry(15, 42, 2), (std::vector<uint8_t>{0x80, 0x80}));
    EXPECT_EQ(entry(1, 0, 44), std::vector<uint8_t>(44, 0)) << "an unused user is all zero";
    EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 708, stored.begin() + 712), std::vector<uint8_t>(4, 0));
    double savedAt = 0;
    std::memcpy(&savedAt, stored.data() + 712, sizeof savedAt);
    EXPECT_EQ(savedAt, 46000.25);
}

// A stored table whose user 1 has neither password nor name: user 1 gets the initial password, the default
// name and every right, and the other users stay as stored.
TEST(UserTable, anEmptyUserOneGetsTheInitialPasswordAndDefaultName) {
    UserTable table;
    table.users[0] = {"", "", 0};
    table.users[2] = {"trzeci", "Ewa", right::kRead};
    const auto stored = encodeUserTable(table, kSecrets.usersRecordKey);
    const UserTable read = decodeUserTable(std::span<const uint8_t>(stored), kSecrets.usersRecordKey,
                                           kSecrets.initialMainUserPassword);
    EXPECT_EQ(read.programPassword(), kSecrets.initialMainUserPassword);
    EXPECT_EQ(read.users[0].name, kMainUserDefaultName);
    EXPECT_EQ(read.users[0].rights, right::kAll);
    EXPECT_EQ(read.users[2].password, "trzeci");
    EXPECT_EQ(read.users[2].rights, right::kRead);
}

}  // namespace
}  // namespace panlink::users
