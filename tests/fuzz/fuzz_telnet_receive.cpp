// The receive path of a serial port over the network: whatever a converter (or anything listening on its
// address) sends, the Telnet client with the COM-PORT option must stay inside its buffers, never hand a
// command over as data, never hand over more data than arrived, and keep answering in bounded amounts. The
// simulator's server side gets the same bytes. The first byte picks how the input is split into reads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/rfc2217_client.h"
#include "link/rfc2217_server.h"

using namespace panlink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const uint8_t split = data[0];
    std::span<const uint8_t> rest(data + 1, size - 1);

    Rfc2217Client client(LineSettings{4800, 8, Parity::Even, StopBits::One});
    Rfc2217Server server(LineSettings{9600, 8, Parity::None, StopBits::One}, "fuzz");
    client.start();
    client.takeOutgoing();
    std::vector<uint8_t> clientData;
    std::vector<uint8_t> serverData;
    std::size_t fed = 0;
    std::size_t queued = 0;  // data bytes handed to the client to send
    while (!rest.empty()) {
        const std::size_t chunk = std::min<std::size_t>(rest.size(), (split % 16) + 1 + (rest[0] % 7));
        client.receive(rest.first(chunk), clientData);
        server.receive(rest.first(chunk), serverData);
        fed += chunk;
        // Whatever arrives, the client's answers stay in proportion to it; the data sent before the line was
        // agreed on goes out with them (each byte at most doubled), once.
        if (client.takeOutgoing().size() > 64 + 8 * chunk + 2 * queued ||
            server.takeOutgoing().size() > 256 + 8 * chunk)
            __builtin_trap();
        // The link works the line between reads.
        client.setBaudRate(2400 + rest[0]);
        client.send(rest.first(1));
        ++queued;
        client.takeOutgoing();
        rest = rest.subspan(chunk);
    }
    if (clientData.size() > fed || serverData.size() > fed)
        __builtin_trap();

    // The data handed over crosses a settled pair of ends unchanged.
    Rfc2217Client a(LineSettings{});
    Rfc2217Server b(LineSettings{}, "b");
    a.start();
    std::vector<uint8_t> none;
    for (int round = 0; round < 8; ++round) {
        b.receive(a.takeOutgoing(), none);
        a.receive(b.takeOutgoing(), none);
    }
    if (!none.empty() || a.state() != Rfc2217Client::State::Ready)
        __builtin_trap();
    std::vector<uint8_t> crossed;
    b.sendData(clientData);
    a.receive(b.takeOutgoing(), crossed);
    if (crossed != clientData)
        __builtin_trap();
    return 0;
}
