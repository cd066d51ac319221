// The direct-cable transfers fed whatever a line can carry: the block read and write reply handlers and the
// keypad frame search must stay inside the ring and the images, and every state they leave must be one a
// transfer can be in, whatever arrives and whenever the response timer fires in between.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "sim/fake_serial_device.h"

namespace {

using namespace panlink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    VirtualScheduler clock;
    sim::FakeSerialDevice device(&clock);
    Engine engine(HostServices{nullptr, nullptr, &clock, nullptr}, device);
    Workspace& ws = engine.workspace();
    engine.port().directSettings.port.portName.assign("Com2");
    engine.openDirectPort();
    DirectTransfers& transfers = engine.direct();

    // The kind the program works with: Tarn 1 to 6 (the definitions of 1 to 3 are missing here, which a read
    // that changes the kind must survive too).
    ws.deviceKind = static_cast<DeviceKind>(4 + data[0] % 3);
    ws.readFromPanel = (data[0] & 0x80) != 0;
    switch (data[1] % 6) {
        case 0:
            transfers.read();
            break;
        case 1:
            transfers.write();
            break;
        case 2:
            transfers.readEvents();
            break;
        case 3:
            transfers.readKeypad(1 + data[2] % 4);
            break;
        case 4:
            transfers.writeKeypad(1 + data[2] % 4);
            break;
        default:
            // A write past its preliminary read.
            ws.setTransferState(TransferState::WriteConfig);
            transfers.blockWrite().start(data[2] % 4);
            break;
    }

    std::span<const uint8_t> rest(data + 3, size - 3);
    while (!rest.empty()) {
        const std::size_t chunk = std::min<std::size_t>(rest.size(), (rest[0] % 96) + 1);
        device.feed(rest.first(chunk));
        rest = rest.subspan(chunk);
        clock.advance(Millis(rest.empty() ? 0 : rest[0] * 4));
        if (toByte(ws.transferState()) > toByte(TransferState::LcdWrite))
            __builtin_trap();
    }
    clock.runUntilIdle(Millis(60'000));
    if (transfers.busy())
        __builtin_trap();
    return 0;
}
