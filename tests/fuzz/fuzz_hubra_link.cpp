// The radio base's link fed whatever a line can carry, in pieces, with the poll and transfer timers running
// in between: the frame parser and every response handler must stay inside the ring, the records and the
// device table, and a transfer must always end when it is aborted.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "modules/radiobase/hubra_link.h"
#include "sim/fake_serial_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace panlink;
    if (size < 2)
        return 0;
    VirtualScheduler clock;
    sim::FakeSerialDevice device(&clock);
    Engine engine(HostServices{nullptr, nullptr, &clock, nullptr}, device);
    Workspace& ws = engine.workspace();
    ws.deviceKind = kind::RadioBase;
    engine.port().directSettings.port.portName.assign("Com2");
    engine.openDirectPort();
    radiobase::HubraLink::Settings settings;
    settings.readOnConnect = (data[0] & 1) != 0;
    radiobase::HubraLink link(ws, engine.port(), clock, settings);
    link.open();

    // Each piece: a length byte, the bytes, a pause; the first byte's bits choose commands on the way.
    std::span<const uint8_t> rest(data + 1, size - 1);
    int piece = 0;
    while (!rest.empty()) {
        const std::size_t length = std::min<std::size_t>(rest.size() - 1, rest[0] % 128);
        device.feed(rest.subspan(1, length));
        rest = rest.subspan(1 + length);
        clock.advance(Millis(rest.empty() ? 0 : rest[0] * 4));
        switch ((data[0] >> (1 + piece++ % 3)) & 7) {
            case 1:
                link.read();
                break;
            case 2:
                link.write(piece % 2 == 0);
                break;
            case 3:
                if (piece % 5 == 0)
                    link.abort();
                break;
            case 4:
                link.synchronise();
                break;
            case 5:
                link.setTestMode(piece % 2 == 0);
                break;
            case 6:
                link.clearTamperMemory();
                break;
            default:
                break;
        }
        if (link.readCursor() >= 0 && link.writeCursor() >= 0)
            __builtin_trap();
    }
    link.abort();
    if (link.transferRunning())
        __builtin_trap();
    link.close();
    return 0;
}
