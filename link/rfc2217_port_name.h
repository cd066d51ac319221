#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace panlink {

// A serial port reached over the network, as a port name gives it: "tcp://HOST:PORT" carries the bytes as
// they are (the line settings stay as the converter is set), "rfc2217://HOST:PORT" speaks Telnet with the
// COM-PORT option, so that the program sets the converter's line as it would set a local port. HOST is a
// name, an IPv4 address or an IPv6 address in brackets ("rfc2217://[::1]:4001").
struct NetworkPortName {
    enum class Protocol { RawTcp, Rfc2217 };
    Protocol protocol = Protocol::RawTcp;
    std::string host;
    uint16_t port = 0;

    // The name again, in its usual form ("rfc2217://10.0.0.5:4001").
    std::string text() const;
};

// Whether a name asks for a network port at all (its scheme), well formed or not.
bool isNetworkPortName(std::string_view name);
// The parts of a well-formed network port name; empty for anything else.
std::optional<NetworkPortName> parseNetworkPortName(std::string_view name);

}  // namespace panlink
