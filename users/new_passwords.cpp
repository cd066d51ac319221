/*
 * Builds the new-password dialog's proposal and stores what the installer accepts.
 * proposeNewPasswords draws a fresh panel password. It takes the computer password from the image,
 * from the last proposal or from a fresh draw, and tests each candidate in stored form with
 * passesFactoryDefaultTest. storeNewPasswords takes the shown texts back, converts them from
 * display form and writes them into the working image. Both take the field length from the
 * workspace's device kind, and the two local helpers check and normalise the hexadecimal text in
 * between.
 */
#include "users/new_passwords.h"

#include <algorithm>
#include <cctype>

#include "core/passwords.h"
#include "core/workspace.h"

namespace panlink {

namespace {

// True only for exactly `length` hexadecimal digits of either case, so shorter text, such as a
// half-filled field, is refused.
bool isFullHex(std::string_view text, std::size_t length) {
    if (text.size() != length)
        return false;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

NewPasswordProposal proposeNewPasswords(Workspace& ws, std::string_view lastProposed, bool computerFixed) {
    NewPasswordProposal proposal;
    const DeviceKind kind = ws.deviceKind;
    proposal.length = passwordTextLength(kind);
    proposal.computerFixed = computerFixed;
    // Proposals are drawn and tested in the stored form, then shown as the installer reads them.
    proposal.panel = passwordDisplayForm(kind, randomPassword(ws, proposal.length, ws.dataFileList));

    const std::string present = readPassword(ws, PasswordRole::Computer).substr(0, proposal.length);
    // Cut before the hex test so that a longer remembered proposal still fits the field. For
    // example, 20 characters with a 16-character field keep the first 16, uppercased.
    const std::string last = upper(lastProposed.substr(0, std::min(lastProposed.size(), proposal.length)));
    if (computerFixed || passesFactoryDefaultTest(ws, present, PasswordRole::Computer, ws.dataFileList)) {
        proposal.computer = passwordDisplayForm(kind, present);
    } else if (isFullHex(last, proposal.length) &&
               passesFactoryDefaultTest(ws, passwordFromDisplayForm(kind, last), PasswordRole::Computer,
                                        ws.dataFileList)) {
        proposal.computer = last;
    } else {
        proposal.computer = passwordDisplayForm(kind, randomPassword(ws, proposal.length, ws.dataFileList));
    }
    return proposal;
}

NewPasswordsStored storeNewPasswords(Workspace& ws, std::string_view panelShown,
                                     std::string_view computerShown, bool computerFixed) {
    NewPasswordsStored stored;
    const DeviceKind kind = ws.deviceKind;
    const std::size_t length = passwordTextLength(kind);
    if (isFullHex(panelShown, length))
        stored.panel =
            writePassword(ws, PasswordRole::Panel, passwordFromDisplayForm(kind, upper(panelShown)));
    if (!computerFixed && isFullHex(computerShown, length)) {
        stored.computer =
            writePassword(ws, PasswordRole::Computer, passwordFromDisplayForm(kind, upper(computerShown)));
        // Only a 16-character field feeds the next proposal; with any other length nextProposal
        // stays empty.
        if (stored.computer && length == 16)
            stored.nextProposal = upper(computerShown);
    }
    return stored;
}

}  // namespace panlink
