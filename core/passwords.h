#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/data_file_list.h"
#include "core/device_kind.h"

namespace panlink {

class Workspace;

// The two communication passwords every panel memory carries: the computer's, which the program presents
// when it calls, and the panel's, by which an incoming call finds its data file.
enum class PasswordRole { Computer, Panel };

// Where a communication password lives in the working image of the current kind: `has_komp`/`has_cent`
// (3 bytes) for Tarn and Mira, `HasKomp`/`HasCent` (8 bytes) for Vela, 8 bytes at 224 for the radio base.
struct PasswordField {
    uint16_t offset = 0;
    uint16_t size = 0;
};
std::optional<PasswordField> passwordField(const Workspace& workspace, PasswordRole role);

// The length of a password text of a kind: 6 for Tarn and Mira, 16 otherwise.
std::size_t passwordTextLength(DeviceKind kind);

// A password field of the working image as upper-case hexadecimal text, first byte first; empty when the
// kind has no such field or the field is absent.
std::string readPassword(const Workspace& workspace, PasswordRole role);
std::string ComputerPassword(const Workspace& workspace);
std::string PanelPassword(const Workspace& workspace);

// Stores a password text into its field: the text is padded with spaces to 16 characters and read in pairs,
// one pair per byte of the field; a pair keeps only its hexadecimal digits (none give 0). False when the
// kind has no such field.
bool writePassword(Workspace& workspace, PasswordRole role, std::string_view text);

// Tarn and Mira show each byte of a password low half first, so the two characters of every pair are
// exchanged; the exchange is its own inverse. Other kinds show the stored text.
std::string passwordDisplayForm(DeviceKind kind, std::string_view stored);
std::string passwordFromDisplayForm(DeviceKind kind, std::string_view shown);

// Whether a password may stay in a panel: not a factory default of its role and, for a computer password,
// not claimed by a data file other than the current one. The first six characters are examined.
bool passesFactoryDefaultTest(const Workspace& workspace, std::string_view password, PasswordRole role,
                              std::span<const DataFileListEntry> dataFileList);

// The test on the working image's passwords after a transfer: both, or the panel password alone.
enum class PasswordCheck { Both, PanelOnly };
bool imagePasswordsPass(const Workspace& workspace, PasswordCheck which,
                        std::span<const DataFileListEntry> dataFileList);

// A fresh password of `length` characters (at most 16) that passes the test as a computer and as a panel
// password.
std::string randomPassword(Workspace& workspace, std::size_t length,
                           std::span<const DataFileListEntry> dataFileList);

}  // namespace panlink
