// The main window's "Połącz lokalnie z..." commands and "Zakończ komunikację", and its transfer commands
// inside a session over the cable: a Vela served by panlink-sim --service-function on a pseudo-terminal.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "core/passwords.h"
#include "sim/process/sim_process.h"
#include "tests/qt/shell/shell_fixture.h"

namespace panlink {
namespace {

using testing::ShellFixture;

constexpr int kTransferLimitMs = 120'000;

// The program with its direct cable ("Com2") on the simulated panel's pseudo-terminal.
struct CablePanel {
    explicit CablePanel(std::vector<std::string> args) : process(PANLINK_SIM_PROGRAM, std::move(args)) {
        process.waitForPty();
    }
    std::unique_ptr<ShellFixture> shell() {
        auto fixture = std::make_unique<ShellFixture>(1, [&](QSettings& settings) {
            settings.setValue("PortMap/Com2", QString::fromStdString(process.ptyPath()));
        });
        fixture->services->port().directSettings.port.portName.assign("Com2");
        return fixture;
    }
    sim::SimProcess process;
};

QMessageBox* servicePrompt(ShellFixture& shell) {
    return shell.window->findChild<QMessageBox*>(QStringLiteral("servicePrompt"));
}

TEST(LocalConnection, aVelaOnTheCableIsReadWrittenAndItsEventsReadFromTheMainWindow) {
    CablePanel panel({"--device", "vela108", "--service-function"});
    ASSERT_FALSE(panel.process.ptyPath().empty());
    auto shell = panel.shell();
    Workspace& ws = shell->ws();
    ASSERT_TRUE(shell->window->trigger("new88"));
    writePassword(ws, PasswordRole::Panel, "123456789ABCDEF0");
    writePassword(ws, PasswordRole::Computer, "6543210FEDCBA987");
    EXPECT_FALSE(shell->enabled("localTarn")) << "a Vela data set is open";
    EXPECT_FALSE(shell->window->commandAction("endSession")->isVisible());
    auto messageShown = [&](const char* text) {
        return ShellFixture::waitUntil([&] { return shell->messages.contains(QString::fromUtf8(text)); },
                                       kTransferLimitMs);
    };
    auto sessionIdle = [&] {
        return ShellFixture::waitUntil(
            [&] {
                return ws.transferState() == TransferState::ModemReady &&
                       !shell->services->engine().velaTransfer().finishing();
            },
            kTransferLimitMs);
    };

    // The start: the prompt shows until the panel's header has opened the session over the cable.
    ASSERT_TRUE(shell->enabled("localVela"));
    ASSERT_TRUE(shell->window->trigger("localVela"));
    ASSERT_NE(servicePrompt(*shell), nullptr);
    EXPECT_EQ(servicePrompt(*shell)->text(), "Uruchom funkcję serwisową FS78");
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return ws.transferState() == TransferState::ModemReady; }))
        << traceName(ws.transferState());
    EXPECT_TRUE(ws.modemOverRs);
    EXPECT_TRUE(ShellFixture::waitUntil([&] { return servicePrompt(*shell) == nullptr; }));
    EXPECT_TRUE(shell->enabled("endSession"));
    EXPECT_TRUE(shell->window->commandAction("endSession")->isVisible());

    // "Odczyt", "Zapis" and "Odczyt zdarzeń" move the Vela's blocks.
    ASSERT_TRUE(shell->window->trigger("read"));
    EXPECT_EQ(ws.transferState(), TransferState::ModemRead);
    ASSERT_TRUE(messageShown("Odczytano dane centrali.")) << shell->messages.join('|').toStdString();
    ASSERT_TRUE(sessionIdle());
    EXPECT_TRUE(ws.readFromPanel);

    const std::size_t changedAt = 5 * 32 + 7;
    const uint8_t changedTo = static_cast<uint8_t>(ws.workImage.at(changedAt) ^ 0x3C);
    ws.workImage.at(changedAt) = changedTo;
    ASSERT_TRUE(shell->window->trigger("write"));
    EXPECT_EQ(ws.transferState(), TransferState::ModemWrite);
    ASSERT_TRUE(messageShown("Zapisano dane do centrali.")) << shell->messages.join('|').toStdString();
    ASSERT_TRUE(sessionIdle());
    EXPECT_EQ(ws.panelImage.at(changedAt), changedTo);

    ws.currentFileName = (shell->dir.filePath("Dane") + "/dom.CV0").toStdString();
    ws.eventFileName = (shell->dir.filePath("Dane") + "/dom.EV0").toStdString();
    ASSERT_TRUE(shell->window->trigger("readEvents"));
    ASSERT_TRUE(messageShown("Odczytano listę zdarzeń centrali.")) << shell->messages.join('|').toStdString();
    ASSERT_TRUE(sessionIdle());

    // A read of the changed block shows the panel kept it; "Przerwij" then stops a read where it stands.
    ws.panelImage.at(changedAt) = 0;
    shell->messages.clear();
    ASSERT_TRUE(shell->window->trigger("read"));
    ASSERT_TRUE(messageShown("Odczytano dane centrali."));
    ASSERT_TRUE(sessionIdle());
    EXPECT_EQ(ws.panelImage.at(changedAt), changedTo);
    ASSERT_TRUE(shell->window->trigger("read"));
    ASSERT_TRUE(shell->enabled("cancel"));
    ASSERT_TRUE(shell->window->trigger("cancel"));
    EXPECT_EQ(ws.transferState(), TransferState::ModemReady);
    EXPECT_TRUE(shell->services->modem().sessionOpen());

    // "Zakończ komunikację": the panel is told the session is over and the program is idle again.
    ASSERT_TRUE(shell->window->trigger("endSession"));
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return ws.transferState() == TransferState::Idle; }));
    // The idle pass that sees the idle state clears the flag; the next one (the menu runs one as it opens)
    // hides the command.
    shell->window->idlePass();
    EXPECT_FALSE(shell->enabled("endSession"));
    EXPECT_FALSE(ws.modemOverRs);
    EXPECT_FALSE(shell->window->commandAction("endSession")->isVisible());
}

