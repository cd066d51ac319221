// The on-line service fed whatever a line can carry, in each of its three forms: the direct-cable reply
// handler, the session's status, troubles and clock replies, and the Vela's "ol" replies and on-line
// blocks. Whatever arrives, the handlers stay inside the ring and the state, keep the cycle in its own
// states and never give up on their own; the decoders take no frame that is not whole.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "online/online_frames.h"
#include "sim/fake_serial_device.h"

namespace {

using namespace panlink;

void decoders(std::span<const uint8_t> bytes, std::size_t row) {
    // Each decoder on every length up to a little past its frame: only the exact length may decode.
    for (std::size_t n = 0; n <= bytes.size() && n <= 48; ++n) {
        const auto part = bytes.first(n);
        if (online_frame::decodeRsStatus(part) && n != online_frame::kRsStatusSize)
            __builtin_trap();
        if (online_frame::decodeSessionStatus(part) && n != online_frame::kSessionStatusSize)
            __builtin_trap();
        if (const auto status = online_frame::decodeSessionStatus(part); status && status->index > 3)
            __builtin_trap();
        (void)online_frame::decodeRsTroubles(part);
        (void)online_frame::decodeSessionTroubles(part);
        (void)online_frame::decodeSessionClock(part);
        if (online_frame::decodeVelaOnlineReply(part, row) && n != online_frame::kVelaReplySize)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::span<const uint8_t> rest(data + 2, size - 2);
    decoders(rest, data[1] % 12);

    VirtualScheduler clock;
    sim::FakeSerialDevice device(&clock);
    Engine engine(HostServices{nullptr, nullptr, &clock, nullptr}, device);
    Workspace& ws = engine.workspace();
    OnlineService& online = engine.online();
    const int form = data[0] % 4;
    if (form == 0) {
        ws.deviceKind = static_cast<DeviceKind>(1 + data[1] % 6);
        engine.port().directSettings.port.portName.assign("Com2");
        engine.openDirectPort();
    } else {
        ws.deviceKind = form == 1 ? kind::TarnV4 : form == 2 ? kind::MiraV6 : kind::Vela;
        ws.velaVersionIndex = static_cast<uint8_t>(data[1] % 12);
        engine.port().modemSettings.port.portName.assign("Com4");
        engine.openModemPort();
        ws.sessionMode = SessionMode::Open;
        ws.setTransferState(TransferState::ModemReady);
    }
    online.open();
    if (data[1] & 0x80)
        online.showTroubles();
    if (data[1] & 0x40)
        online.setClock({12, 30, 1, 2, 2026});
    online.pressKey(data[1] % 12, (data[1] & 0x20) ? KeyInput::Mouse : KeyInput::Keyboard);

    std::span<const uint8_t> line = rest;
    while (!line.empty()) {
        const std::size_t chunk = std::min<std::size_t>(line.size(), (line[0] % 64) + 1);
        device.feed(line.first(chunk));
        line = line.subspan(chunk);
        clock.advance(Millis(line.empty() ? 0 : line[0] * 8));
        const TransferState state = ws.transferState();
        if (state != TransferState::Idle && state != TransferState::Online &&
            state != TransferState::ModemReady && state != TransferState::ModemOnline &&
            state != TransferState::Modem)
            __builtin_trap();
    }
    clock.advance(Millis(30'000));
    // The cycle never gives up by itself: with the keypad open and the port there, it still polls.
    if (!online.stopped() && ws.transferState() != TransferState::Online &&
        ws.transferState() != TransferState::ModemOnline && ws.transferState() != TransferState::Idle &&
        ws.transferState() != TransferState::Modem)
        __builtin_trap();
    online.close();
    return 0;
}
