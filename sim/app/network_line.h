#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/line_settings.h"
#include "link/rfc2217_server.h"

namespace panlink::sim::app {

// The simulator's end of a serial port over the network, as a serial-to-Ethernet converter offers it: a
// listener on the loopback address and one client at a time (a new client takes the place of the last),
// raw or speaking Telnet with the COM-PORT option. The option's line settings are the client's side of the
// serial line, so that a client at the wrong speed hears garbage as on a pseudo-terminal.
class NetworkLine {
public:
    enum class Protocol { RawTcp, Rfc2217 };

    // "tcp:PORT" or "rfc2217:PORT" (PORT 0 takes a free one); empty with `error` set when it cannot listen.
    static std::unique_ptr<NetworkLine> listen(const std::string& where, const LineSettings& deviceLine,
                                               std::string& error);
    ~NetworkLine();
    NetworkLine(const NetworkLine&) = delete;
    NetworkLine& operator=(const NetworkLine&) = delete;

    // What a client opens: "rfc2217://127.0.0.1:PORT".
    const std::string& address() const { return address_; }
    int listenFd() const { return listenFd_; }
    int clientFd() const { return clientFd_; }

    // Takes a waiting client.
    void accept();
    // Reads what the client sent; the data among it is appended to `data`. False when the client went away
    // (it is closed then).
    bool read(std::vector<uint8_t>& data);
    // Data for the client: escaped, queued and written as far as the socket takes it. Without a client it is
    // lost, as a converter's serial side talks to nobody.
    void send(std::span<const uint8_t> data);
    // Writes what is queued; true when bytes are still waiting for the socket.
    bool flush();
    bool blocked() const { return !pending_.empty(); }

    // The line the client set, when the protocol lets it set one.
    std::optional<LineSettings> clientLine() const;
    // Whether the client asked to drop what the device said and it has not heard yet.
    bool takePurgeRequest() { return telnet_ && telnet_->takePurgeRequest(); }

private:
    NetworkLine() = default;
    void dropClient();

    Protocol protocol_ = Protocol::RawTcp;
    LineSettings deviceLine_;
    int listenFd_ = -1;
    int clientFd_ = -1;
    std::string address_;
    std::unique_ptr<Rfc2217Server> telnet_;
    std::vector<uint8_t> pending_;
};

}  // namespace panlink::sim::app
