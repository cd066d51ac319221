/*
 * Builds the two rigs for the on-line tests. OnlineDirectLine joins a TestEngine to a TarnModel
 * through a VirtualWire, opens the direct port, records every OnlineEvent and parses the bytes the
 * host sent into requests. OnlineSessionLine puts one session panel inside a HayesModem and
 * reaches it through SimulatedModemLine. It then writes the panel's two passwords into the work
 * image, initialises the modem and dials, so a test starts with the workspace in ModemReady. Both
 * rigs move time only through host's virtual clock.
 */
#pragma once

// The on-line service against simulated panels in virtual time: a Tarn on the direct cable (the virtual
// wire), and a Tarn, Mira or Vela behind a simulated modem with an open session.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "online/online_service.h"
#include "sim/hayes_modem_model.h"
#include "sim/tarn_model.h"
#include "sim/virtual_wire.h"
#include "tests/modem/simulated_modem_line.h"
#include "tests/support/test_engine.h"

namespace panlink::testing {

// The 9-byte requests that went out on the direct cable, in order ("ON.LN", "RD.TRBL", "WR.RTCK"...).
struct DirectRequest {
    std::string text;  // the seven characters after 0x01
    int keypad = -1;   // ON.LN: the keypad digit's value
    int key = -1;      // ON.LN: the key code
};

class OnlineDirectLine {
public:
    // Members are built in declaration order, so host, panel and wire exist before t takes
    // wire.hostPort() and online takes t's engine. The version number doubles as the workspace's
    // device kind.
    explicit OnlineDirectLine(int version = 4) : panel(version), wire(host.clock, panel, 7) {
        t.engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                                 loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
        t.ws.deviceKind = static_cast<DeviceKind>(version);
        EXPECT_TRUE(t.engine.openDirectPort());
        // Events are recorded from here on, after the port is open.
        online.addListener([this](OnlineEvent event) { events.push_back(event); });
    }