TEST(LocalConnection, aMiraStartWaitsForThePanelUntilCancelledAndTheTarnWizardNeedsATarnOnAnOpenCable) {
    CablePanel panel({"--device", "mira6", "--service-function", "--silent"});
    auto shell = panel.shell();
    Workspace& ws = shell->ws();
    ASSERT_TRUE(isTarn(ws.deviceKind));
    // The Tarn wizard needs the direct cable open.
    EXPECT_FALSE(shell->enabled("localTarn"));
    ASSERT_TRUE(shell->window->trigger("rs232"));
    ASSERT_TRUE(ws.directPortOpen);
    EXPECT_TRUE(shell->enabled("localTarn"));

    // A Tarn data set gives way to a Mira+ and the prompt names FS112; "Przerwij transmisję" gives the start
    // up as the prompt's "Abort" would.
    ASSERT_TRUE(shell->window->trigger("localMira"));
    EXPECT_EQ(ws.deviceKind, kind::MiraPlus);
    EXPECT_EQ(ws.transferState(), TransferState::AwaitPanelSession);
    ASSERT_NE(servicePrompt(*shell), nullptr);
    EXPECT_EQ(servicePrompt(*shell)->text(), "Uruchom funkcję serwisową FS112");
    EXPECT_FALSE(shell->enabled("localTarn"));
    ASSERT_TRUE(shell->enabled("cancel"));
    ASSERT_TRUE(shell->window->trigger("cancel"));
    EXPECT_EQ(ws.transferState(), TransferState::Idle);
    EXPECT_TRUE(ShellFixture::waitUntil([&] { return servicePrompt(*shell) == nullptr; }));

    // Started again, the prompt's own "Abort" ends it the same way.
    ASSERT_TRUE(shell->window->trigger("localMira"));
    ASSERT_NE(servicePrompt(*shell), nullptr);
    servicePrompt(*shell)->button(QMessageBox::Abort)->click();
    EXPECT_EQ(ws.transferState(), TransferState::Idle);
}

}  // namespace
}  // namespace panlink
