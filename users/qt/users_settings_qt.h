#pragma once

#include <QSettings>

#include "core/workspace.h"
#include "users/user_table.h"

namespace panlink {

// Loads the program users from the settings value "Data" and makes user 1's password the program password.
// The key text of the stored table and user 1's initial password are settings too (group "Passwords",
// "UsersRecordKey" and "InitialUserPassword"); their defaults are those of `BuiltInSecrets`. None of them is
// ever logged.
users::UserTable loadProgramUsers(QSettings& settings, Workspace& workspace);

}  // namespace panlink
