#include "link/rfc2217_port_name.h"

#include <algorithm>
#include <cctype>

namespace panlink {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

constexpr std::string_view kTcp = "tcp://";
constexpr std::string_view kRfc2217 = "rfc2217://";

}  // namespace

std::string NetworkPortName::text() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return std::string(protocol == Protocol::Rfc2217 ? kRfc2217 : kTcp) + (ipv6 ? "[" + host + "]" : host) +
           ":" + std::to_string(port);
}

bool isNetworkPortName(std::string_view name) {
    return startsWithNoCase(name, kTcp) || startsWithNoCase(name, kRfc2217);
}

std::optional<NetworkPortName> parseNetworkPortName(std::string_view name) {
    NetworkPortName parsed;
    if (startsWithNoCase(name, kTcp)) {
        name.remove_prefix(kTcp.size());
    } else if (startsWithNoCase(name, kRfc2217)) {
        parsed.protocol = NetworkPortName::Protocol::Rfc2217;
        name.remove_prefix(kRfc2217.size());
    } else {
        return std::nullopt;
    }
    // A trailing slash is what a copied address often carries; nothing else may follow the port.
    if (!name.empty() && name.back() == '/')
        name.remove_suffix(1);
    // The last colon separates the port, so "[::1]:4001" splits into "[::1]" and "4001".
    const std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view host = name.substr(0, colon);
    const std::string_view port = name.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos) {
        return std::nullopt;  // an IPv6 address needs its brackets
    }
    // At most five digits keeps the number small; 65536 to 99999 are refused below.
    if (host.empty() || port.empty() || port.size() > 5)
        return std::nullopt;
    for (const char c : host) {
        const auto u = static_cast<unsigned char>(c);
        // A colon reaches this check only from a bracketed host, since an unbracketed one was
        // refused above.
        if (!(std::isalnum(u) || c == '.' || c == '-' || c == '_' || c == ':' || c == '%'))
            return std::nullopt;
    }
    unsigned long number = 0;
    for (const char c : port) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + static_cast<unsigned long>(c - '0');
    }
    // Port 0 is refused, whether written "0" or "00000".
    if (number == 0 || number > 65535)
        return std::nullopt;
    parsed.host.assign(host);
    parsed.port = static_cast<uint16_t>(number);
    return parsed;
}

}  // namespace panlink
