// "DID" kept in the secret store and the new-password dialog the main window opens after a transfer.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMap>
#include <QToolButton>

#include "core/passwords.h"
#include "tests/qt/shell/shell_fixture.h"
#include "users/qt/proposed_password.h"
#include "users/ui/new_password_dialog.h"

namespace panlink {
namespace {

using testing::ShellFixture;

// A keyring in memory; `available` false behaves as a machine without one.
class MemorySecretStore : public SecretStore {
public:
    // The flag gates both calls: when false, read reports nothing even for a stored key, and write
    // drops the value and reports failure. Each callback runs before the call returns, so a test
    // can check its result on the next line without running an event loop.
    explicit MemorySecretStore(bool available = true) : available_(available) {}
    void read(const QString& key, std::function<void(std::optional<QString>)> done) override {
        done(available_ && values.contains(key) ? std::optional<QString>(values[key]) : std::nullopt);
    }
    void write(const QString& key, const QString& value, std::function<void(bool)> done) override {
        if (available_)
            values[key] = value;
        done(available_);
    }
    // Public so that tests can seed a last proposal and then check what was written.
    QMap<QString, QString> values;

private:
    bool available_;
};

TEST(ProposedComputerPassword, aPlainValueIsReadThenMovedOutOfTheSettings) {
    // Both passes start from a fresh settings file holding the plain value. Only the store's
    // availability differs between them.
    for (const bool keyring : {true, false}) {
        SCOPED_TRACE(keyring ? "with a keyring" : "without a keyring");
        QTemporaryDir dir;
        QSettings settings(dir.filePath("panlink.ini"), QSettings::IniFormat);
        settings.setValue("DID", "ABCDEF0123456789");
        MemorySecretStore store(keyring);
        QStringList trace;
        ProposedComputerPassword did(settings, store, [&](const QString& line) { trace << line; });
        QString loaded;
        did.load([&](const QString& value) { loaded = value; });
        EXPECT_EQ(loaded, "ABCDEF0123456789");
        EXPECT_FALSE(settings.contains("DID")) << "never left in the clear";
        // Without a keyring the write is dropped, so value() of the missing key gives an empty
        // string.
        EXPECT_EQ(store.values.value("DID"), keyring ? "ABCDEF0123456789" : "");
        // By these expectations a trace line is written only when the store cannot keep the value.
        EXPECT_EQ(trace.isEmpty(), keyring);

        // A new proposal goes to the store only; without a keyring it lasts until the program ends.
        did.store("0011223344556677");
        did.load([&](const QString& value) { loaded = value; });
        EXPECT_EQ(loaded, "0011223344556677");
        EXPECT_FALSE(settings.contains("DID"));
        // A second object over the same settings and store, without a trace callback. Without a
        // keyring the proposal lived only in the first object, so this one loads an empty value.
        ProposedComputerPassword nextRun(settings, store);
        nextRun.load([&](const QString& value) { loaded = value; });
        EXPECT_EQ(loaded, keyring ? "0011223344556677" : "");
    }
}

TEST(NewPasswordDialog, opensAfterARequestProposesAndStores) {
    ShellFixture shell;
    auto store = std::make_unique<MemorySecretStore>();
    MemorySecretStore& keyring = *store;
    // Ownership passes to the services. The reference stays usable only while shell.services
    // lives.
    shell.services->setSecretStore(std::move(store));
    Workspace& ws = shell.ws();
    ASSERT_TRUE(isTarn(ws.deviceKind));
    // Factory-made passwords in the image, and a last proposal in the keyring.
    writePassword(ws, PasswordRole::Panel, "4E2D19");
    writePassword(ws, PasswordRole::Computer, "B3E96D");
    // A sixteen-character proposal, of which the computer field shows the first six (A1B2C3).
    keyring.values["DID"] = "A1B2C3D4E5F60718";

    // The dialog appears later from the event loop, so the test polls for a visible instance.
    ws.ui().requestNewPasswordDialog();
    TFormNewPswd* dialog = nullptr;
    ASSERT_TRUE(ShellFixture::waitUntil([&] {
        dialog = shell.window->findChild<TFormNewPswd*>();
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->windowTitle(), "UWAGA!");
    EXPECT_EQ(dialog->computerField()->text(), "A1B2C3") << "the last proposal, cut to the field";
    EXPECT_EQ(dialog->panelField()->text().size(), 6);
    EXPECT_EQ(dialog->computerField()->echoMode(), QLineEdit::Password);
    // Emitting the button's signals directly shows the text only between press and release.
    dialog->revealButton()->pressed();
    EXPECT_EQ(dialog->computerField()->echoMode(), QLineEdit::Normal);
    dialog->revealButton()->released();
    EXPECT_EQ(dialog->computerField()->echoMode(), QLineEdit::Password);

    dialog->panelField()->setText("214365");
    // The result tells, for each of the two passwords, whether it was written.
    const NewPasswordsStored stored = dialog->save();
    EXPECT_TRUE(stored.panel && stored.computer);
    // The stored values are the typed fields with each character pair swapped: 214365 becomes
    // 123456 and A1B2C3 becomes 1A2B3C.
    EXPECT_EQ(PanelPassword(ws), "123456") << "stored from the shown form";
    EXPECT_EQ(ComputerPassword(ws), "1A2B3C");
    dialog->reject();

    // After a session transfer the computer password stays and cannot be edited.
    ws.ui().requestNewPanelPasswordDialog();
    ASSERT_TRUE(ShellFixture::waitUntil([&] {
        dialog = nullptr;
        // The rejected first dialog may still be a child of the window, so only a visible instance
        // is taken.
        for (TFormNewPswd* open : shell.window->findChildren<TFormNewPswd*>()) {
            if (open->isVisible())
                dialog = open;
        }
        return dialog && !dialog->computerField()->isEnabled();
    }));
    // The computer field still holds the keyring's proposal, now locked.
    EXPECT_EQ(dialog->computerField()->text(), "A1B2C3");
    dialog->reject();
}

}  // namespace
}  // namespace panlink
