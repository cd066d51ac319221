#pragma once

#include <memory>
#include <string>

#include "link/line_settings.h"

namespace panlink::sim::app {

class NetworkLine;

// The simulator's end of a serial line: the master of a new pseudo-terminal, an existing serial device, or a
// serial port over the network.
struct Line {
    int fd = -1;        // where the simulator reads and writes, non-blocking
    int holdFd = -1;    // the pty's slave side, held open so that the master survives a client closing it
    std::string path;   // what a client opens
    std::string error;  // why the line could not be opened
    std::unique_ptr<NetworkLine> network;  // instead of fd: a loopback listener and its client

    Line() = default;
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    Line(Line&& other) noexcept;
    ~Line();
};

// A new pseudo-terminal in raw mode.
Line openPseudoTerminal();
// An existing serial device set to the given line settings, raw.
Line openSerialDevice(const std::string& path, const LineSettings& line);
// A serial port over the network on the loopback address: "tcp:PORT" or "rfc2217:PORT".
Line listenOnNetwork(const std::string& where, const LineSettings& deviceLine);

}  // namespace panlink::sim::app
