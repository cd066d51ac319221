// panlink-sim serving over the network on loopback: an RFC 2217 client on the device's line is answered
// (every 0xFF of the memory escaped on the way), one that set another speed or parity hears garbage as on a
// pseudo-terminal, and a raw TCP client, which cannot set a line, is answered as it is.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "link/rfc2217_client.h"
#include "link/rfc2217_port_name.h"
#include "sim/process/sim_process.h"
#include "tests/support/test_workspace.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

// A client on a plain socket, with the program's Telnet end when the name says rfc2217://.
class NetworkClient {
public:
    NetworkClient(const std::string& name, const panlink::LineSettings& line) : telnet_(line) {
        const auto parsed = panlink::parseNetworkPortName(name);
        if (!parsed)
            return;
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(parsed->port);
        ::inet_pton(AF_INET, parsed->host.c_str(), &address.sin_addr);
        // On a failed connect the socket is closed and fd_ reset to -1, so the destructor does not
        // close it a second time.
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        usesTelnet_ = parsed->protocol == panlink::NetworkPortName::Protocol::Rfc2217;
        // start() only queues the client's opening Telnet bytes; flush() is what puts them on the
        // socket before any data is sent.
        if (usesTelnet_) {
            telnet_.start();
            flush();
        }
    }
    ~NetworkClient() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool connected() const { return fd_ >= 0; }

    // On Telnet the client frames and escapes the data, and flush() writes what it queued; a raw
    // client writes the bytes as given.
    void send(const Bytes& data) {
        if (usesTelnet_) {
            telnet_.send(data);
            flush();
        } else {
            ASSERT_EQ(::write(fd_, data.data(), data.size()), ssize_t(data.size()));
        }
    }
    // Data for up to the limit, until count bytes came.
    Bytes receive(std::size_t count, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        // Polls in 20 ms steps until count decoded bytes are held or the limit passes; a read of 0
        // or an error ends the wait early.
        while (data_.size() < count && Clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            uint8_t buffer[1024];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            const std::span<const uint8_t> wire(buffer, static_cast<std::size_t>(n));
            if (usesTelnet_) {
                // Wire bytes are decoded by the Telnet client into data_, and anything it queued
                // in answer is flushed at once, so the program's negotiation is replied to while
                // waiting.
                telnet_.receive(wire, data_);
                flush();
            } else {
                data_.insert(data_.end(), wire.begin(), wire.end());
            }
        }
        // Returns everything gathered, which can be more than count, and empties data_ for the
        // next call.
        return std::exchange(data_, {});
    }

private:
    void flush() {
        const Bytes out = telnet_.takeOutgoing();
        if (!out.empty()) {
            ASSERT_EQ(::write(fd_, out.data(), out.size()), ssize_t(out.size()));
        }
    }

    int fd_ = -1;
    bool usesTelnet_ = false;
    panlink::Rfc2217Client telnet_;
    Bytes data_;
};

// Builds the frame 0x01, text, 0x0D; for example "RD.PCF1" becomes 9 bytes.
Bytes request(const std::string& text) {
    Bytes frame(text.size() + 2, 0x01);
    std::copy(text.begin(), text.end(), frame.begin() + 1);
    frame.back() = 0x0D;
    return frame;
}

TEST(PanlinkSimNetwork, answersTheClientOnTheDevicesLineOnly) {
    panlink::testing::TempDir dir;
    // Memory is 0xFF apart from the tag and bytes 300..399, so block 1 (256..511) is mostly 0xFF,
    // every one of which the Telnet path has to carry escaped.
    Bytes image(1024, 0xFF);
    const std::string tag = "VER.04";
    std::copy(tag.begin(), tag.end(), image.begin());
    for (std::size_t i = 300; i < 400; ++i)
        image[i] = static_cast<uint8_t>(i);
    const auto imageFile = dir.path() / "panel.bin";
    std::ofstream(imageFile, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), 1024);

    struct Case {
        const char* scheme;
        panlink::LineSettings line;
        bool answered;
    };
    const Case cases[] = {
        {"rfc2217", {4800, 8, panlink::Parity::Even, panlink::StopBits::One}, true},
        {"rfc2217", {9600, 8, panlink::Parity::Even, panlink::StopBits::One}, false},
        {"rfc2217", {4800, 8, panlink::Parity::Odd, panlink::StopBits::One}, false},  // a pty cannot tell
        {"rfc2217", {4800, 8, panlink::Parity::Even, panlink::StopBits::Two}, false},
        {"tcp", {9600, 8, panlink::Parity::None, panlink::StopBits::One}, true},  // the line is not the client's
    };
    for (const Case& c : cases) {
        panlink::sim::SimProcess sim(PANLINK_SIM_PROGRAM, {"--device", "tarn4", "--image", imageFile.string(),
                                                           "--listen", std::string(c.scheme) + ":0"});
        const std::string address = sim.waitForPty();
        ASSERT_EQ(address.rfind(std::string(c.scheme) + "://127.0.0.1:", 0), 0u) << address;
        NetworkClient client(address, c.line);
        ASSERT_TRUE(client.connected());
        client.send(request("RD.PCF1"));
        // A refused case waits only 700 ms, since no full reply is expected; an answered one gets
        // 5 s.
        const Bytes reply = client.receive(266, std::chrono::milliseconds(c.answered ? 5000 : 700));
        // Takes at most 8 bytes, so a short or empty reply still gives a head to compare.
        const std::string head(reply.begin(), reply.begin() + std::min<std::size_t>(8, reply.size()));
        if (c.answered) {
            ASSERT_EQ(reply.size(), 266u) << c.scheme << " " << c.line.baudRate;
            EXPECT_EQ(head, "\x01OK.PCF1");
            // Bytes 9..264 of the reply must equal memory 256..511, the 256 bytes of block 1.
            EXPECT_TRUE(std::equal(reply.begin() + 9, reply.begin() + 265, image.begin() + 256));
        } else {
            EXPECT_NE(head, "\x01OK.PCF1") << c.line.baudRate;
        }
        EXPECT_EQ(sim.stop(), 0);
    }
}

}  // namespace
