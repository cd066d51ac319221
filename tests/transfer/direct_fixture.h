#pragma once

// A Tarn model on the virtual wire and the engine with its direct port open, all on one virtual clock: the
// way the protocol tests run a transfer with faults.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "sim/tarn_model.h"
#include "sim/virtual_wire.h"
#include "tests/support/test_engine.h"
#include "transfer/direct_transfers.h"

namespace panlink::testing {

class DirectFixture {
public:
    // The panel's data version, the kind the program works with, the wire's fault seed.
    DirectFixture(int panelVersion, DeviceKind programKind, uint32_t seed = 7)
        : panel(panelVersion), wire(host.clock, panel, seed) {
        t.engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                                 loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
        t.ws.deviceKind = programKind;
        EXPECT_TRUE(t.engine.openDirectPort());
    }

    // Runs the clock until the transfer is over (or a minute of virtual time has passed).
    bool runToEnd(Millis limit = Millis(120'000)) {
        return t.clock.runUntil([&] { return !transfers.busy(); }, limit);
    }

    // The frames the panel took, of one kind, by block.
    std::vector<int> blocksOf(sim::TarnFrame::Kind kind) const {
        std::vector<int> blocks;
        for (const auto& frame : panel.received())
            if (frame.kind == kind)
                blocks.push_back(frame.block);
        return blocks;
    }
    // Every frame's kind and block as text, "R0 C0 D0 ... X" (read, command, data, closing), in order.
    std::string conversation() const {
        std::string text;
        for (const auto& frame : panel.received()) {
            if (!text.empty())
                text += ' ';
            switch (frame.kind) {
                case sim::TarnFrame::Kind::BlockRead:
                    text += 'R';
                    break;
                case sim::TarnFrame::Kind::BlockCommand:
                    text += 'C';
                    break;
                case sim::TarnFrame::Kind::BlockData:
                    text += 'D';
                    break;
                case sim::TarnFrame::Kind::Close:
                    text += 'X';
                    break;
                default:
                    text += '?';
                    break;
            }
            if (frame.kind != sim::TarnFrame::Kind::Close)
                text += std::to_string(frame.block);
            if (frame.refused)
                text += '!';
        }
        return text;
    }

    // Edits each of the next `count` bursts the panel sends.
    void editReplies(int count, const std::function<void(std::vector<uint8_t>&)>& edit) {
        for (int i = 0; i < count; ++i)
            wire.editNextReply(edit);
    }

    TestHost host;
    sim::TarnModel panel;
    sim::VirtualWire wire;
    TestEngine t{host, wire.hostPort()};
    TSerialPort& port = t.engine.port();
    DirectTransfers& transfers = t.engine.direct();
};

// Flips one bit of the first data byte of a 266-byte block reply; other bursts pass unchanged.
inline void flipDataBit(std::vector<uint8_t>& reply) {
    if (reply.size() == 266)
        reply[9] ^= 0x10;
}

}  // namespace panlink::testing
