/*
 * Runs the program-password dialog in two modes over one shared PasswordDialogRules per Workbench.
 * In login mode, OK asks the rules for a login step and then greets, beeps for a retry, or gives
 * up. In prompt mode, OK hands the entry to the rules, which keep it as the candidate or compare
 * it with the candidate. changePassword chains a login, a first prompt that keeps the candidate
 * and a second prompt that writes the password. It then commits through the settings store and
 * rebuilds the data file list; any failed step restores the table.
 */
#include "users/ui/password_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data_file_list.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "shell/workbench/workbench.h"
#include "users/login.h"
#include "users/password_change.h"
#include "users/qt/users_settings_qt.h"
#include "users/ui/storable_text_validator.h"

namespace panlink {

namespace {

// The greeting stays this long before the dialog closes.
constexpr int kGreetingMs = 800;

// One set of rules for the whole run: the candidate of a new password lives between two showings.
users::PasswordDialogRules& rulesOf(Workbench& services) {
    // Created on first use for each Workbench and kept for the run, so the candidate from the
    // first prompt is still there for the second.
    static std::map<Workbench*, std::unique_ptr<users::PasswordDialogRules>> rules;
    auto& entry = rules[&services];
    if (!entry) {
        entry = std::make_unique<users::PasswordDialogRules>(services.users(),
                                                             services.ws().secrets.initialMainUserPassword);
    }
    return *entry;
}

}  // namespace

TFormHaslo::TFormHaslo(Workbench& services, users::PasswordDialogRules& rules, QWidget* parent,
                       const QString& prompt, std::optional<int> userNumber)
    : QDialog(parent),
      services_(services),
      rules_(rules),
      promptMode_(!prompt.isEmpty()),
      userNumber_(userNumber),
      prompt_(new QLabel(promptMode_ ? prompt : tr("Wpisz hasło:"), this)),
      entry_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TFormHaslo"));
    setWindowTitle(tr("Hasło programu"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    entry_->setEchoMode(QLineEdit::Password);
    // Caps the entry at the length a stored password can hold.
    entry_->setMaxLength(static_cast<int>(users::kPasswordChars));
    entry_->setMinimumWidth(260);
    // Only characters the stored table can hold: another would silently become a different password.
    entry_->setValidator(new StorableTextValidator(entry_));
    layout->addWidget(entry_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Anuluj"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormHaslo::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Only a login showing resets the failure count; prompts leave it as it is.
    if (!promptMode_)
        rules_.beginLogin();
}

void TFormHaslo::closeAfterGreeting(const QString& shown) {
    entry_->setEchoMode(QLineEdit::Normal);
    entry_->setText(shown);
    entry_->setStyleSheet(QStringLiteral("color: blue"));
    entry_->setReadOnly(true);
    // The entry is now read-only and shows the greeting, and confirm checks read-only so that a
    // second OK is ignored during the 800 ms before accept.
    QTimer::singleShot(kGreetingMs, this, &QDialog::accept);
}

void TFormHaslo::confirm() {
    if (entry_->isReadOnly())
        return;  // already greeting
    const std::string entry = entry_->text().toStdString();
    if (promptMode_) {
        // Prompt mode accepts whatever the result is; -1 or -2 in outcome_ tells the caller
        // whether the password was taken.
        outcome_ = rules_.prompt(entry, userNumber_, services_.users());
        accept();
        return;
    }
    const auto step = rules_.login(entry);
    switch (step.outcome) {
        case users::PasswordDialogRules::LoginOutcome::LoggedIn:
            outcome_ = step.user;
            if (step.defaultPassword) {
                closeAfterGreeting(tr("Hasło domyślne"));
            } else {
                prompt_->setText(tr("Witam użytkownika:"));
                closeAfterGreeting(QString::fromStdString(
                    services_.users().users[static_cast<std::size_t>(step.user - 1)].name));
            }
            return;
        case users::PasswordDialogRules::LoginOutcome::Retry:
            QApplication::beep();
            entry_->clear();
            return;
        case users::PasswordDialogRules::LoginOutcome::GaveUp:
            QApplication::beep();
            outcome_ = -1;
            reject();
            return;
    }
}

TFormHaslo* loginDialog(Workbench& services, QWidget* parent) {
    return new TFormHaslo(services, rulesOf(services), parent);
}

void askPasswordThen(Workbench& services, QWidget* parent, std::function<void(int user)> done) {
    TFormHaslo* dialog = loginDialog(services, parent);
    // Shown without blocking and deleted on close; done receives the outcome once the dialog
    // finishes, whether it was accepted or not.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, done = std::move(done)](int) { done(dialog->outcome()); });
    dialog->open();
}

bool changePassword(Workbench& services, QWidget* parent) {
    Workspace& ws = services.ws();
    users::PasswordDialogRules& rules = rulesOf(services);
    const users::UserTable before = services.users();
    // Undoes any change the second prompt made to the table, so a failure leaves the users as they
    // were.
    const auto fail = [&] {
        services.users() = before;
        services.playSound(Sound::Ding);
        services.message(MessageKind::Error, QObject::tr("Nie zmieniono hasła."));
        return false;
    };
    {
        TFormHaslo login(services, rules, parent);
        login.exec();
        // The login must yield the current user, who must be numbered 1 or more.
        if (login.outcome() != ws.currentUser || ws.currentUser < 1)
            return fail();
    }
    {
        TFormHaslo first(services, rules, parent, QObject::tr("Nowe Hasło:"));
        first.exec();
        // The first prompt only keeps the candidate and returns -1, so acceptance is the only
        // check here.
        if (first.result() != QDialog::Accepted)
            return fail();
    }
    TFormHaslo second(services, rules, parent, QObject::tr("Jeszcze raz:"), ws.currentUser);
    second.exec();
    // -2 means the second entry equalled the candidate and is already in services.users().
    if (second.outcome() != -2)
        return fail();

    const int user = ws.currentUser;
    SettingsUserStore store(services.settings());
    QProgressDialog progress(QObject::tr("Przepisywanie plików danych..."), QString(), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    // Only a change of user 1's password re-codes the data files, so only then is the busy
    // indicator shown (range 0 to 0).
    if (user == 1)
        progress.show();
    users::commitPasswordChange(ws, before, services.users(), user, store);
    progress.close();
    // Rebuilt after the commit, which may have rewritten every data file.
    rebuildDataFileList(ws);
    services.message(
        MessageKind::Information,
        QObject::tr("Zmieniono hasło.") + QLatin1Char('\n') + QObject::tr("Użytkownik: ") +
            QString::fromStdString(services.users().users[static_cast<std::size_t>(user - 1)].name));
    return true;
}

}  // namespace panlink
