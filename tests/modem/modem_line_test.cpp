// The modem procedure and the session against the simulated modem and panels, in virtual time: the program's
// session code and the independent panel models have to agree on every frame.

#include <memory>

#include "sim/hayes_modem_model.h"
#include "tests/modem/modem_fixture.h"
#include "tests/modem/simulated_modem_line.h"

namespace panlink {
namespace {

// Runs the real modem session against a simulated Hayes modem that holds one panel model at
// 5551234, in virtual time, for each device family. Line builds the chain in order: the modem with
// its panel, the simulated wire on the workspace clock, the port over the wire, and the session
// over the port. It then copies the panel's own passwords into the work image, opens the port and
// runs the initialisation until the session is Idle. Each test dials or waits for a call, runs the
// clock until the transfer state is ModemReady, and closes.
struct Line {
    explicit Line(const std::string& kindName, DeviceKind kind, sim::HayesOptions options = {},
                  bool doubleCall = false, bool callBack = false) {
        sim::LinePanel panel;
        panel.number = "5551234";
        panel.panel = sim::SessionPanel::make(kindName, 3);
        panel.doubleCall = doubleCall;
        panel.panel->callsBack = callBack;
        options.panels.push_back(std::move(panel));
        modem = std::make_unique<sim::HayesModem>(std::move(options));
        wire = std::make_unique<testing::SimulatedModemLine>(ws.clock, *modem);
        port = std::make_unique<TSerialPort>(ws.ws, *wire, ws.clock);
        session = std::make_unique<ModemSession>(ws.ws, *port, ws.clock);
        session->onMemoLine = [this](const std::string& line) { memoLog.push_back(line); };
        ws.ws.deviceKind = kind;
        if (isVela(kind)) {
            ws.ws.definitions.buildVela();
        } else if (isMira(kind)) {
            ws.ws.definitions.buildMira();
        } else {
            ws.ws.definitions.buildTarn();
        }
        // The open data belongs to the panel: its passwords are the panel's.
        sim::SessionPanel& p = *this->modem->panel("5551234");
        const auto panelPassword = p.panelPassword();
        const auto computerPassword = p.computerPassword();
        // Vela definitions name the password fields differently from Tarn and Mira, so the field
        // name follows the kind selected above.
        const char* panelField = isVela(kind) ? "HasCent" : "has_cent";
        const char* computerField = isVela(kind) ? "HasKomp" : "has_komp";
        for (std::size_t i = 0; i < panelPassword.size(); ++i) {
            ws.ws.workImage.at(ws.ws.definitions.offset(panelField) + i) = panelPassword[i];
            ws.ws.workImage.at(ws.ws.definitions.offset(computerField) + i) = computerPassword[i];
        }
        // Settings start from the defaults for an unreadable stored value, then take the same
        // reset and init strings as the fixture.
        port->modemSettings = loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings;
        port->modemSettings.resetCommand.assign("ATZ");
        port->modemSettings.init1.assign("E0V1Q0&D2\\N0\\V2");
        port->modemSettings.init2.assign("S0=0S9=1S7=120S10=255");
        EXPECT_TRUE(port->open(port->modemSettings, PortRole::Modem));
        session->start(port->modemSettings);
        // EXPECT rather than ASSERT, because a constructor cannot return early; a failed
        // initialisation is recorded and the test carries on.
        EXPECT_TRUE(ws.clock.runUntil([&] { return session->phase() == ModemPhase::Idle; }, Millis(20'000)));
    }

    bool runUntilOpen(Millis limit = Millis(60'000)) {
        return ws.clock.runUntil([&] { return ws.ws.transferState == TransferState::ModemReady; }, limit);
    }
    // The session counts as ended only when it is Idle and no disconnect is still pending, within
    // 30 virtual seconds.
    bool endSession() {
        session->pressClose();
        return ws.clock.runUntil(
            [&] { return session->phase() == ModemPhase::Idle && !session->disconnectPending(); },
            Millis(30'000));
    }

    // Members are destroyed in reverse order, so the session goes first, then the port, the wire
    // and the modem, and the workspace and its clock last.
    testing::TestWorkspace ws;
    std::unique_ptr<sim::HayesModem> modem;
    std::unique_ptr<testing::SimulatedModemLine> wire;
    std::unique_ptr<TSerialPort> port;
    std::unique_ptr<ModemSession> session;
    std::vector<std::string> memoLog;
};

TEST(ModemLine, eachFamilyOpensAndEndsASessionByDialling) {
    struct Case {
        const char* name;
        DeviceKind kind;
    };
    // Each family gets a fresh Line, so no modem or panel state carries over between cases.
    for (const Case c :
         {Case{"tarn6", kind::TarnV6}, Case{"tarn2", kind::TarnV2}, Case{"mira4", kind::MiraPlus},
          Case{"mira6", kind::MiraV6}, Case{"vela", kind::Vela}}) {
        SCOPED_TRACE(c.name);
        Line line(c.name, c.kind);
        line.ws.ws.dialNumber = "5551234";
        line.session->pressCall();
        ASSERT_TRUE(line.runUntilOpen());
        EXPECT_TRUE(line.modem->panel("5551234")->sessionOpen());
        // A minute of keepalives holds the line.
        line.ws.clock.advance(Millis(60'000));
        EXPECT_EQ(line.ws.ws.transferState, TransferState::ModemReady);
        ASSERT_TRUE(line.endSession());
        EXPECT_FALSE(line.modem->inDataMode());
        EXPECT_EQ(line.session->memo().back(), "Zakończono połączenie.");
    }
}

TEST(ModemLine, aPanelCallingInIsAnsweredAfterTheRingCount) {
    sim::HayesOptions options;
    options.callInNumber = "5551234";
    // The panel calls in after 30 s and two rings are needed, so the limit is raised to 120 s.
    options.callInAfter = Millis(30'000);
    Line line("mira6", kind::MiraV6, std::move(options));
    line.port->modemSettings.autoAnswer = 1;
    line.port->modemSettings.ringCount = 2;
    ASSERT_TRUE(line.runUntilOpen(Millis(120'000)));
    EXPECT_TRUE(line.session->answeredCall() == false);
    ASSERT_TRUE(line.endSession());
}

TEST(ModemLine, aDoubleCallAndACallBack) {
    {
        Line line("tarn6", kind::TarnV6, {}, true);
        const uint8_t doubleCall = 1;
        // Setting ee_swtch2 to 1 enables the double call, matching the panel built with
        // doubleCall; after 8 s the session waits in DoubleCall until the key is pressed.
        line.ws.ws.workImage.at(line.ws.ws.definitions.offset("ee_swtch2")) = doubleCall;
        line.ws.ws.dialNumber = "5551234";
        line.session->pressCall();
        line.ws.clock.advance(Millis(8000));
        EXPECT_EQ(line.session->phase(), ModemPhase::DoubleCall);
        line.session->pressKey();
        ASSERT_TRUE(line.runUntilOpen());
        ASSERT_TRUE(line.endSession());
    }
    {
        Line line("vela", kind::Vela, {}, false, true);
        // Auto-answer on one ring lets the session take the panel's call-back after the dialled
        // call.
        line.port->modemSettings.autoAnswer = 1;
        line.port->modemSettings.ringCount = 1;
        line.ws.ws.dialNumber = "5551234";
        line.session->pressCall();
        ASSERT_TRUE(line.runUntilOpen(Millis(120'000)));
        EXPECT_NE(std::find(line.memoLog.begin(), line.memoLog.end(), "Centrala będzie oddzwaniać."),
                  line.memoLog.end());
        ASSERT_TRUE(line.endSession());
    }
}

TEST(ModemLine, aWrongComputerPasswordEndsInNoAnswer) {
    Line line("tarn4", kind::TarnV4);
    // Flipping every bit of the first computer-password byte makes the panel reject the login;
    // after four rejections the session gives up with the no-answer memo and returns to Idle.
    line.ws.ws.workImage.at(line.ws.ws.definitions.offset("has_komp")) ^= 0xFF;
    line.ws.ws.dialNumber = "5551234";
    line.session->pressCall();
    ASSERT_TRUE(line.ws.clock.runUntil(
        [&] {
            const auto& memo = line.session->memo();
            return std::find(memo.begin(), memo.end(), "BRAK ODPOWIEDZI CENTRALI") != memo.end();
        },
        Millis(120'000)));
    EXPECT_EQ(line.modem->panel("5551234")->wrongPasswords, 4);
    EXPECT_EQ(line.session->phase(), ModemPhase::Idle);
}

}  // namespace
}  // namespace panlink
