#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "users/user_table.h"

namespace panlink::users {

// The rules of the password dialog (`TFormHaslo`), apart from its window. One object lives as long as the
// program's users do, because the candidate of a new password is held between two showings of the dialog.
class PasswordDialogRules {
public:
    // The shortest entry compared with the users' passwords, and the shortest new password.
    static constexpr std::size_t kMinLoginChars = 3;
    static constexpr std::size_t kMinNewPasswordChars = 4;
    // Failed attempts after which the login dialog gives up.
    static constexpr int kMaxAttempts = 3;

    enum class LoginOutcome {
        LoggedIn,  // `user` is logged in
        Retry,     // the entry was wrong: beep, clear it and wait for the next
        GaveUp,    // the third wrong entry: the dialog closes with -1
    };
    struct LoginStep {
        LoginOutcome outcome = LoginOutcome::Retry;
        int user = -1;                 // 1..16 when logged in
        bool defaultPassword = false;  // user 1 came in on the initial password with an empty entry
    };

    PasswordDialogRules(const UserTable& table, std::string initialPassword)
        : table_(table), initialPassword_(std::move(initialPassword)) {}

    // A new showing of the login dialog: the failed attempts start again.
    void beginLogin() { failures_ = 0; }
    // "OK" in login mode.
    LoginStep login(std::string_view entry);

    // "OK" in prompt mode. Without a user number the entry becomes the candidate (when long enough) and the
    // result is -1; with one, an entry equal to the candidate becomes that user's password in `table` and
    // the result is -2, otherwise -1. Either way the candidate is then dropped.
    int prompt(std::string_view entry, std::optional<int> userNumber, UserTable& table);

private:
    const UserTable& table_;
    std::string initialPassword_;
    std::string candidate_;
    int failures_ = 0;
};

// Users 2 to 16 as the users editor shows them: a user without a name loses the password, a user without a
// password loses the name and the rights.
void tidyForEditor(UserTable& table);

// Whether a password may become a user's password: long enough, not too long and storable.
bool isAcceptableNewPassword(std::string_view password);

}  // namespace panlink::users
