/*
 * Saves the users' table and carries a change of user 1's password through to the data files, with
 * a journal kept in the store. The commit writes the old table as the journal, then the new table,
 * then re-codes the files, then drops the journal; the resume step re-codes from a leftover
 * journal's password to the current one.
 */
#include "users/password_change.h"

#include "core/workspace.h"

namespace panlink::users {

void saveUsers(const Workspace& ws, const UserTable& table, UserStore& store) {
    store.saveTable(encodeUserTable(table, ws.secrets.usersRecordKey));
}

RecodeResult commitPasswordChange(Workspace& ws, const UserTable& before, const UserTable& after, int user,
                                  UserStore& store) {
    // Only user 1's password is the program password, so other users need just the saved table.
    if (user != 1) {
        saveUsers(ws, after, store);
        return {};
    }
    const std::string oldPassword = programPasswordBytes(before);
    const std::string newPassword = programPasswordBytes(after);
    // The journal is written first, so a kill after this point still leaves the old password known
    // at the next start.
    store.setPendingRecode(encodeUserTable(before, ws.secrets.usersRecordKey));
    saveUsers(ws, after, store);
    ws.programPassword = newPassword;
    const RecodeResult result = recodeDataFiles(ws, oldPassword, newPassword);
    store.clearPendingRecode();
    return result;
}

std::optional<RecodeResult> resumeInterruptedRecode(Workspace& ws, UserStore& store) {
    const auto pending = store.pendingRecode();
    if (!pending)
        return std::nullopt;
    // A journal that does not unpack names no password; the defaults it would give must not be re-coded from.
    if (pending->size() != kStoredTableSize) {
        store.clearPendingRecode();
        return std::nullopt;
    }
    const UserTable previous = decodeUserTable(std::span<const uint8_t>(*pending), ws.secrets.usersRecordKey,
                                               ws.secrets.initialMainUserPassword);
    const std::string oldPassword = programPasswordBytes(previous);
    std::optional<RecodeResult> result;
    // When the new table was never saved, the loaded program password is still the old one and no
    // file is re-coded; empty counts are returned instead.
    if (oldPassword != ws.programPassword)
        result = recodeDataFiles(ws, oldPassword, ws.programPassword);
    store.clearPendingRecode();
    return result ? result : RecodeResult{};
}

}  // namespace panlink::users
