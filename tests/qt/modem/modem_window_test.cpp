// The modem window over a session with a simulated panel: it shows the procedure's memo, caption and buttons
// as the call goes on, and its buttons drive the procedure.

#include "modem/ui/modem_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <memory>

#include "core/virtual_clock.h"
#include "sim/hayes_modem_model.h"
#include "tests/modem/simulated_modem_line.h"
#include "tests/qt/modem/widgets_app.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

// Forwards the engine's refresh requests to the window, as the main window does for its children.
class ForwardingUi : public testing::RecordingUi {
public:
    // The refresh is invoked by name, so the window must offer an invokable refreshView(int); with
    // no window set the request is dropped.
    void refresh(View view) override {
        if (window)
            QMetaObject::invokeMethod(window, "refreshView", Q_ARG(int, static_cast<int>(view)));
    }
    QWidget* window = nullptr;
};

struct WindowFixture {
    // ui, trace, clock and random are declared before ws, so they are constructed before the
    // workspace takes their addresses.
    WindowFixture() : ws(HostServices{&ui, &trace, &clock, &random}) {
        testing::widgetsApplication();
        sim::HayesOptions options;
        sim::LinePanel panel;
        panel.number = "600700800";
        // A single simulated panel answers on this number.
        panel.panel = sim::SessionPanel::make("mira6", 5);
        options.panels.push_back(std::move(panel));
        modem = std::make_unique<sim::HayesModem>(std::move(options));
        line = std::make_unique<testing::SimulatedModemLine>(clock, *modem);
        port = std::make_unique<TSerialPort>(ws, *line, clock);
        session = std::make_unique<ModemSession>(ws, *port, clock);
        ws.deviceKind = kind::MiraV6;
        // The definitions must be built before the offsets below are looked up.
        ws.definitions.buildMira();
        sim::SessionPanel& p = *modem->panel("600700800");
        const auto panelPassword = p.panelPassword();
        const auto computerPassword = p.computerPassword();
        // Copies the first three bytes of each password into the work image, so the workspace
        // holds the same passwords as the simulated panel.
        for (std::size_t i = 0; i < 3; ++i) {
            ws.workImage.at(ws.definitions.offset("has_cent") + i) = panelPassword[i];
            ws.workImage.at(ws.definitions.offset("has_komp") + i) = computerPassword[i];
        }
        ws.dialNumber = "600700800";
        // Starts from the default modem record and overrides the name and the command strings.
        port->modemSettings = loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings;
        port->modemSettings.modemName.assign("Orvex V56");
        port->modemSettings.resetCommand.assign("ATZ");
        port->modemSettings.init1.assign("E0V1Q0&D2\\N0\\V2");
        port->modemSettings.init2.assign("S0=0S9=1S7=120S10=255");
        window = std::make_unique<TFormModProc>(ws, *session);
        // From here on the engine's refresh requests reach the window.
        ui.window = window.get();
        window->resize(640, 420);
    }
    // Members are destroyed after this body runs, window first, so forwarding is cut off before
    // the window goes away.
    ~WindowFixture() { ui.window = nullptr; }

    void run(Millis duration) {
        // Virtual time moves first, then pending Qt events run so the widgets show the new state.
        clock.advance(duration);
        QApplication::processEvents();
    }
    bool runUntil(const std::function<bool()>& condition, Millis limit) {
        // Runs virtual time until the condition holds or the limit passes, and returns whether it
        // held.
        const bool held = clock.runUntil(condition, limit);
        QApplication::processEvents();
        return held;
    }

    ForwardingUi ui;
    testing::RecordingTrace trace;
    VirtualScheduler clock;
    SeededRandom random{4};
    Workspace ws;
    std::unique_ptr<sim::HayesModem> modem;
    std::unique_ptr<testing::SimulatedModemLine> line;
    std::unique_ptr<TSerialPort> port;
    std::unique_ptr<ModemSession> session;
    std::unique_ptr<TFormModProc> window;
};

TEST(ModemWindow, opensASessionWithTheSimulatedPanel) {
    WindowFixture f;
    ASSERT_TRUE(f.port->open(f.port->modemSettings, PortRole::Modem));
    f.session->start(f.port->modemSettings);
    QApplication::processEvents();
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_EQ(f.window->windowTitle(), "Inicjowanie modemu");
    EXPECT_TRUE(f.ws.isWindowOpen(Window::Modem));
    // Modem initialisation gets up to 20 s of virtual time to reach Idle.
    ASSERT_TRUE(f.runUntil([&] { return f.session->phase() == ModemPhase::Idle; }, Millis(20'000)));
    EXPECT_EQ(f.window->windowTitle(), "Modem gotowy");
    EXPECT_TRUE(f.window->callButton()->isVisible());
    EXPECT_TRUE(f.window->memo()->toPlainText().contains("Aby zatelefonować do centrali"));

    QTest::mouseClick(f.window->callButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(f.window->callButton()->isVisible());
    EXPECT_EQ(f.window->closeButton()->text(), "Ro&złącz");
    // Dialling and logging in get up to 60 s of virtual time.
    ASSERT_TRUE(f.runUntil([&] { return f.ws.transferState == TransferState::ModemReady; }, Millis(60'000)));
    // 75 s after the link is ready the call timer reads 00:01:1x; the prefix allows any second
    // from 10 to 19.
    f.run(Millis(75'000));
    EXPECT_TRUE(f.window->windowTitle().startsWith("Połączenie: 00:01:1"))
        << f.window->windowTitle().toStdString();
    // Once connected, the close button's text changes from disconnect to finish.
    EXPECT_EQ(f.window->closeButton()->text(), "&Zakończ");
    EXPECT_TRUE(f.window->suspendButton()->isVisible());
    EXPECT_TRUE(f.window->memo()->toPlainText().contains("Jest połączenie."));
    if (const char* shots = std::getenv("PANLINK_SCREENSHOT_DIR"))
        f.window->grab().save(QString(shots) + "/modem_window_session.png");

    // Closing the call waits for both Idle and no disconnect still pending.
    QTest::mouseClick(f.window->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(
        f.runUntil([&] { return f.session->phase() == ModemPhase::Idle && !f.session->disconnectPending(); },
                   Millis(30'000)));
    EXPECT_EQ(f.window->windowTitle(), "Modem gotowy");
    EXPECT_TRUE(f.window->memo()->toPlainText().endsWith("Zakończono połączenie."));

    // Minimised to the icon it keeps working; closing ends everything.
    QTest::mouseClick(f.window->findChildren<QPushButton*>()[4], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(f.window->isVisible());
    // Restoring from the tray icon shows the window again.
    f.session->restore();
    QApplication::processEvents();
    EXPECT_TRUE(f.window->isVisible());
    f.window->close();
    // One virtual second lets the closing of the window finish ending the session.
    f.run(Millis(1000));
    EXPECT_FALSE(f.ws.isWindowOpen(Window::Modem));
    EXPECT_EQ(f.ws.transferState, TransferState::Idle);
    // Closing the window also closes the serial port.
    EXPECT_FALSE(f.port->isOpen());
}

}  // namespace
}  // namespace panlink
