/*
 * Converts a UserTable to and from its 720-byte stored record and supplies the UTF-8 helpers its
 * texts need. Users are laid out from byte 4, 44 bytes each: a 17-byte password field, a 25-byte
 * name field at offset 17 and the rights as two little-endian bytes at offset 42. The entries end
 * at 4 + 16 × 44 = 708, and savedAt fills bytes 712 to 720. Texts are held in UTF-8 and stored in
 * Windows-1250, cut to their character limit before conversion, and the whole record is packed and
 * unpacked under a key.
 */
#include "users/user_table.h"

#include <algorithm>
#include <cstring>

#include "core/data_file_record.h"
#include "core/record_pack.h"
#include "core/code_pages.h"

namespace panlink::users {

namespace {

constexpr std::size_t kEntries = 4;
constexpr std::size_t kPasswordField = 17;
constexpr std::size_t kNameOffset = 17;
constexpr std::size_t kNameField = 25;
constexpr std::size_t kRightsOffset = 42;
constexpr std::size_t kSavedAt = 712;

// User 1 starts with every right; the other users stay empty with none.
UserTable defaultTable() {
    UserTable table;
    table.users[0].rights = right::kAll;
    return table;
}

// The stored bytes of a text: cut to the field's characters first, so a Polish letter is never split.
std::string storedText(std::string_view text, std::size_t maxChars) {
    return utf8ToWindows1250(firstCharacters(text, maxChars));
}

}  // namespace

std::string programPasswordBytes(const UserTable& table) {
    return storedText(table.programPassword(), kPasswordChars);
}

std::string passwordBytes(std::string_view password) {
    return storedText(password, kPasswordChars);
}

bool isStorableText(std::string_view text) {
    for (const char32_t c : decodeUtf8(text)) {
        // A character fails when decoding gave U+FFFD or when it maps to '?' without being '?'
        // itself, so a typed '?' still passes.
        if (c == U'\uFFFD' || (unicodeToWindows1250(c) == '?' && c != U'?'))
            return false;
    }
    return true;
}

std::size_t characterCount(std::string_view text) {
    return decodeUtf8(text).size();
}

std::string firstCharacters(std::string_view text, std::size_t maxChars) {
    std::u32string chars = decodeUtf8(text);
    if (chars.size() > maxChars)
        chars.resize(maxChars);
    return encodeUtf8(chars);
}

UserTable decodeUserTable(std::optional<std::span<const uint8_t>> stored, std::string_view key,
                          std::string_view initialPassword) {
    UserTable table = defaultTable();
    // A value of any other size, like a missing one, leaves the defaults.
    if (stored && stored->size() == kStoredTableSize) {
        std::array<uint8_t, kStoredTableSize> bytes;
        std::copy(stored->begin(), stored->end(), bytes.begin());
        // If UnpackRecord fails, the defaults are kept.
        if (UnpackRecord(bytes, key)) {
            const std::span<const uint8_t> all(bytes);
            for (std::size_t i = 0; i < kUserCount; ++i) {
                const std::size_t entry = kEntries + i * kUserEntrySize;
                ProgramUser& user = table.users[i];
                user.password = windows1250ToUtf8(readShortString(all, entry, kPasswordField));
                user.name = windows1250ToUtf8(readShortString(all, entry + kNameOffset, kNameField));
                user.rights = static_cast<uint16_t>(bytes[entry + kRightsOffset] |
                                                    bytes[entry + kRightsOffset + 1] << 8);
            }
            // savedAt is copied as the raw bytes of the double, in the machine's own layout, here
            // and when encoding.
            std::memcpy(&table.savedAt, bytes.data() + kSavedAt, sizeof table.savedAt);
        }
    }
    // Applied whether or not the record decoded, so user 1 always ends with a name, all rights,
    // and the initial password when none was stored.
    ProgramUser& main = table.users[0];
    if (main.password.empty())
        main.password = std::string(initialPassword);
    if (main.name.empty())
        main.name = std::string(kMainUserDefaultName);
    main.rights = right::kAll;
    return table;
}

std::array<uint8_t, kStoredTableSize> encodeUserTable(const UserTable& table, std::string_view key) {
    // Zero-filled, so bytes not written below stay zero before PackRecord runs.
    std::array<uint8_t, kStoredTableSize> bytes{};
    for (std::size_t i = 0; i < kUserCount; ++i) {
        const std::size_t entry = kEntries + i * kUserEntrySize;
        const ProgramUser& user = table.users[i];
        writeShortString(bytes, entry, kPasswordField, storedText(user.password, kPasswordChars));
        writeShortString(bytes, entry + kNameOffset, kNameField, storedText(user.name, kNameChars));
        bytes[entry + kRightsOffset] = static_cast<uint8_t>(user.rights & 0xFF);
        bytes[entry + kRightsOffset + 1] = static_cast<uint8_t>(user.rights >> 8);
    }
    std::memcpy(bytes.data() + kSavedAt, &table.savedAt, sizeof table.savedAt);
    PackRecord(bytes, key);
    return bytes;
}

}  // namespace panlink::users
