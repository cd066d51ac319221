/*
 * Checks a login entry against the user table, runs the two-step new-password prompt, and tidies
 * user slots for the editor. The prompt keeps its first entry in candidate_ until a second call
 * with a user number confirms it.
 */
#include "users/login.h"

namespace panlink::users {

PasswordDialogRules::LoginStep PasswordDialogRules::login(std::string_view entry) {
    LoginStep step;
    // An empty entry logs in as user 1 only while the program password still equals the initial
    // one.
    if (entry.empty() && table_.programPassword() == initialPassword_) {
        candidate_.clear();
        return {LoginOutcome::LoggedIn, 1, true};
    }
    // Shorter entries never match. Empty stored passwords are skipped, and the first matching slot
    // wins, returned as a 1-based number.
    if (characterCount(entry) >= kMinLoginChars) {
        for (std::size_t i = 0; i < kUserCount; ++i) {
            if (!table_.users[i].password.empty() && table_.users[i].password == entry) {
                candidate_.clear();
                return {LoginOutcome::LoggedIn, static_cast<int>(i) + 1, false};
            }
        }
    }
    // Failures add up across calls and are not reset here.
    ++failures_;
    step.outcome = failures_ >= kMaxAttempts ? LoginOutcome::GaveUp : LoginOutcome::Retry;
    return step;
}

int PasswordDialogRules::prompt(std::string_view entry, std::optional<int> userNumber, UserTable& table) {
    if (!userNumber) {
        candidate_ = isAcceptableNewPassword(entry) ? std::string(entry) : std::string();
        return -1;
    }
    // Taking the candidate consumes it, so a mismatch needs both entries again. The clear is
    // needed because a moved-from string has no guaranteed contents.
    const std::string candidate = std::move(candidate_);
    candidate_.clear();
    if (candidate.empty() || entry != candidate || *userNumber < 1 ||
        *userNumber > static_cast<int>(kUserCount)) {
        return -1;
    }
    // The user number is 1-based: user 3 writes users[2].
    table.users[static_cast<std::size_t>(*userNumber - 1)].password = candidate;
    return -2;
}

void tidyForEditor(UserTable& table) {
    // Slot 0 is never tidied.
    for (std::size_t i = 1; i < kUserCount; ++i) {
        ProgramUser& user = table.users[i];
        // A slot with no name loses its password, so the next check also clears its rights.
        if (user.name.empty())
            user.password.clear();
        if (user.password.empty()) {
            user.name.clear();
            user.rights = 0;
        }
    }
}

bool isAcceptableNewPassword(std::string_view password) {
    const std::size_t chars = characterCount(password);
    return chars >= PasswordDialogRules::kMinNewPasswordChars && chars <= kPasswordChars &&
           isStorableText(password);
}

}  // namespace panlink::users
