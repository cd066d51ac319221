// The Gatra link fed whatever a line can carry, in pieces, with the poll timer running in between: the frame
// parser and every response handler must stay inside the ring, the images and the payloads, and a transfer
// must always be in a state it can end from.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "modules/gsm/gatra_link.h"
#include "sim/fake_serial_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace panlink;
    if (size < 2)
        return 0;
    VirtualScheduler clock;
    sim::FakeSerialDevice device(&clock);
    Engine engine(HostServices{nullptr, nullptr, &clock, nullptr}, device);
    Workspace& ws = engine.workspace();
    ws.deviceKind = kind::Gsm;
    engine.port().directSettings.port.portName.assign("Com2");
    engine.openDirectPort();
    gsm::GatraLink::Settings settings;
    settings.readAfterLogin = (data[0] & 1) != 0;
    settings.keepOwnData = (data[0] & 0x80) != 0;
    gsm::GatraLink link(ws, engine.port(), clock, settings);
    link.open();

    // Each piece: a length byte, the characters, a pause; the first byte's bits choose commands on the way.
    std::span<const uint8_t> rest(data + 1, size - 1);
    int piece = 0;
    while (!rest.empty()) {
        const std::size_t length = std::min<std::size_t>(rest.size() - 1, rest[0] % 128);
        device.feed(rest.subspan(1, length));
        rest = rest.subspan(1 + length);
        clock.advance(Millis(rest.empty() ? 0 : rest[0] * 4));
        switch ((data[0] >> (1 + piece++ % 3)) & 3) {
            case 1:
                link.write(piece % 3 == 0   ? gsm::GatraWriteScope::ChangedBlocks
                           : piece % 3 == 1 ? gsm::GatraWriteScope::AllBlocks
                                            : gsm::GatraWriteScope::ChangedBlocksWhenKnown);
                break;
            case 2:
                link.read();
                break;
            case 3:
                if (piece % 5 == 0)
                    link.abort();
                break;
            default:
                break;
        }
        const auto& state = link.state();
        if (state.readCursor > link.lastBlock() || state.writeCursor > link.lastBlock() ||
            (state.readCursor >= 0 && state.writeCursor >= 0))
            __builtin_trap();
    }
    link.abort();
    if (link.transferRunning() || ws.transferState() != TransferState::Idle)
        __builtin_trap();
    return 0;
}
