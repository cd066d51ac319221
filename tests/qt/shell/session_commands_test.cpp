// The main window's "Odczyt", "Zapis", "Odczyt zdarzeń" and "Przerwij transmisję" while a modem session is
// open: they run the transfers inside the session with the panel served by panlink-sim --modem.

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

constexpr int kTransferLimitMs = 60'000;

TEST(SessionCommands, readWriteEventsAndCancelRunInsideTheSession) {
    sim::SimProcess modem(PANLINK_SIM_PROGRAM, {"--modem", "--panel", "tarn4@5550100"});
    ASSERT_FALSE(modem.waitForPty().empty());
    ShellFixture shell(1, ShellFixture::mapPort("Com4", modem.ptyPath()));
    Workspace& ws = shell.ws();
    shell.useSimulatedModem("Com4");
    ASSERT_TRUE(isTarn(ws.deviceKind));
    writePassword(ws, PasswordRole::Panel, "123456");
    writePassword(ws, PasswordRole::Computer, "654321");
    ws.dialNumber = "5550100";

    ASSERT_TRUE(shell.window->trigger("modem"));
    auto* window = shell.window->findChild<TFormModProc*>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return window->callButton()->isVisible(); }));
    QTest::mouseClick(window->callButton(), Qt::LeftButton);
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return ws.transferState() == TransferState::ModemReady; }))
        << window->memo()->toPlainText().toStdString();
    auto memo = [&] { return window->memo()->toPlainText(); };
    auto idle = [&] { return !shell.services->engine().sessionTransfers().busy(); };
    // The main window shows a transfer's message shortly after its end.
    auto shown = [&](const char* text) {
        return ShellFixture::waitUntil([&] { return shell.messages.contains(QString::fromUtf8(text)); },
                                       5000);
    };

    // "Odczyt": the panel's memory comes into both images.
    ASSERT_TRUE(shell.enabled("read"));
    ASSERT_TRUE(shell.window->trigger("read"));
    EXPECT_EQ(ws.transferState(), TransferState::ModemRead);
    ASSERT_TRUE(ShellFixture::waitUntil(idle, kTransferLimitMs)) << memo().toStdString();
    EXPECT_TRUE(shown("Odczytano dane centrali.")) << shell.messages.join('|').toStdString();
    EXPECT_TRUE(ws.readFromPanel);

    EXPECT_EQ(ws.workImage.at(3), 0x2E);  // "VER.04": the panel's version tag

    // "Zapis" of one changed unit: the write's four steps after the read of unit 15.
    ws.workImage.at(0x150) ^= 0x11;
    ASSERT_TRUE(shell.enabled("write"));
    ASSERT_TRUE(shell.window->trigger("write"));
    ASSERT_TRUE(ShellFixture::waitUntil(idle, kTransferLimitMs)) << memo().toStdString();
    EXPECT_TRUE(shown("Zapisano dane do centrali.")) << shell.messages.join('|').toStdString();
    EXPECT_EQ(ws.panelImage.at(0x150), ws.workImage.at(0x150));

    // "Odczyt zdarzeń" with a data file: the events join its history.
    ws.currentFileName = "sklep.CT4";
    ws.eventFileName = "sklep.ZT4";
    ASSERT_TRUE(shell.enabled("readEvents"));
    ASSERT_TRUE(shell.window->trigger("readEvents"));
    ASSERT_TRUE(ShellFixture::waitUntil(idle, kTransferLimitMs)) << memo().toStdString();
    EXPECT_TRUE(shown("Odczytano listę zdarzeń centrali.")) << shell.messages.join('|').toStdString();

    // "Przerwij transmisję" in the middle of a read: the session is idle again and stays open.
    ASSERT_TRUE(shell.window->trigger("read"));
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return memo().contains("OK."); }, kTransferLimitMs));
    if (const char* shots = std::getenv("PANLINK_SCREENSHOT_DIR"))
        window->grab().save(QString(shots) + "/modem_window_session_read.png");
    ASSERT_TRUE(shell.enabled("cancel"));
    ASSERT_TRUE(shell.window->trigger("cancel"));
    EXPECT_EQ(ws.transferState(), TransferState::ModemReady);
    EXPECT_TRUE(memo().endsWith("Przerwano transmisję.")) << memo().toStdString();
    EXPECT_TRUE(shell.services->modem().sessionOpen());

    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return memo().endsWith("Zakończono połączenie."); }))
        << memo().toStdString();
    window->close();
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return !ws.modemPortOpen; }));
}

}  // namespace
}  // namespace panlink
