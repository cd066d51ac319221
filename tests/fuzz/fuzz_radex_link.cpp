// The radio receiver's link fed whatever a line can carry, in pieces, with the response timer running in
// between: the entry parser and every handler must stay inside the ring and the table of 341 entries, and an
// aborted exchange must end.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "modules/receiver/radex_link.h"
#include "modules/receiver/remote_table.h"
#include "sim/fake_serial_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace panlink;
    if (size < 2)
        return 0;
    VirtualScheduler clock;
    sim::FakeSerialDevice device(&clock);
    Engine engine(HostServices{nullptr, nullptr, &clock, nullptr}, device);
    Workspace& ws = engine.workspace();
    engine.port().directSettings.port.portName.assign("Com2");
    engine.openDirectPort();
    receiver::RemoteTable table;
    receiver::RadexLink::Settings settings;
    settings.silenceLimit = Millis(5000);
    receiver::RadexLink link(ws, engine.port(), clock, table, settings);
    link.open();
    if ((data[0] & 1) != 0)
        link.read();

    // Each piece: a length byte, the bytes, a pause; the first byte's lowest bit starts a read at once, its
    // other bits choose exchanges on the way.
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
                link.write();
                break;
            case 3:
                if (piece % 5 == 0)
                    link.abort();
                break;
            case 4:
                link.readTimes();
                break;
            case 5:
                link.writeTimes({piece % 7, 1, 2, 3});
                break;
            case 6:
                link.askLastRemote();
                break;
            default:
                break;
        }
    }
    link.abort();
    clock.advance(Millis(2000));
    if (link.busy())
        __builtin_trap();
    link.close();
    return 0;
}
