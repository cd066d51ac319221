#pragma once

#include <QSettings>

#include "core/workspace.h"
#include "users/password_change.h"
#include "users/user_table.h"

namespace panlink {

// Loads the program users from the settings value "Data" and makes user 1's password the program password.
// The key text of the stored table and user 1's initial password are settings too (group "Passwords",
// "UsersRecordKey" and "InitialUserPassword"); their defaults are those of `BuiltInSecrets`. None of them is
// ever logged.
users::UserTable loadProgramUsers(QSettings& settings, Workspace& workspace);

// The users' store in the settings: the table in "Data", the journal of an unfinished password change in
// "DataBeforeChange". Both are written to the disk at once, because the re-code relies on their order.
class SettingsUserStore : public users::UserStore {
public:
    explicit SettingsUserStore(QSettings& settings) : settings_(settings) {}
    void saveTable(std::span<const uint8_t> stored) override;
    std::optional<std::vector<uint8_t>> pendingRecode() override;
    void setPendingRecode(std::span<const uint8_t> previousTable) override;
    void clearPendingRecode() override;

private:
    QSettings& settings_;
};

}  // namespace panlink
