#pragma once

// A session over the cable between the engine and a simulated Tarn, Mira or Vela, opened by the real header
// check and start frame, with one transfer started in it. The session fuzz target feeds the panel's side from
// its input after that; the seed writer lets the panel model answer and records what it said.
//
// Input layout: byte 0 picks the family (byte % 3: Tarn 6, Mira 6, Vela) and the transfer (byte / 3 % 3:
// read, write, event read); byte 1 holds flags (bit 0: the images came from the panel; bit 1: an event
// history whose newest position is bytes 2 and 3, little-endian). Then chunks follow: a length byte (n + 1
// bytes), a delay byte (units of 32 ms of line time after the chunk) and the bytes the panel sends.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/data_file_open.h"
#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "events/event_store.h"
#include "sim/fake_serial_device.h"
#include "sim/session_panel_model.h"

namespace panlink::fuzzing {

// Answers every question with its first button, as a user clicking on would.
class FirstButtonUi : public UserInterface {};

struct SessionSetup {
    uint8_t family = 0;     // 0 Tarn 6, 1 Mira 6, 2 Vela
    uint8_t operation = 0;  // 0 read, 1 write, 2 event read
    bool readFromPanel = false;
    bool history = false;
    uint16_t newestPosition = 0;

    static constexpr std::size_t kHeaderBytes = 4;
    static SessionSetup from(std::span<const uint8_t> head) {
        SessionSetup setup;
        setup.family = head[0] % 3;
        setup.operation = head[0] / 3 % 3;
        setup.readFromPanel = (head[1] & 1) != 0;
        setup.history = (head[1] & 2) != 0;
        setup.newestPosition = static_cast<uint16_t>(head[2] | head[3] << 8);
        return setup;
    }
    std::vector<uint8_t> bytes() const {
        return {static_cast<uint8_t>(family + 3 * operation),
                static_cast<uint8_t>((readFromPanel ? 1 : 0) | (history ? 2 : 0)),
                static_cast<uint8_t>(newestPosition & 0xFF), static_cast<uint8_t>(newestPosition >> 8)};
    }
};

class SessionFuzzLine {
public:
    SessionFuzzLine() {
        device.ctsLine = true;
        engine.port().directSettings.port.portName.assign("Com2");
    }
    ~SessionFuzzLine() {
        // The events of a read went beside the program; they are not kept between runs.
        std::error_code error;
        std::filesystem::remove(eventFilePath(engine.workspace()), error);
    }

    // The session as a Mira or Vela started on the cable opens it; false when it did not open.
    bool open(const SessionSetup& setup) {
        static const char* const kNames[] = {"tarn6", "mira6", "vela"};
        panel = sim::SessionPanel::make(kNames[setup.family], 3);
        Workspace& ws = engine.workspace();
        ws.deviceKind = panel->kind();
        if (isVela(ws.deviceKind)) {
            ws.definitions.buildVela();
            ws.velaVersionIndex = static_cast<uint8_t>(panel->keyRow());
        } else if (isMira(ws.deviceKind)) {
            ws.definitions.buildMira();
        } else {
            ws.definitions.buildTarn();
        }
        ws.workImage = panel->image();
        ws.panelImage = panel->image();
        ws.dataFolder = std::filesystem::current_path();
        ws.eventFileName = "fuzz_session.ev";
        std::error_code error;
        std::filesystem::remove(eventFilePath(ws), error);
        if (setup.history) {
            const std::vector<StoredEvent> stored{StoredEvent{{0x10, 1, 0x0C, 0x21}, setup.newestPosition}};
            const auto bytes = encodeEventFile(stored);
            std::ofstream(eventFilePath(ws), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        if (!engine.openDirectPort())
            return false;
        ws.setTransferState(TransferState::AwaitPanelSession);
        panel->connected(false);
        for (int step = 0; step < 500 && ws.transferState() != TransferState::ModemReady; ++step)
            pumpPanel(Millis(10));
        ws.takePendingMessage();
        ws.readFromPanel = setup.readFromPanel;
        return ws.transferState() == TransferState::ModemReady;
    }

    void start(const SessionSetup& setup) {
        static constexpr SessionCommands::Command kCommands[] = {SessionCommands::Command::Read,
                                                                 SessionCommands::Command::Write,
                                                                 SessionCommands::Command::ReadEvents};
        if (setup.operation == 1)
            engine.workspace().workImage.at(0x123) ^= 0x5A;
        engine.sessionCommands().run(kCommands[setup.operation]);
    }

    // Lets line time pass with the panel model answering what the engine sent; what it said, in order.
    std::vector<uint8_t> pumpPanel(Millis duration) {
        clock.advance(duration);
        const auto sent = device.takeWritten();
        if (!sent.empty())
            panel->receive(sent);
        auto said = panel->takeOutput();
        if (!said.empty())
            device.feed(said);
        return said;
    }

    bool transferRunning() const {
        const TransferState state = engine.workspace().transferState();
        return state == TransferState::ModemRead || state == TransferState::ModemWrite;
    }

    VirtualScheduler clock;
    sim::FakeSerialDevice device{&clock};
    FirstButtonUi ui;
    Engine engine{HostServices{&ui, nullptr, &clock, nullptr}, device};
    std::unique_ptr<sim::SessionPanel> panel;
};

}  // namespace panlink::fuzzing
