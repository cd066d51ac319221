// The stored table of program users comes from the settings, which another program or a damaged registry may
// have written. Random bytes never pass the table's check, so the input is taken as the table's content and
// packed with the key first: the decoding of the entries behind the check is what gets exercised.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/record_pack.h"
#include "core/secrets.h"
#include "users/user_table.h"

using namespace panlink;

namespace {

bool sameTable(const users::UserTable& a, const users::UserTable& b) {
    for (std::size_t i = 0; i < users::kUserCount; ++i) {
        if (a.users[i].password != b.users[i].password || a.users[i].name != b.users[i].name ||
            a.users[i].rights != b.users[i].rights)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const BuiltInSecrets secrets;
    std::array<uint8_t, users::kStoredTableSize> stored{};
    for (std::size_t i = 4; i < stored.size() && size > 0; ++i)
        stored[i] = data[(i - 4) % size];
    if (PackRecord(stored, secrets.usersRecordKey) != PackStatus::Ok)
        std::abort();

    const users::UserTable first =
        users::decodeUserTable(std::span<const uint8_t>(stored), secrets.usersRecordKey, "7260");
    // Once through the stored form a table is what the program keeps: a second pass changes nothing.
    const auto again = users::encodeUserTable(first, secrets.usersRecordKey);
    const users::UserTable second =
        users::decodeUserTable(std::span<const uint8_t>(again), secrets.usersRecordKey, "7260");
    const auto third = users::encodeUserTable(second, secrets.usersRecordKey);
    const users::UserTable last =
        users::decodeUserTable(std::span<const uint8_t>(third), secrets.usersRecordKey, "7260");
    if (!sameTable(second, last) || second.users[0].rights != users::right::kAll)
        std::abort();
    return 0;
}
