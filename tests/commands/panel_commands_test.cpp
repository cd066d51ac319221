// The panel commands on the direct cable against a simulated Tarn: the line they take, and the one refusal
// each caller gets with the text the installer reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_rules.h"
#include "core/user_rights.h"
#include "link/port_settings.h"
#include "sim/tarn_model.h"
#include "sim/virtual_wire.h"
#include "tests/support/test_engine.h"

namespace panlink {
namespace {

using testing::TestEngine;
using testing::TestHost;
using Reason = PanelCommands::Refusal::Reason;

struct PanelOnTheCable {
    // The panel model is built with 6 to match the TarnV6 kind set in the workspace. The link
    // settings are loaded from unreadable stored values for both roles.
    PanelOnTheCable() : panel(6), wire(host.clock, panel) {
        t.engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                                 loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
        t.ws.deviceKind = kind::TarnV6;
        t.ws.userRights = users::right::kAll;
    }
    bool runToEnd() {
        // Runs the virtual clock until the commands are no longer busy, for at most 120 simulated
        // seconds. A false result means the limit was reached.
        return t.clock.runUntil([&] { return !commands.busy(); }, Millis(120'000));
    }

    TestHost host;
    sim::TarnModel panel;
    sim::VirtualWire wire;
    // Declared after wire because members are built in order, and the engine needs the wire's host
    // port to exist.
    TestEngine t{host, wire.hostPort()};
    PanelCommands& commands = t.engine.panelCommands();
};

TEST(PanelCommands, aClosedPortIsOpenedFirstAndAPortThatStaysClosedIsSaid) {
    PanelOnTheCable f;
    f.wire.failOpen = true;
    const PanelCommands::Refusal refused = f.commands.read();
    EXPECT_EQ(refused.reason, Reason::PortClosed);
    EXPECT_EQ(refused.text, "Port RS-232 jest zamknięty.");
    f.commands.report(refused);
    EXPECT_EQ(f.t.ws.pendingError(), "Port RS-232 jest zamknięty.");

    f.wire.failOpen = false;
    // A refusal that tests false means the command started. Here it opened the cable itself once
    // failOpen was cleared.
    EXPECT_FALSE(f.commands.read()) << "the read opens the cable itself";
    EXPECT_TRUE(f.t.ws.directPortOpen);
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano dane centrali.");
}

TEST(PanelCommands, refusalsCarryTheirTexts) {
    struct Case {
        const char* what;
        DeviceKind kind;
        TransferState state;
        const char* file;
        PanelCommands::Refusal (*run)(PanelCommands&);
        Reason reason;
        const char* text;
    };
    const Case cases[] = {
        {"a Vela on the direct cable", kind::Vela, TransferState::Idle, "",
         [](PanelCommands& c) { return c.read(); }, Reason::NotTarn,
         "Przez kabel RS-232 odczyt i zapis są możliwe tylko dla central Tarn."},
        {"events without a data file", kind::TarnV6, TransferState::Idle, "",
         [](PanelCommands& c) { return c.readEvents(); }, Reason::NoDataFile,
         "Przed odczytem zdarzeń zapisz dane centrali na dysku!"},
        {"a second start while a read runs", kind::TarnV6, TransferState::ReadConfig, "",
         [](PanelCommands& c) { return c.write(); }, Reason::Busy, ""},
        {"a keypad that does not exist", kind::TarnV6, TransferState::Idle, "",
         [](PanelCommands& c) { return c.readKeypad(5); }, Reason::NoSuchKeypad, ""},
        {"a session state the session itself has left", kind::TarnV6, TransferState::ModemReady, "",
         [](PanelCommands& c) { return c.read(); }, Reason::NoSession, ""},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so the state set by one case never reaches the next.
        PanelOnTheCable f;
        // Opened first, so that these refusals are not PortClosed.
        ASSERT_TRUE(f.t.engine.openDirectPort());
        f.t.ws.deviceKind = c.kind;
        f.t.ws.currentFileName = c.file;
        f.t.ws.setTransferState(c.state);
        const PanelCommands::Refusal refused = c.run(f.commands);
        EXPECT_EQ(refused.reason, c.reason) << c.what;
        EXPECT_EQ(refused.text, c.text) << c.what;
    }
}

TEST(PanelCommands, keypadReadRunsOnTheCableAndCancelStopsIt) {
    PanelOnTheCable f;
    EXPECT_FALSE(f.commands.readKeypad(1));
    EXPECT_EQ(f.t.ws.transferState(), TransferState::LcdRead);
    EXPECT_TRUE(commandEnabled(CommandId::KeypadCancel, f.commands.context()));
    EXPECT_FALSE(commandEnabled(CommandId::Read, f.commands.context()));
    // Cancel returns to Idle at once, without running the clock.
    f.commands.cancel();
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_FALSE(f.commands.busy());
    EXPECT_TRUE(commandEnabled(CommandId::KeypadRead, f.commands.context()));
}

// Kind 244: the GSM module's window takes Read, Write and Abort while it is open; without it they are refused
// with a text, and the panel transfers never start on the module's line.
TEST(PanelCommands, theGsmModulesWindowTakesReadWriteAndAbort) {
    PanelOnTheCable f;
    f.t.ws.deviceKind = kind::Gsm;
    const PanelCommands::Refusal closed = f.commands.read();
    EXPECT_EQ(closed.reason, Reason::NoModule);
    EXPECT_EQ(closed.text, "Moduł GSM nie jest połączony.");
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle) << "no panel read on the module's line";
    // No route is set yet, so the module is not ready.
    EXPECT_FALSE(f.commands.context().moduleReady);

    std::vector<std::string> calls;
    bool loggedIn = false;
    bool running = false;
    ModuleRoute route;
    route.read = [&] {
        calls.push_back("read");
        return loggedIn;
    };
    route.write = [&] {
        calls.push_back("write");
        return loggedIn;
    };
    route.abort = [&] { calls.push_back("abort"); };
    route.ready = [&] { return loggedIn && !running; };
    route.busy = [&] { return running; };
    f.commands.setGsmRoute(route);
    // The refused write still reached route.write, which returned false because loggedIn was
    // false.
    EXPECT_EQ(f.commands.write().reason, Reason::NoModule) << "not logged in yet";
    loggedIn = true;
    EXPECT_TRUE(f.commands.context().moduleReady);
    EXPECT_TRUE(commandEnabled(CommandId::Read, f.commands.context()));
    EXPECT_FALSE(f.commands.read());
    EXPECT_FALSE(f.commands.write());
    running = true;
    // With running set, the command is refused as Busy before the route is called, so no "read" is
    // recorded.
    EXPECT_EQ(f.commands.read().reason, Reason::Busy);
    EXPECT_TRUE(f.commands.busy());
    f.commands.cancel();
    // Trace: the refused write at 701, then the read and write once logged in, then abort from
    // cancel.
    EXPECT_EQ(calls, (std::vector<std::string>{"write", "read", "write", "abort"}));

    // An empty route brings back the NoModule refusal.
    f.commands.setGsmRoute({});
    EXPECT_EQ(f.commands.read().reason, Reason::NoModule);
}

}  // namespace
}  // namespace panlink
