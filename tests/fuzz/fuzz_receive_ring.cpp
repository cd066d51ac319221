// The receive handler fed a noisy line in every state and under every claimant, with the engine's own receivers: the
// direct-cable replies, the modem procedure's AT answers, the panel header check, the session frames of Tarn,
// Mira and Vela and the transfers' reply handlers behind them. Resynchronisation, the framed-receive
// trimming, the routing and every handler that searches, peeks, reads and skips in the ring must stay inside
// it (and inside the images and the event memory) whatever arrives, and the response timer fires in between
// with the states' real retries.
//
// Input: byte 0 the state (low four bits) and the session mode (top two bits); byte 1 the device kind; byte 2
// the port's claimant (low six bits), whether the service prompt is open (bit 6) and whether the modem
// procedure was started first (bit 7); byte 3 picks a
// transfer to start in the session (byte % 4: none, read, write, event read). Then the line, in chunks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "link/serial_port.h"
#include "sim/fake_serial_device.h"

using namespace panlink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    VirtualScheduler clock;
    sim::FakeSerialDevice device(&clock);
    Engine engine(HostServices{nullptr, nullptr, &clock, nullptr}, device);
    Workspace& ws = engine.workspace();
    TSerialPort& port = engine.port();
    ws.deviceKind = data[1];
    if (isVela(ws.deviceKind)) {
        ws.definitions.buildVela();
    } else if (isMira(ws.deviceKind)) {
        ws.definitions.buildMira();
    } else {
        ws.definitions.buildTarn();
    }
    ws.dataFolder = std::filesystem::current_path();
    ws.eventFileName = "fuzz_ring.ev";

    const bool modem = (data[2] & 0x80) != 0;
    if (modem) {
        port.modemSettings.port.portName.assign("Com4");
        port.modemSettings.resetCommand.assign("ATZ");
        engine.openModemPort();
        engine.modem().start(port.modemSettings);
        clock.advance(Millis(1000));
    } else {
        port.directSettings.port.portName.assign("Com2");
        engine.openDirectPort();
    }
    // The claimant that steers the routing.
    const Claimant claimants[] = {Claimant::None,          Claimant::Gsm,           Claimant::RadioBase,
                                  Claimant::LocalSpeedSearch, Claimant::LocalTarnConnection,
                                  Claimant::RadioReceiver, Claimant::NewRemoteControl, Claimant::Online};
    port.claim(claimants[(data[2] & 0x3F) % std::size(claimants)]);
    if ((data[2] & 0x40) != 0)
        ws.markWindowOpen(Window::ServicePrompt);
    ws.sessionMode = static_cast<SessionMode>(data[0] >> 6);
    const TransferState state = static_cast<TransferState>(data[0] & 0x0F);
    if (data[3] % 4 != 0 && isSessionState(state)) {
        // A transfer started in an open session, as the main window's commands start it.
        ws.sessionMode = SessionMode::Open;
        ws.setTransferState(TransferState::ModemReady);
        static constexpr SessionCommands::Command kCommands[] = {SessionCommands::Command::Read,
                                                                 SessionCommands::Command::Write,
                                                                 SessionCommands::Command::ReadEvents};
        engine.sessionCommands().run(kCommands[data[3] % 4 - 1]);
    } else {
        ws.setTransferState(state);
    }
    port.responseTimer().start();

    std::span<const uint8_t> rest(data + 4, size - 4);
    while (!rest.empty()) {
        const std::size_t chunk = std::min<std::size_t>(rest.size(), (rest[0] % 64) + 1);
        device.feed(rest.first(chunk));
        rest = rest.subspan(chunk);
        clock.advance(Millis(chunk * 40));
        device.takeWritten();
        if (port.ring().available() > RingBuffer::kCapacity)
            __builtin_trap();
    }
    return 0;
}
