#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/recode.h"
#include "users/user_table.h"

namespace panlink {
class Workspace;
}

namespace panlink::users {

// Where the program keeps its users: the stored table, and the table as it was before a change of the
// program password whose re-code of the data files has not finished yet. Both are the packed form of the
// table, so the journal reveals no more than the table itself does.
class UserStore {
public:
    virtual ~UserStore() = default;
    virtual void saveTable(std::span<const uint8_t> stored) = 0;
    virtual std::optional<std::vector<uint8_t>> pendingRecode() = 0;
    virtual void setPendingRecode(std::span<const uint8_t> previousTable) = 0;
    virtual void clearPendingRecode() = 0;
};

// Saves the users after a password change of `user`. When user 1 changed, the program password changes and
// every data file is re-packed from the old password to the new one. The change survives being killed at
// any moment: the old table is kept as the journal before the new one is saved, each file is replaced whole
// (so it opens with the old or the new password), and the journal is dropped only when every file is done;
// `resumeInterruptedRecode` finishes the work at the next start.
RecodeResult commitPasswordChange(Workspace& ws, const UserTable& before, const UserTable& after, int user,
                                  UserStore& store);

// Finishes the re-code of a password change that was interrupted: files still packed with the password of
// the journal's table are re-packed with the current program password. Returns the re-code's counts, or
// nothing when no change was pending.
std::optional<RecodeResult> resumeInterruptedRecode(Workspace& ws, UserStore& store);

// Saves the table (the users editor closed).
void saveUsers(const Workspace& ws, const UserTable& table, UserStore& store);

}  // namespace panlink::users
