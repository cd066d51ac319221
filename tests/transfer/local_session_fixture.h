#pragma once

// A Mira or Vela on the virtual wire after its service function was started, and the engine that reaches it
// over the direct cable: the local start, the session on top of it and the Vela block transfer, all on one
// virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "modem/modem_session.h"
#include "sim/local_panel_model.h"
#include "sim/virtual_wire.h"
#include "tests/support/test_engine.h"
#include "transfer/local_start.h"
#include "transfer/vela_transfer.h"

namespace panlink::testing {

class LocalSessionFixture {
public:
    // The panel ("vela108", "mira6"...) and the speed its cable runs at.
    explicit LocalSessionFixture(std::string_view panelName = "vela108", uint32_t baud = 2400,
                                 uint32_t seed = 7)
        : panel(sim::LocalPanel::make(panelName, baud, seed)), wire(host.clock, *panel, seed) {
        t.engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                                 loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
        session.onMemoLine = [this](const std::string& line) { memoLog.push_back(line); };
    }

    // The program holds the panel's own data: same kind, same passwords.
    void knowThePanel() {
        const DeviceKind k = panel->panel().kind();
        t.ws.deviceKind = k;
        if (isVela(k)) {
            t.ws.definitions.buildVela();
            t.ws.velaVersionIndex = static_cast<uint8_t>(panel->panel().keyRow());
        } else {
            t.ws.definitions.buildMira();
        }
        t.ws.workImage = panel->panel().image();
        t.ws.panelImage = t.ws.workImage;
        t.ws.eventFileName = "panel.EV1";
    }

    // Lets time pass with the panel speaking on its own (its header every second while it waits).
    void pump(Millis duration) {
        const Millis end = host.clock.now() + duration;
        while (host.clock.now() < end) {
            host.clock.advance(Millis(20));
            panel->tick(host.clock.now());
            wire.flushDevice();
        }
    }
    bool pumpUntil(const std::function<bool()>& done, Millis limit = Millis(60'000)) {
        const Millis end = host.clock.now() + limit;
        while (!done()) {
            if (host.clock.now() >= end)
                return false;
            pump(Millis(20));
        }
        return true;
    }

    // Starts the service function and the program's local start, and waits for the open, idle session.
    void openSession(LocalStart::Family family = LocalStart::Family::Vela) {
        ASSERT_TRUE(local.start(family));
        panel->startServiceFunction(host.clock.now());
        ASSERT_TRUE(pumpUntil([&] { return t.ws.transferState() == TransferState::ModemReady; }))
            << "state " << traceName(t.ws.transferState());
    }

    sim::VelaMemoryModel& velaMemory() { return *panel->panel().velaMemory(); }

    // Runs until the session is idle again.
    bool runTransfer(Millis limit = Millis(600'000)) {
        return pumpUntil(
            [&] { return t.ws.transferState() == TransferState::ModemReady && !vela.finishing(); }, limit);
    }

    bool memoHas(std::string_view line) const {
        return std::find(memoLog.begin(), memoLog.end(), line) != memoLog.end();
    }

    TestHost host;
    std::unique_ptr<sim::LocalPanel> panel;
    sim::VirtualWire wire;
    TestEngine t{host, wire.hostPort()};
    ModemSession& session{t.engine.modem()};
    VelaBlockTransfer& vela{t.engine.velaTransfer()};
    LocalStart& local{t.engine.localStart()};
    std::vector<std::string> memoLog;
};

}  // namespace panlink::testing
