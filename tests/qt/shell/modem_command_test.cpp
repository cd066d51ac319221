// The main window's "Modem" command: the modem window opens on the modem port, initialises the modem and
// holds a session with a panel served by panlink-sim --modem on a pseudo-terminal; the number is asked for
// when the data has none, and the menu item stays checked while the modem port is open.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/passwords.h"
#include "modem/ui/modem_window.h"
#include "sim/process/sim_process.h"
#include "tests/qt/shell/shell_fixture.h"

namespace panlink {
namespace {

using testing::ShellFixture;

TEST(ModemCommand, opensTheModemWindowAndASessionWithTheSimulatedPanel) {
    sim::SimProcess modem(PANLINK_SIM_PROGRAM, {"--modem", "--panel", "tarn4@5550100"});
    ASSERT_FALSE(modem.waitForPty().empty());
    ShellFixture shell(1, ShellFixture::mapPort("Com4", modem.ptyPath()));
    Workspace& ws = shell.ws();
    shell.useSimulatedModem("Com4");
    // The open data is the panel's own: its passwords and number.
    ASSERT_TRUE(isTarn(ws.deviceKind));
    writePassword(ws, PasswordRole::Panel, "123456");
    writePassword(ws, PasswordRole::Computer, "654321");
    // No number in the data: "&Połącz" asks for it, and only its digits are dialled.
    ws.dialNumber.clear();
    QStringList prompts;
    shell.services->setTextHook([&](const QString& title, const QString& prompt) -> std::optional<QString> {
        prompts << title + "|" + prompt;
        return QString("555-0100");
    });

    ASSERT_TRUE(shell.enabled("modem"));
    ASSERT_TRUE(shell.window->trigger("modem"));
    auto* window = shell.window->findChild<TFormModProc*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return window->callButton()->isVisible(); }))
        << window->memo()->toPlainText().toStdString();
    EXPECT_EQ(window->windowTitle(), "Modem gotowy");
    shell.window->idlePass();
    EXPECT_TRUE(shell.window->commandAction("modem")->isChecked());

    QTest::mouseClick(window->callButton(), Qt::LeftButton);
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return ws.transferState() == TransferState::ModemReady; }))
        << window->memo()->toPlainText().toStdString();
    EXPECT_EQ(prompts, QStringList{"Numer telefonu|Numer telefonu centrali:"});
    EXPECT_EQ(ws.dialNumber, "5550100");
    EXPECT_TRUE(window->memo()->toPlainText().contains("Jest połączenie."));
    EXPECT_TRUE(window->windowTitle().startsWith("Połączenie"));
    if (const char* shots = std::getenv("PANLINK_SCREENSHOT_DIR"))
        window->grab().save(QString(shots) + "/modem_window_shell.png");

    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(ShellFixture::waitUntil([&] {
        return window->memo()->toPlainText().endsWith("Zakończono połączenie.");
    })) << window->memo()->toPlainText().toStdString();
    window->close();
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return !ws.modemPortOpen; }));
    EXPECT_EQ(ws.transferState(), TransferState::Idle);
    shell.window->idlePass();
    EXPECT_FALSE(shell.window->commandAction("modem")->isChecked());
}

}  // namespace
}  // namespace panlink
