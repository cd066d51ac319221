#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/host.h"
#include "link/line_settings.h"

namespace panlink::sim {

// A simulated device on a serial line. It owns its memory, event ring, keypad and line state and answers the
// bytes it receives the way the real device does; it shares only primitives (XorSum, scramblers, key tables)
// with the program's protocol code, so it is a second implementation that catches the first one's mistakes.
class DeviceModel {
public:
    virtual ~DeviceModel() = default;

    // "tarn4" and the like: the name panlink-sim takes.
    virtual std::string_view name() const = 0;

    // Bytes that arrived from the line at the given time.
    virtual void receive(std::span<const uint8_t> bytes, Millis now) = 0;
    // Bytes the device has ready for the line, oldest first; taking them empties the queue.
    virtual std::vector<uint8_t> takeOutput() = 0;

    // The line the device speaks when nothing else is said (panlink-sim sets a real device to it).
    virtual LineSettings line() const = 0;
    // Whether characters sent in this framing and speed reach the device intact; others arrive garbled.
    virtual bool acceptsLine(const LineSettings& line) const { return line == this->line(); }

    // Devices that act on their own (a modem that rings, a panel that calls) want the time now and then,
    // even when nothing arrives; the server then calls tick() at least every few milliseconds.
    virtual bool timed() const { return false; }
    virtual void tick(Millis /*now*/) {}
};

}  // namespace panlink::sim
