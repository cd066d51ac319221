// The main window's "Odczyt", "Zapis", "Odczyt zdarzeń" and "Przerwij transmisję" while a modem session is
// open: they run the transfers inside the session with a Tarn 4 behind the simulated modem, all on the
// test's virtual clock.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/passwords.h"
#include "modem/ui/modem_window.h"
#include "core/virtual_clock.h"
#include "sim/hayes_modem_model.h"
#include "tests/modem/simulated_modem_line.h"
#include "tests/qt/shell/shell_fixture.h"

namespace panlink {
namespace {

using testing::ShellFixture;

// A Tarn 4 that answers at 5550100 behind the simulated Hayes modem.
struct VirtualModemLine {
    VirtualModemLine() {
        sim::LinePanel line;
        line.number = "5550100";
        line.panel = sim::SessionPanel::make("tarn4", 3);
        sim::HayesOptions options;
        options.panels.push_back(std::move(line));
        modem = std::make_unique<sim::HayesModem>(std::move(options));
        panel = modem->panel("5550100");
        wire = std::make_unique<testing::SimulatedModemLine>(clock, *modem);
    }
    VirtualScheduler clock;
    std::unique_ptr<sim::HayesModem> modem;
    sim::SessionPanel* panel = nullptr;
    std::unique_ptr<testing::SimulatedModemLine> wire;
};

TEST(SessionCommands, readWriteEventsAndCancelRunInsideTheSession) {
    VirtualModemLine line;
    ShellFixture shell(*line.wire, line.clock);
    Workspace& ws = shell.ws();
    shell.useSimulatedModem("Com4");
    ASSERT_TRUE(isTarn(ws.deviceKind));
    // The open data belongs to the panel: its passwords are the panel's.
    const auto panelPassword = line.panel->panelPassword();
    const auto computerPassword = line.panel->computerPassword();
    for (std::size_t i = 0; i < panelPassword.size(); ++i) {
        ws.workImage.at(ws.definitions.offset("has_cent") + i) = panelPassword[i];
        ws.workImage.at(ws.definitions.offset("has_komp") + i) = computerPassword[i];
    }
    ws.dialNumber = "5550100";
    const auto waitUntil = [&](const std::function<bool()>& done) {
        return ShellFixture::runVirtual(line.clock, done, Millis(600'000));
    };

    ASSERT_TRUE(shell.window->trigger("modem"));
    auto* window = shell.window->findChild<TFormModProc*>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] { return window->callButton()->isVisible(); }));
    QTest::mouseClick(window->callButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ws.transferState() == TransferState::ModemReady; }))
        << window->memo()->toPlainText().toStdString();
    auto memo = [&] { return window->memo()->toPlainText(); };
    auto idle = [&] { return !shell.services->engine().sessionTransfers().busy(); };
    // The main window shows a transfer's message shortly after its end.
    auto shown = [&](const char* text) {
        return waitUntil([&] { return shell.messages.contains(QString::fromUtf8(text)); });
    };

    // "Odczyt": the panel's memory comes into both images.
    ASSERT_TRUE(shell.enabled("read"));
    ASSERT_TRUE(shell.window->trigger("read"));
    EXPECT_EQ(ws.transferState(), TransferState::ModemRead);
    ASSERT_TRUE(waitUntil(idle)) << memo().toStdString();
    EXPECT_TRUE(shown("Odczytano dane centrali.")) << shell.messages.join('|').toStdString();
    EXPECT_TRUE(ws.readFromPanel);

    EXPECT_EQ(ws.workImage.at(3), 0x2E);  // "VER.04": the panel's version tag

    // "Zapis" of one changed unit: the write's four steps after the read of unit 15.
    ws.workImage.at(0x150) ^= 0x11;
    ASSERT_TRUE(shell.enabled("write"));
    ASSERT_TRUE(shell.window->trigger("write"));
    ASSERT_TRUE(waitUntil(idle)) << memo().toStdString();
    EXPECT_TRUE(shown("Zapisano dane do centrali.")) << shell.messages.join('|').toStdString();
    EXPECT_EQ(ws.panelImage.at(0x150), ws.workImage.at(0x150));

    // "Odczyt zdarzeń" with a data file: the events join its history.
    ws.currentFileName = "sklep.CT4";
    ws.eventFileName = "sklep.ZT4";
    ASSERT_TRUE(shell.enabled("readEvents"));
    ASSERT_TRUE(shell.window->trigger("readEvents"));
    ASSERT_TRUE(waitUntil(idle)) << memo().toStdString();
    EXPECT_TRUE(shown("Odczytano listę zdarzeń centrali.")) << shell.messages.join('|').toStdString();

    // "Przerwij transmisję" in the middle of a read: the session is idle again and stays open.
    ASSERT_TRUE(shell.window->trigger("read"));
    ASSERT_TRUE(waitUntil([&] { return memo().contains("OK."); }));
    if (const char* shots = std::getenv("PANLINK_SCREENSHOT_DIR"))
        window->grab().save(QString(shots) + "/modem_window_session_read.png");
    ASSERT_TRUE(shell.enabled("cancel"));
    ASSERT_TRUE(shell.window->trigger("cancel"));
    EXPECT_EQ(ws.transferState(), TransferState::ModemReady);
    EXPECT_TRUE(memo().endsWith("Przerwano transmisję.")) << memo().toStdString();
    EXPECT_TRUE(shell.services->modem().sessionOpen());

    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return memo().endsWith("Zakończono połączenie."); }))
        << memo().toStdString();
    window->close();
    ASSERT_TRUE(waitUntil([&] { return !ws.modemPortOpen; }));
}

}  // namespace
}  // namespace panlink
