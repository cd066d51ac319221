#pragma once

#include <cstdint>

// The rights of the program user who is logged in (`Workspace::userRights`). They live beside the Workspace
// because the engine's own operations check them too: every data file written passes the save right, so no
// command can write a file without it. The user table (users/) stores and edits them.
namespace panlink::users {

// `UserRights`: the bits that enable the commands.
namespace right {
inline constexpr uint16_t kCommunicationPasswords = 2;
inline constexpr uint16_t kRead = 4;
inline constexpr uint16_t kWrite = 8;
inline constexpr uint16_t kEvents = 16;
inline constexpr uint16_t kModem = 32;
inline constexpr uint16_t kSave = 64;
inline constexpr uint16_t kPrint = 128;
inline constexpr uint16_t kPorts = 32768;
inline constexpr uint16_t kAll = 0xFFFF;
}  // namespace right

}  // namespace panlink::users
