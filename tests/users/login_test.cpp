/*
 * Tests PasswordDialogRules and tidyForEditor against small user tables built by tableWith. A
 * login attempt needs beginLogin first, and that call also starts the count of failed tries again.
 * prompt works in two steps: a call without a user number holds the entry as a candidate, and a
 * call with a user number stores it for that user only when the entry matches. Users are numbered
 * from 1, and in the results -1 means no user.
 */
#include "users/login.h"

#include <gtest/gtest.h>

namespace panlink::users {
namespace {

using Outcome = PasswordDialogRules::LoginOutcome;

// Builds a table where user N sits at index N-1 and gets the name "U" followed by N; every other
// slot stays default-built. User 1 first gets the same password the tests pass to
// PasswordDialogRules, and listing user 1 replaces it. Each listed number must be from 1 to the
// table size.
UserTable tableWith(std::initializer_list<std::pair<int, std::string>> passwords) {
    UserTable table;
    table.users[0].password = "7260";
    for (const auto& [user, password] : passwords) {
        table.users[static_cast<std::size_t>(user - 1)].password = password;
        table.users[static_cast<std::size_t>(user - 1)].name = "U" + std::to_string(user);
    }
    return table;
}

// Example from these cases: users 4 and 2 share a password, and although 4 is listed first, the
// login reports user 2. A two-character password is refused even when it matches, while a
// three-character one logs in.
TEST(Login, entriesAndWhoLogsIn) {
    struct Case {
        const char* what;
        UserTable table;
        std::string entry;
        Outcome outcome;
        int user;
    };
    const Case cases[] = {
        {"empty entry on the initial password", tableWith({}), "", Outcome::LoggedIn, 1},
        {"empty entry once user 1 changed it", tableWith({{1, "szef1"}}), "", Outcome::Retry, -1},
        {"two characters never log in", tableWith({{3, "ab"}}), "ab", Outcome::Retry, -1},
        {"the lower-numbered user wins", tableWith({{4, "wspólne"}, {2, "wspólne"}}), "wspólne",
         Outcome::LoggedIn, 2},
        {"three characters do", tableWith({{5, "abc"}}), "abc", Outcome::LoggedIn, 5},
        {"Polish letters compare as characters", tableWith({{2, "żółw"}}), "żółw", Outcome::LoggedIn, 2},
        {"a wrong password", tableWith({{2, "serwis"}}), "serwiss", Outcome::Retry, -1},
    };
    for (const Case& c : cases) {
        // A fresh rules object for each case, so failed tries from one case cannot count in the
        // next.
        PasswordDialogRules rules(c.table, "7260");
        rules.beginLogin();
        const auto step = rules.login(c.entry);
        EXPECT_EQ(step.outcome, c.outcome) << c.what;
        EXPECT_EQ(step.user, c.user) << c.what;
    }
}

// The first two failures give Retry and the third gives GaveUp. Calling beginLogin again starts a
// new count, and the right password then logs in.
TEST(Login, theThirdFailureGivesUpAndANewShowingStartsAgain) {
    const UserTable table = tableWith({{1, "szef1"}});
    PasswordDialogRules rules(table, "7260");
    rules.beginLogin();
    EXPECT_EQ(rules.login("x").outcome, Outcome::Retry);
    EXPECT_EQ(rules.login("zly1").outcome, Outcome::Retry);
    EXPECT_EQ(rules.login("szef").outcome, Outcome::GaveUp);
    rules.beginLogin();
    EXPECT_EQ(rules.login("szef1").outcome, Outcome::LoggedIn);
}

// The first call holds a candidate and returns -1. The second call, with user number 2, compares
// its entry with that candidate and returns -2 only when it stores the password into users[1].
TEST(Login, promptModeTakesANewPasswordOnlyWhenConfirmed) {
    UserTable table = tableWith({{2, "stare"}});
    PasswordDialogRules rules(table, "7260");
    // Too short: no candidate, so the confirmation fails too.
    EXPECT_EQ(rules.prompt("abc", std::nullopt, table), -1);
    EXPECT_EQ(rules.prompt("abc", 2, table), -1);
    // A refused confirmation leaves the stored password untouched.
    EXPECT_EQ(table.users[1].password, "stare");
    // A different confirmation.
    EXPECT_EQ(rules.prompt("nowe1", std::nullopt, table), -1);
    EXPECT_EQ(rules.prompt("nowe2", 2, table), -1);
    EXPECT_EQ(table.users[1].password, "stare");
    // The candidate is used once.
    EXPECT_EQ(rules.prompt("nowe1", std::nullopt, table), -1);
    EXPECT_EQ(rules.prompt("nowe1", 2, table), -2);
    EXPECT_EQ(table.users[1].password, "nowe1");
    // The candidate is gone after a successful store, so the same confirmation repeated fails.
    EXPECT_EQ(rules.prompt("nowe1", 2, table), -1);
    // A login in between drops the candidate.
    EXPECT_EQ(rules.prompt("inne1", std::nullopt, table), -1);
    rules.beginLogin();
    EXPECT_EQ(rules.login("nowe1").outcome, Outcome::LoggedIn);
    // A login between the two steps drops the candidate, so the confirmation fails although it
    // matches.
    EXPECT_EQ(rules.prompt("inne1", 2, table), -1);
}

// An entry with a password but no name, or a name but no password, is emptied and loses its
// rights. An entry with both is kept as it is.
TEST(Login, theEditorDropsHalfUsers) {
    UserTable table;
    table.users[1] = {"tajne", "", right::kRead};
    table.users[2] = {"", "Jan", right::kRead};
    table.users[3] = {"hasło", "Ewa", right::kSave};
    tidyForEditor(table);
    EXPECT_EQ(table.users[1].password, "");
    EXPECT_EQ(table.users[1].rights, 0);
    EXPECT_EQ(table.users[2].name, "");
    EXPECT_EQ(table.users[2].rights, 0);
    EXPECT_EQ(table.users[3].name, "Ewa");
    EXPECT_EQ(table.users[3].rights, right::kSave);
}

}  // namespace
}  // namespace panlink::users
