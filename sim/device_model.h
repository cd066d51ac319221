#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/host.h"

namespace panlink::sim {

// A simulated device on a serial line. It owns its memory, event ring, keypad and line state and answers the
// bytes it receives the way the real device does; it shares only primitives (XorSum, scramblers, key tables)
// with the program's protocol code, so it is a second implementation that catches the first one's mistakes.
class DeviceModel {
public:
    virtual ~DeviceModel() = default;
    // Bytes that arrived from the line at the given time.
    virtual void receive(std::span<const uint8_t> bytes, Millis now) = 0;
    // Bytes the device has ready for the line, oldest first; taking them empties the queue.
    virtual std::vector<uint8_t> takeOutput() = 0;
};

}  // namespace panlink::sim
