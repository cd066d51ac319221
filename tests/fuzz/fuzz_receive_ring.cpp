// The receive handler fed a noisy line in every state and window: resynchronisation, the framed-receive
// trimming, the routing and handlers that search, peek, read and skip in the ring must stay inside it
// whatever arrives, and the response timer may fire in between.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "link/serial_port.h"
#include "sim/fake_serial_device.h"

namespace {

using namespace panlink;

// A handler in the manner of the reply handlers: find a header, wait for a frame, take it or skip a byte.
void consume(RingBuffer& ring, uint8_t style) {
    switch (style % 4) {
        case 0: {
            const int header = ring.find("\x01OK.PCF");
            if (header < 0)
                return;
            ring.skipTo(header);
            std::array<uint8_t, 266> frame{};
            if (ring.read(frame))
                return;
            std::array<uint8_t, 9> ack{};
            ring.peek(ack);
            return;
        }
        case 1: {
            const int offset = ring.findOffset("\x01NG.");
            if (offset >= 0)
                ring.skip(static_cast<std::size_t>(offset) + 1);
            return;
        }
        case 2:
            if (ring.available() >= 7 && ring.peekByte(1) == 0xFF)
                ring.skip(ring.peekByte(2) & 0x0F);
            return;
        default:
            ring.skip(ring.at(0) % 8);
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    VirtualScheduler clock;
    sim::FakeSerialDevice device(&clock);
    Engine engine(HostServices{nullptr, nullptr, &clock, nullptr}, device);
    Workspace& ws = engine.workspace();
    TSerialPort& port = engine.port();
    port.directSettings.port.portName.assign("Com2");
    port.openPort(PortRole::Direct);
    // The claimant that steers the routing.
    const Claimant claimants[] = {Claimant::None,          Claimant::Gsm,           Claimant::RadioBase,
                                  Claimant::LocalSpeedSearch, Claimant::LocalTarnConnection,
                                  Claimant::RadioReceiver, Claimant::NewRemoteControl, Claimant::Online};
    port.claim(claimants[data[2] % std::size(claimants)]);

    ws.setTransferState(static_cast<TransferState>(data[0] & 0x0F));
    ws.sessionMode = static_cast<SessionMode>(data[0] >> 6);
    ws.deviceKind = data[1];
    const uint8_t style = data[3];
    for (std::size_t r = 0; r < kReceiverCount; ++r) {
        port.setReceiver(static_cast<Receiver>(r), [style](RingBuffer& ring) { consume(ring, style); });
    }
    for (int s = 0; s < 16; ++s)
        port.setRetry(static_cast<TransferState>(s), [&port] { port.send("\x01RD.PCF0\r"); });
    port.responseTimer().setInterval(Millis(20));
    port.responseTimer().start();

    std::span<const uint8_t> rest(data + 4, size - 4);
    while (!rest.empty()) {
        const std::size_t chunk = std::min<std::size_t>(rest.size(), (rest[0] % 64) + 1);
        device.feed(rest.first(chunk));
        rest = rest.subspan(chunk);
        clock.advance(Millis(chunk));
        if (port.ring().available() > RingBuffer::kCapacity)
            __builtin_trap();
    }
    return 0;
}