    // Every on-line request the host sent, taken apart.
    std::vector<DirectRequest> requests() const {
        std::vector<DirectRequest> out;
        const auto& bytes = wire.sentByHost();
        // Every byte is tried as a frame start. A frame needs all 9 bytes in the buffer, so a
        // partial frame at the end is ignored.
        for (std::size_t i = 0; i + 9 <= bytes.size(); ++i) {
            if (bytes[i] != 0x01)
                continue;
            DirectRequest r;
            r.text.assign(bytes.begin() + static_cast<long>(i) + 1, bytes.begin() + static_cast<long>(i) + 8);
            if (r.text.starts_with("ON.LN")) {
                // For ON.LN, byte 6 is the keypad as an ASCII digit and byte 7 the raw key code:
                // \x01ON.LN2\x05\x0D is keypad 2, key 5.
                r.keypad = bytes[i + 6] - '0';
                r.key = bytes[i + 7];
                r.text = "ON.LN";
            } else if (!r.text.starts_with("RD.TRBL") && !r.text.starts_with("WR.RTCK") &&
                       !r.text.starts_with("EX.")) {
                // Any other text after 0x01 is dropped, and the scan moves on by one byte only.
                continue;
            }
            out.push_back(r);
            // Together with the loop's increment, this skips the whole 9-byte frame.
            i += 8;
        }
        return out;
    }
    void run(Millis duration) { host.clock.advance(duration); }
    int count(OnlineEvent event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    TestHost host;
    sim::TarnModel panel;
    sim::VirtualWire wire;
    TestEngine t{host, wire.hostPort()};
    OnlineService& online = t.engine.online();
    std::vector<OnlineEvent> events;
};

constexpr const char* kPanelNumber = "5551234";

// An open session with a panel of the given kind over a simulated modem.
class OnlineSessionLine {
public:
    explicit OnlineSessionLine(const std::string& kindName, std::size_t velaKeyRow = 8) {
        sim::LinePanel line;
        line.number = kPanelNumber;
        // The kind name picks the panel model. velaKeyRow is passed on as its key row and, for a
        // Vela, is also stored as the version index.
        line.panel = sim::SessionPanel::make(kindName, 3);
        line.panel->setKeyRow(velaKeyRow);
        sim::HayesOptions options;
        options.panels.push_back(std::move(line));
        modem = std::make_unique<sim::HayesModem>(std::move(options));
        panel = modem->panel(kPanelNumber);
        // The modem is built before the device, which refers to it, and the device before the
        // engine, which refers to the device. The unique_ptr members are declared in that order,
        // so they are destroyed in reverse.
        device = std::make_unique<SimulatedModemLine>(host.clock, *modem);
        t = std::make_unique<TestEngine>(host, *device);
        Workspace& ws = t->ws;
        ws.deviceKind = panel->kind();
        const bool vela = panel->isVela();
        // The definitions follow the panel's family, because the password offsets below are looked
        // up by name in them; the Vela names are spelled differently.
        if (vela) {
            ws.definitions.buildVela();
            ws.velaVersionIndex = static_cast<uint8_t>(velaKeyRow);
        } else if (isMira(panel->kind())) {
            ws.definitions.buildMira();
        } else {
            ws.definitions.buildTarn();
        }
        const auto panelPassword = panel->panelPassword();
        const auto computerPassword = panel->computerPassword();
        const uint16_t panelAt = ws.definitions.offset(vela ? "HasCent" : "has_cent");
        const uint16_t computerAt = ws.definitions.offset(vela ? "HasKomp" : "has_komp");
        // Both passwords are copied byte by byte to their fields, so the work image holds the same
        // passwords as the panel model.
        for (std::size_t i = 0; i < panelPassword.size(); ++i) {
            ws.workImage.at(panelAt + i) = panelPassword[i];
            ws.workImage.at(computerAt + i) = computerPassword[i];
        }
        TSerialPort& port = t->engine.port();
        // The modem settings start from what loadLinkSettings gives for an unreadable stored
        // value, then get fixed reset and init strings.
        port.modemSettings = loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings;
        port.modemSettings.resetCommand.assign("ATZ");
        port.modemSettings.init1.assign("E0V1Q0&D2\\N0\\V2");
        port.modemSettings.init2.assign("S0=0S9=1S7=120S10=255");
        EXPECT_TRUE(port.open(port.modemSettings, PortRole::Modem));
        ModemSession& session = t->engine.modem();
        session.start(port.modemSettings);
        // Allows up to 20 s of virtual time for the session to reach Idle, then up to 60 s after
        // the call for ModemReady. A timeout fails the test, but the constructor goes on.
        EXPECT_TRUE(host.clock.runUntil([&] { return session.phase() == ModemPhase::Idle; }, Millis(20'000)));
        ws.dialNumber = kPanelNumber;
        session.pressCall();
        EXPECT_TRUE(host.clock.runUntil([&] { return ws.transferState() == TransferState::ModemReady; },
                                        Millis(60'000)));
        // The listener is added last, so events during setup are not recorded.
        online().addListener([this](OnlineEvent event) { events.push_back(event); });
    }

    OnlineService& online() { return t->engine.online(); }
    Workspace& ws() { return t->ws; }
    sim::OnlinePanel& live() { return panel->online(); }
    void run(Millis duration) { host.clock.advance(duration); }
    bool runUntil(const std::function<bool()>& condition, Millis limit = Millis(60'000)) {
        return host.clock.runUntil(condition, limit);
    }
    // The indexes the session polls carried, from the trace ("ON LINE ? k").
    std::vector<int> polledIndexes() const {
        std::vector<int> out;
        for (const std::string& line : host.trace.lines)
            if (line.starts_with("ON LINE ? ") && line.size() == 11)
                out.push_back(line[10] - '0');
        return out;
    }
    int count(OnlineEvent event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    TestHost host;
    std::unique_ptr<sim::HayesModem> modem;
    sim::SessionPanel* panel = nullptr;
    std::unique_ptr<SimulatedModemLine> device;
    std::unique_ptr<TestEngine> t;
    std::vector<OnlineEvent> events;
};

}  // namespace panlink::testing
