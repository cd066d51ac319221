#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace panlink {

class Workbench;

namespace users {
class PasswordDialogRules;
}

// `TFormHaslo`, "Hasło programu": in login mode it logs a user in; in prompt mode it takes a new password.
class TFormHaslo : public QDialog {
    Q_OBJECT
public:
    // Without a prompt the dialog logs in; with one it asks for a new password (for `userNumber` on the
    // confirming call).
    TFormHaslo(Workbench& services, users::PasswordDialogRules& rules, QWidget* parent = nullptr,
               const QString& prompt = {}, std::optional<int> userNumber = std::nullopt);

    // The user logged in (login mode), -2 for a confirmed new password (prompt mode), otherwise -1.
    int outcome() const { return outcome_; }
    QLineEdit* entry() const { return entry_; }
    QLabel* promptLabel() const { return prompt_; }
    // "OK", as the button does.
    void confirm();

private:
    void closeAfterGreeting(const QString& shown);

    Workbench& services_;
    users::PasswordDialogRules& rules_;
    bool promptMode_;
    std::optional<int> userNumber_;
    QLabel* prompt_;
    QLineEdit* entry_;
    int outcome_ = -1;
};

// The login dialog of the program's one set of password rules.
TFormHaslo* loginDialog(Workbench& services, QWidget* parent);
// The login at start, without blocking: `done` gets the user's number, or -1 when the dialog was cancelled
// or three entries failed.
void askPasswordThen(Workbench& services, QWidget* parent, std::function<void(int user)> done);

// "Zmiana hasła": the logged-in user gives the password, then the new one twice; user 1's change re-codes
// every data file. Ends with "Zmieniono hasła." and the user, or "Nie zmieniono hasła.".
bool changePassword(Workbench& services, QWidget* parent);

}  // namespace panlink
