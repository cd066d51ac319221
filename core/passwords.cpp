/*
 * Reads, writes, checks and generates the passwords held in the work image. passwordField finds
 * where a role's password lives for the current kind. readPassword turns those bytes into
 * upper-case hex text, and writePassword parses text back pair by pair. passesFactoryDefaultTest
 * rejects a candidate that matches a factory password or, for the computer role, another data
 * file's computer password. imagePasswordsPass and randomPassword both build on that test.
 */
#include "core/passwords.h"

#include <algorithm>

#include "core/ascii_case.h"
#include "core/hex.h"
#include "core/workspace.h"

namespace panlink {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Text is cut or space-padded to 16 characters, which is at most eight bytes.
constexpr std::size_t kPasswordTextLimit = 16;
// Both tests compare only the first six characters, which is a whole Tarn or Mira password text.
constexpr std::size_t kComparedCharacters = 6;
constexpr uint16_t kRadioBasePasswordOffset = 224;
constexpr uint16_t kLongPasswordBytes = 8;

// A pair of characters read the way the editors read hexadecimal entries: only the digits count.
uint8_t pairValue(std::string_view pair) {
    unsigned value = 0;
    for (char c : pair) {
        // Non-hex characters are skipped: "4 " gives 4 and "  " gives 0.
        const int digit = hexDigitValue(c);
        if (digit >= 0)
            value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<uint8_t>(value);
}

void appendHex(std::string& text, uint8_t byte) {
    text.push_back(kHexDigits[byte >> 4]);
    text.push_back(kHexDigits[byte & 0x0F]);
}

std::string swapPairs(std::string_view text) {
    std::string swapped(text);
    // Swaps each adjacent pair and leaves a trailing odd character alone: "123456" becomes
    // "214365".
    for (std::size_t i = 0; i + 1 < swapped.size(); i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    return swapped;
}

// Whether the computer password column of some data file other than the current one holds the candidate.
// The computer password is what lets the program into a panel, so one shared by two installations would
// open the other panel too; that is why the candidate is compared with the start of each entry's
// computer-password field, and not with the panel password, which only identifies the calling panel.
bool claimedByAnotherFile(const Workspace& workspace, std::string_view candidate,
                          std::span<const DataFileListEntry> dataFileList) {
    for (const DataFileListEntry& entry : dataFileList) {
        const std::string column = entry.computerPasswordText().substr(0, kComparedCharacters);
        // Entries named like the current file, ignoring case, are skipped, so the open file never
        // blocks its own password.
        if (equalsIgnoringCase(column, candidate) &&
            !equalsIgnoringCase(entry.fileName, workspace.currentFileName))
            return true;
    }
    return false;
}

}  // namespace

std::optional<PasswordField> passwordField(const Workspace& workspace, PasswordRole role) {
    const DeviceKind kind = workspace.deviceKind;
    PasswordField field;
    if (isTarn(kind) || isMira(kind)) {
        // The offsets come from the loaded definitions by name. Three bytes give the six hex
        // characters of a Tarn or Mira password.
        field.offset = workspace.definitions.offset(role == PasswordRole::Computer ? "has_komp" : "has_cent");
        field.size = 3;
    } else if (isVela(kind)) {
        field.offset = workspace.definitions.offset(role == PasswordRole::Computer ? "HasKomp" : "HasCent");
        field.size = kLongPasswordBytes;
    } else if (isRadioBase(kind)) {
        // The radio base carries one access identifier that serves as both passwords.
        field.offset = kRadioBasePasswordOffset;
        field.size = kLongPasswordBytes;
    } else {
        return std::nullopt;
    }
    // A field that does not fit in the image gives no field, so readPassword returns empty text
    // and writePassword returns false.
    if (!fitsInImage(field.offset, field.size))
        return std::nullopt;
    return field;
}

std::size_t passwordTextLength(DeviceKind kind) {
    // Every kind other than Tarn and Mira gets 16, including kinds without a password field.
    return isTarn(kind) || isMira(kind) ? 6 : 16;
}

std::string readPassword(const Workspace& workspace, PasswordRole role) {
    const auto field = passwordField(workspace, role);
    if (!field)
        return {};
    std::string text;
    // Each byte becomes two upper-case digits, first byte first: bytes 12 34 56 give "123456".
    for (uint8_t byte : workspace.workImage.span(field->offset, field->size))
        appendHex(text, byte);
    return text;
}

std::string ComputerPassword(const Workspace& workspace) {
    return readPassword(workspace, PasswordRole::Computer);
}

std::string PanelPassword(const Workspace& workspace) {
    return readPassword(workspace, PasswordRole::Panel);
}

bool writePassword(Workspace& workspace, PasswordRole role, std::string_view text) {
    const auto field = passwordField(workspace, role);
    if (!field)
        return false;
    std::string padded(text.substr(0, kPasswordTextLimit));
    padded.resize(kPasswordTextLimit, ' ');
    // At most eight bytes are written. Example: "1A2B" on a Tarn field is padded with twelve
    // spaces and gives three bytes, 0x1A, 0x2B and 0x00.
    const std::size_t bytes = std::min<std::size_t>(field->size, kPasswordTextLimit / 2);
    for (std::size_t i = 0; i < bytes; ++i) {
        workspace.workImage.at(field->offset + i) = pairValue(std::string_view(padded).substr(2 * i, 2));
    }
    return true;
}

std::string passwordDisplayForm(DeviceKind kind, std::string_view stored) {
    if (isTarn(kind) || isMira(kind))
        return swapPairs(stored);
    return std::string(stored);
}

std::string passwordFromDisplayForm(DeviceKind kind, std::string_view shown) {
    // Swapping pairs undoes itself, so the display conversion also converts back.
    return passwordDisplayForm(kind, shown);
}

bool passesFactoryDefaultTest(const Workspace& workspace, std::string_view password, PasswordRole role,
                              std::span<const DataFileListEntry> dataFileList) {
    const std::string_view candidate = password.substr(0, std::min(password.size(), kComparedCharacters));
    // The factory list is chosen by role, and any case-insensitive match rejects the candidate.
    const auto& factory = role == PasswordRole::Computer ? workspace.secrets.factoryComputerPasswords
                                                         : workspace.secrets.factoryPanelPasswords;
    for (const std::string& known : factory) {
        if (equalsIgnoringCase(candidate, known))
            return false;
    }
    // Only a computer password is checked against other data files.
    if (role == PasswordRole::Computer && claimedByAnotherFile(workspace, candidate, dataFileList))
        return false;
    return true;
}

bool imagePasswordsPass(const Workspace& workspace, PasswordCheck which,
                        std::span<const DataFileListEntry> dataFileList) {
    // The panel password is checked first, and PanelOnly stops after it.
    if (!passesFactoryDefaultTest(workspace, PanelPassword(workspace), PasswordRole::Panel, dataFileList)) {
        return false;
    }
    if (which == PasswordCheck::PanelOnly)
        return true;
    return passesFactoryDefaultTest(workspace, ComputerPassword(workspace), PasswordRole::Computer,
                                    dataFileList);
}

std::string randomPassword(Workspace& workspace, std::size_t length,
                           std::span<const DataFileListEntry> dataFileList) {
    for (;;) {
        std::string text;
        for (int i = 0; i < 8; ++i)
            appendHex(text, static_cast<uint8_t>(workspace.random().next() % 255));
        // The text is cut to the requested length, at most 16 characters. The loop repeats without
        // limit until a candidate passes both role tests.
        text.resize(std::min(length, text.size()));
        if (passesFactoryDefaultTest(workspace, text, PasswordRole::Computer, dataFileList) &&
            passesFactoryDefaultTest(workspace, text, PasswordRole::Panel, dataFileList)) {
            return text;
        }
    }
}

}  // namespace panlink
