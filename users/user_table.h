#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/user_rights.h"

namespace panlink::users {

inline constexpr std::size_t kUserCount = 16;
inline constexpr std::size_t kUserEntrySize = 44;
inline constexpr std::size_t kStoredTableSize = 720;  // the settings value "Data"

inline constexpr std::size_t kPasswordChars = 16;
inline constexpr std::size_t kNameChars = 24;
// The users editor limits names further than the stored field does.
inline constexpr std::size_t kEditorNameChars = 16;

// `ProgramUser`: texts are held as UTF-8 and stored in Windows-1250, one byte a character.
struct ProgramUser {
    std::string password;  // up to 16 characters
    std::string name;      // up to 24 characters
    uint16_t rights = 0;
};

struct UserTable {
    std::array<ProgramUser, kUserCount> users;  // users 1..16 at indexes 0..15
    double savedAt = 0;                         // day count from 1899-12-30

    const ProgramUser& mainUser() const { return users[0]; }
    // The program password: the password of user 1, with which data files are packed.
    const std::string& programPassword() const { return users[0].password; }
};

// The program password as data files are packed with it: user 1's password in the stored code page.
std::string programPasswordBytes(const UserTable& table);
// A password typed as UTF-8 in the bytes data files are packed with (its first 16 characters in the stored
// code page).
std::string passwordBytes(std::string_view password);

// Whether every character of a UTF-8 text has a byte in the stored code page (a password that did not would
// be stored as another one).
bool isStorableText(std::string_view text);
// The first `maxChars` characters of a UTF-8 text, never cutting a character in two.
std::string firstCharacters(std::string_view text, std::size_t maxChars);
// The number of characters of a UTF-8 text.
std::size_t characterCount(std::string_view text);

// The name user 1 gets when none is stored.
inline constexpr std::string_view kMainUserDefaultName = "Użytkownik Główny";

// Decodes the stored table, packed under `key`. A missing value, one of the wrong size or one that does not
// unpack gives the defaults. Either way user 1 ends with all rights, `initialPassword` when its password is
// empty and the default name when its name is empty.
UserTable decodeUserTable(std::optional<std::span<const uint8_t>> stored, std::string_view key,
                          std::string_view initialPassword);

// The stored form of a table, packed under `key`.
std::array<uint8_t, kStoredTableSize> encodeUserTable(const UserTable& table, std::string_view key);

}  // namespace panlink::users
