// The Telnet COM-PORT option (RFC 2217) from hand-written byte sequences: the client's negotiation and line
// settings, the server's answers, escaping both ways, and a server that refuses the option.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "link/rfc2217_client.h"
#include "link/rfc2217_port_name.h"
#include "link/rfc2217_server.h"

namespace panlink {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr LineSettings k4800e1{4800, 8, Parity::Even, StopBits::One};

// IAC SB COM-PORT-OPTION <payload> IAC SE, the payload as it stands on the wire (already escaped).
Bytes sub(const Bytes& payload) {
    Bytes bytes(payload.size() + 5);
    bytes[0] = 0xFF;
    bytes[1] = 0xFA;
    bytes[2] = 0x2C;
    std::copy(payload.begin(), payload.end(), bytes.begin() + 3);
    bytes[payload.size() + 3] = 0xFF;
    bytes[payload.size() + 4] = 0xF0;
    return bytes;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The server's answers to the client's opening offer: binary both ways, no go-ahead both ways, COM-PORT.
const Bytes kServerAgrees = {0xFF, 0xFD, 0x00, 0xFF, 0xFB, 0x00, 0xFF, 0xFD, 0x03, 0xFF, 0xFB, 0x03, 0xFF, 0xFD, 0x2C};

Bytes feed(telnet::TelnetEndpoint& end, const Bytes& wire) {
    Bytes data;
    end.receive(wire, data);
    return data;
}

Rfc2217Client readyClient() {
    Rfc2217Client client(k4800e1);
    client.start();
    feed(client, kServerAgrees);
    client.takeOutgoing();
    return client;
}

TEST(Rfc2217Client, offersTheOptionsThenSendsTheLineOnceTheServerAgrees) {
    Rfc2217Client client(k4800e1);
    client.setDtr(true);  // remembered until the option is agreed
    client.start();
    EXPECT_EQ(client.takeOutgoing(),
              (Bytes{0xFF, 0xFB, 0x00, 0xFF, 0xFD, 0x00, 0xFF, 0xFB, 0x03, 0xFF, 0xFD, 0x03, 0xFF, 0xFB, 0x2C}));
    EXPECT_EQ(client.state(), Rfc2217Client::State::Negotiating);
    client.setParity(Parity::Even);
    client.send(Bytes{0x01, 0xFF});
    EXPECT_FALSE(client.hasOutgoing()) << "no subnegotiation and no data before the option is agreed";

    // The answers to our own requests are not answered again.
    EXPECT_TRUE(feed(client, kServerAgrees).empty());
    EXPECT_EQ(client.state(), Rfc2217Client::State::Ready);
    EXPECT_EQ(client.takeOutgoing(), cat({sub({0x00}),                          // signature request
                                          sub({0x01, 0x00, 0x00, 0x12, 0xC0}),  // SET-BAUDRATE 4800
                                          sub({0x02, 0x08}),                    // SET-DATASIZE 8
                                          sub({0x03, 0x03}),                    // SET-PARITY even
                                          sub({0x04, 0x01}),                    // SET-STOPSIZE 1
                                          sub({0x05, 0x01}),                    // SET-CONTROL no flow control
                                          sub({0x05, 0x08}),                    // SET-CONTROL DTR on
                                          sub({0x0B, 0xFF, 0xFF}),              // modem state mask 0xFF
                                          {0x01, 0xFF, 0xFF}}));                // the data that waited
}

// Every change on the open port goes out at once as its own subnegotiation.
TEST(Rfc2217Client, lineChangesAreTheFiveSubnegotiations) {
    struct Case {
        const char* what;
        std::function<void(Rfc2217Client&)> change;
        Bytes wire;
    };
    const Case cases[] = {
        {"baud 9600", [](auto& c) { c.setBaudRate(9600); }, sub({0x01, 0x00, 0x00, 0x25, 0x80})},
        {"baud 921600", [](auto& c) { c.setBaudRate(921600); }, sub({0x01, 0x00, 0x0E, 0x10, 0x00})},
        {"baud 255, escaped", [](auto& c) { c.setBaudRate(255); }, sub({0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF})},
        {"7 data bits", [](auto& c) { c.setDataBits(7); }, sub({0x02, 0x07})},
        {"no parity", [](auto& c) { c.setParity(Parity::None); }, sub({0x03, 0x01})},
        {"odd parity", [](auto& c) { c.setParity(Parity::Odd); }, sub({0x03, 0x02})},
        {"space parity", [](auto& c) { c.setParity(Parity::Space); }, sub({0x03, 0x05})},
        {"two stop bits", [](auto& c) { c.setStopBits(StopBits::Two); }, sub({0x04, 0x02})},
        {"1.5 stop bits", [](auto& c) { c.setStopBits(StopBits::OneAndHalf); }, sub({0x04, 0x03})},
        {"DTR on", [](auto& c) { c.setDtr(true); }, sub({0x05, 0x08})},
        {"DTR off", [](auto& c) { c.setDtr(false); }, sub({0x05, 0x09})},
        {"RTS on", [](auto& c) { c.setRts(true); }, sub({0x05, 0x0B})},
        {"RTS off", [](auto& c) { c.setRts(false); }, sub({0x05, 0x0C})},
        {"purge", [](auto& c) { c.purgeServerInput(); }, sub({0x0C, 0x01})},
    };
    for (const Case& c : cases) {
        Rfc2217Client client = readyClient();
        c.change(client);
        EXPECT_EQ(client.takeOutgoing(), c.wire) << c.what;
    }
}

TEST(Rfc2217Client, escapesDataBothWaysAndKeepsCommandsOutOfIt) {
    Rfc2217Client client = readyClient();
    client.send(Bytes{0x01, 0xFF, 0x0D, 0x00, 0xFF, 0xFF});
    EXPECT_EQ(client.takeOutgoing(), (Bytes{0x01, 0xFF, 0xFF, 0x0D, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));

    // Data with a doubled 0xFF, a NOP, the server's confirmations and a modem state notification between
    // the bytes, the last one with an escaped 0xFF inside the subnegotiation.
    const Bytes wire = cat({{0x01, 0xFF, 0xFF, 0x02, 0xFF, 0xF1, 0x0D, 0x00},
                            sub({0x65, 0x00, 0x00, 0x12, 0xC0}),
                            {0x03},
                            sub({0x66, 0x08}),
                            sub({0x67, 0x03}),
                            sub({0x68, 0x01}),
                            sub({0x6B, 0x31}),
                            {0xFF},
                            {0xFF, 0x04},
                            sub({0x64, 'P', 0xFF, 0xFF})});
    const Bytes expected{0x01, 0xFF, 0x02, 0x0D, 0x00, 0x03, 0xFF, 0x04};
    EXPECT_EQ(feed(client, wire), expected);
    EXPECT_EQ(client.confirmed().baudRate, 4800u);
    EXPECT_EQ(client.confirmed().dataBits, 8);
    EXPECT_EQ(client.confirmed().parity, Parity::Even);
    EXPECT_EQ(client.confirmed().stopBits, StopBits::One);
    EXPECT_TRUE(client.lineConfirmed());
    EXPECT_TRUE(client.cts());
    EXPECT_EQ(client.serverSignature(), std::string("P\xFF"));

    // The same bytes one at a time: every command may be split anywhere.
    Rfc2217Client split = readyClient();
    Bytes data;
    for (const uint8_t byte : wire)
        split.receive(Bytes{byte}, data);
    EXPECT_EQ(data, expected);
    EXPECT_TRUE(split.cts());

    feed(client, sub({0x6B, 0x01}));
    EXPECT_FALSE(client.cts());
    // The server answers with the speed it runs: one it did not take is confirmed as it stands.
    client.setBaudRate(9600);
    feed(client, sub({0x65, 0x00, 0x00, 0x12, 0xC0}));
    EXPECT_TRUE(client.lineConfirmed());
    EXPECT_EQ(client.confirmed().baudRate, 4800u);
    // A setting sent again is confirmed only by its own answer, not by one still under way.
    client.setBaudRate(2400);
    client.setBaudRate(9600);
    feed(client, sub({0x65, 0x00, 0x00, 0x09, 0x60}));
    EXPECT_FALSE(client.lineConfirmed());
    feed(client, sub({0x65, 0x00, 0x00, 0x25, 0x80}));
    EXPECT_TRUE(client.lineConfirmed());
    EXPECT_EQ(client.confirmed().baudRate, 9600u);
}

// A server that has not agreed to binary speaks virtual-terminal text: a carriage return travels as CR NUL.
TEST(Rfc2217Client, withoutBinaryACarriageReturnTravelsAsCrNul) {
    Rfc2217Client client(k4800e1);
    client.start();
    feed(client, Bytes{0xFF, 0xFE, 0x00, 0xFF, 0xFC, 0x00, 0xFF, 0xFD, 0x2C});
    ASSERT_EQ(client.state(), Rfc2217Client::State::Ready);
    client.takeOutgoing();
    client.send(Bytes{'A', 'T', 0x0D, 0x0D, 0x0A});
    EXPECT_EQ(client.takeOutgoing(), (Bytes{'A', 'T', 0x0D, 0x00, 0x0D, 0x00, 0x0A}));
    Bytes data;
    client.receive(Bytes{'O', 'K', 0x0D}, data);
    client.receive(Bytes{0x00, 0x0D, 0x0A, 0x00}, data);
    EXPECT_EQ(data, (Bytes{'O', 'K', 0x0D, 0x0D, 0x0A, 0x00}));
}

TEST(Rfc2217Client, aServerThatRefusesTheOptionOrEchoesIsAnswered) {
    Rfc2217Client client(k4800e1);
    client.start();
    client.takeOutgoing();
    // WILL ECHO is refused (the frames would come back), DONT COM-PORT ends the negotiation.
    feed(client, Bytes{0xFF, 0xFB, 0x01, 0xFF, 0xFE, 0x2C});
    EXPECT_EQ(client.takeOutgoing(), (Bytes{0xFF, 0xFE, 0x01}));
    EXPECT_EQ(client.state(), Rfc2217Client::State::Refused);
    client.setBaudRate(9600);
    EXPECT_FALSE(client.hasOutgoing());

    // A server may offer first; an option asked for twice is not answered twice.
    Rfc2217Client offered(k4800e1);
    feed(offered, Bytes{0xFF, 0xFD, 0x2C, 0xFF, 0xFD, 0x2C, 0xFF, 0xFD, 0x18});
    EXPECT_EQ(offered.state(), Rfc2217Client::State::Ready);
    const Bytes out = offered.takeOutgoing();
    ASSERT_GE(out.size(), 6u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), (Bytes{0xFF, 0xFB, 0x2C}));
    EXPECT_EQ(Bytes(out.end() - 3, out.end()), (Bytes{0xFF, 0xFC, 0x18}));
}

TEST(Rfc2217Client, holdsDataWhileTheServerAsksForAPause) {
    Rfc2217Client client = readyClient();
    feed(client, sub({0x6C}));
    client.send(Bytes{0x01, 0xFF});
    EXPECT_FALSE(client.hasOutgoing());
    feed(client, sub({0x6D}));
    EXPECT_EQ(client.takeOutgoing(), (Bytes{0x01, 0xFF, 0xFF}));
}

TEST(Rfc2217Server, appliesAndConfirmsWhatTheClientSets) {
    Rfc2217Server server(k4800e1, "panlink-sim");
    feed(server, Bytes{0xFF, 0xFB, 0x2C, 0xFF, 0xFD, 0x00, 0xFF, 0xFD, 0x01});
    EXPECT_EQ(server.takeOutgoing(), (Bytes{0xFF, 0xFD, 0x2C, 0xFF, 0xFB, 0x00, 0xFF, 0xFC, 0x01}));
    ASSERT_TRUE(server.comPortAgreed());

    struct Case {
        Bytes request;
        Bytes answer;
    };
    const Case cases[] = {
        {sub({0x01, 0x00, 0x00, 0x09, 0x60}), sub({0x65, 0x00, 0x00, 0x09, 0x60})},
        {sub({0x01, 0x00, 0x00, 0x00, 0x00}), sub({0x65, 0x00, 0x00, 0x09, 0x60})},  // asks for the speed
        {sub({0x02, 0x07}), sub({0x66, 0x07})},
        {sub({0x02, 0x09}), sub({0x66, 0x07})},  // no such size: the current one
        {sub({0x03, 0x02}), sub({0x67, 0x02})},
        {sub({0x04, 0x02}), sub({0x68, 0x02})},
        {sub({0x05, 0x08}), sub({0x69, 0x08})},
        {sub({0x05, 0x0C}), sub({0x69, 0x0C})},
        {sub({0x05, 0x07}), sub({0x69, 0x08})},
        {sub({0x0B, 0xFF, 0xFF}), sub({0x6F, 0xFF, 0xFF})},
        {sub({0x0C, 0x01}), sub({0x70, 0x01})},
        {sub({0x00}), sub({0x64, 'p', 'a', 'n', 'l', 'i', 'n', 'k', '-', 's', 'i', 'm'})},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(feed(server, c.request).empty());
        EXPECT_EQ(server.takeOutgoing(), c.answer);
    }
    EXPECT_EQ(server.line(), (LineSettings{2400, 7, Parity::Odd, StopBits::Two}));
    EXPECT_TRUE(server.dtr());
    EXPECT_FALSE(server.rts());
    EXPECT_TRUE(server.takePurgeRequest());
    EXPECT_FALSE(server.takePurgeRequest());

    server.setModemState(rfc2217::kModemStateCts);
    EXPECT_EQ(server.takeOutgoing(), sub({0x6B, 0x11}));
    server.setModemState(rfc2217::kModemStateCts);
    EXPECT_FALSE(server.hasOutgoing());
}

TEST(Rfc2217Server, refusingTheOptionIgnoresItsSubnegotiations) {
    Rfc2217Server server(k4800e1, "x", Rfc2217Server::ComPort::Refuse);
    feed(server, cat({{0xFF, 0xFB, 0x2C}, sub({0x01, 0x00, 0x00, 0x09, 0x60})}));
    EXPECT_EQ(server.takeOutgoing(), (Bytes{0xFF, 0xFE, 0x2C}));
    EXPECT_EQ(server.line(), k4800e1);
}

// The two ends wired to each other: they settle, the server takes the client's line, and every byte value
// crosses both ways.
TEST(Rfc2217, clientAndServerSettleAndCarryEveryByte) {
    Rfc2217Client client(LineSettings{2400, 8, Parity::None, StopBits::One});
    Rfc2217Server server(k4800e1, "sim");
    client.setDtr(true);
    client.start();
    Bytes atServer;
    Bytes atClient;
    for (int round = 0; round < 10 && (client.hasOutgoing() || server.hasOutgoing()); ++round) {
        server.receive(client.takeOutgoing(), atServer);
        client.receive(server.takeOutgoing(), atClient);
    }
    EXPECT_FALSE(client.hasOutgoing() || server.hasOutgoing()) << "the two ends settle";
    ASSERT_EQ(client.state(), Rfc2217Client::State::Ready);
    EXPECT_EQ(server.line(), client.line());
    EXPECT_TRUE(server.dtr());
    EXPECT_EQ(client.serverSignature(), "sim");
    EXPECT_TRUE(client.lineConfirmed());
    EXPECT_TRUE(atServer.empty() && atClient.empty());

    Bytes every(256);
    for (int i = 0; i < 256; ++i)
        every[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
    client.send(every);
    server.receive(client.takeOutgoing(), atServer);
    server.sendData(every);
    client.receive(server.takeOutgoing(), atClient);
    EXPECT_EQ(atServer, every);
    EXPECT_EQ(atClient, every);
}

TEST(NetworkPortName, namesAreParsedOrRefused) {
    struct Case {
        const char* name;
        bool valid;
        NetworkPortName::Protocol protocol;
        const char* host;
        uint16_t port;
    };
    using P = NetworkPortName::Protocol;
    const Case cases[] = {
        {"tcp://127.0.0.1:4001", true, P::RawTcp, "127.0.0.1", 4001},
        {"RFC2217://converter.local:23/", true, P::Rfc2217, "converter.local", 23},
        {"rfc2217://[::1]:65535", true, P::Rfc2217, "::1", 65535},
        {"rfc2217://::1:4001", false, P::Rfc2217, "", 0},
        {"tcp://host:0", false, P::RawTcp, "", 0},
        {"tcp://host:65536", false, P::RawTcp, "", 0},
        {"tcp://host", false, P::RawTcp, "", 0},
        {"tcp://:4001", false, P::RawTcp, "", 0},
        {"tcp://ho st:4001", false, P::RawTcp, "", 0},
        {"tcp://host:40x1", false, P::RawTcp, "", 0},
        {"telnet://host:23", false, P::RawTcp, "", 0},
        {"Com2", false, P::RawTcp, "", 0},
    };
    for (const Case& c : cases) {
        const auto parsed = parseNetworkPortName(c.name);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.name;
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->protocol, c.protocol) << c.name;
        EXPECT_EQ(parsed->host, c.host) << c.name;
        EXPECT_EQ(parsed->port, c.port) << c.name;
    }
    EXPECT_TRUE(isNetworkPortName("TCP://nonsense"));
    EXPECT_FALSE(isNetworkPortName("/dev/ttyUSB0"));
    EXPECT_EQ(parseNetworkPortName("rfc2217://[::1]:4001")->text(), "rfc2217://[::1]:4001");
}

}  // namespace
}  // namespace panlink
