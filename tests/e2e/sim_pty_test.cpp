// panlink-sim as a client meets it: started as a program, found through its "PTY" line, spoken to with
// termios at 4800 baud, 8 data bits, 1 stop bit. A Linux pseudo-terminal keeps no parity setting, so the even
// parity the client asks for is neither carried nor checked here (the Qt adapter's test checks that the
// program asks for it).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "sim/process/sim_process.h"
#include "tests/support/test_workspace.h"

namespace {

using Clock = std::chrono::steady_clock;

// A running panlink-sim; ended with SIGTERM when the test is done.
class SimProcess : public panlink::sim::SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args, bool withDiagnostics = false)
        : panlink::sim::SimProcess(PANLINK_SIM_PROGRAM, std::move(args), withDiagnostics) {}
};

// The client's end: the pty slave, raw, at 4800 baud 8E1 unless told otherwise.
class Terminal {
public:
    explicit Terminal(const std::string& path, speed_t speed = B4800, bool twoStopBits = false) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (fd_ < 0)
            return;
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARODD | CSTOPB);
        tio.c_cflag |= CS8 | PARENB | CLOCAL | CREAD;
        if (twoStopBits)
            tio.c_cflag |= CSTOPB;
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ~Terminal() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }

    void send(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

    // Up to count bytes, waiting at most the limit for them.
    std::vector<uint8_t> receive(std::size_t count, std::chrono::milliseconds limit) {
        std::vector<uint8_t> got;
        const auto end = Clock::now() + limit;
        while (got.size() < count && Clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            uint8_t buffer[512];
            const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0)
                got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

private:
    int fd_ = -1;
};

std::vector<uint8_t> command(const std::string& text) {
    std::vector<uint8_t> frame(text.size() + 2);
    frame.front() = 0x01;
    std::copy(text.begin(), text.end(), frame.begin() + 1);
    frame.back() = 0x0D;
    return frame;
}

uint8_t xorOf(const std::vector<uint8_t>& bytes, std::size_t first, std::size_t end) {
    uint8_t sum = 0;
    for (std::size_t i = first; i < end; ++i)
        sum ^= bytes[i];
    return sum;
}

std::string pathFrom(const std::string& line) {
    return line.rfind("PTY ", 0) == 0 ? line.substr(4) : std::string();
}

TEST(PanlinkSim, tarnAnswersAReadAndAWriteOnItsPseudoTerminal) {
    panlink::testing::TempDir dir;
    std::vector<uint8_t> image(1024);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 5 + 1);
    const std::string tag = "VER.04";
    std::copy(tag.begin(), tag.end(), image.begin());
    const auto imageFile = dir.path() / "panel.bin";
    std::ofstream(imageFile, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), 1024);

    SimProcess sim({"--device", "tarn4", "--image", imageFile.string(), "--pace"});
    const std::string path = pathFrom(sim.readLine());
    ASSERT_FALSE(path.empty());
    Terminal terminal(path);
    ASSERT_TRUE(terminal.isOpen());

    // Read block 1: 266 bytes, paced at 4800 baud (about 0.6 s).
    const auto asked = Clock::now();
    terminal.send(command("RD.PCF1"));
    auto reply = terminal.receive(266, std::chrono::milliseconds(5000));
    ASSERT_EQ(reply.size(), 266u);
    EXPECT_GE(Clock::now() - asked, std::chrono::milliseconds(500));
    EXPECT_EQ(std::string(reply.begin(), reply.begin() + 8), "\x01OK.PCF1");
    EXPECT_EQ(xorOf(reply, 9, 266), 0);
    EXPECT_TRUE(std::equal(reply.begin() + 9, reply.begin() + 265, image.begin() + 256));

    // Write block 2, then read it back.
    terminal.send(command("WR.PCF2"));
    EXPECT_EQ(terminal.receive(9, std::chrono::milliseconds(2000)), command("OK.PCF2"));
    std::vector<uint8_t> data(256);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(0xC0 ^ i);
    data.push_back(xorOf(data, 0, 256));
    terminal.send(data);
    EXPECT_EQ(terminal.receive(9, std::chrono::milliseconds(2000)), command("OK.PCF2"));
    terminal.send(command("RD.PCF2"));
    reply = terminal.receive(266, std::chrono::milliseconds(5000));
    ASSERT_EQ(reply.size(), 266u);
    EXPECT_TRUE(std::equal(reply.begin() + 9, reply.begin() + 265, data.begin()));

    // A block the version does not have is refused.
    terminal.send(command("RD.PCF3"));
    reply = terminal.receive(9, std::chrono::milliseconds(2000));
    EXPECT_EQ(std::string(reply.begin(), reply.end()).substr(0, 4), "\x01NG.");

    EXPECT_EQ(sim.stop(), 0);
}

TEST(PanlinkSim, silentDeviceHearsButNeverAnswers) {
    SimProcess sim({"--device", "tarn2", "--silent", "--verbose"}, true);
    const std::string path = pathFrom(sim.readLine());
    ASSERT_FALSE(path.empty());
    Terminal terminal(path);
    terminal.send(command("RD.PCF0"));
    // Its diagnostics show what it heard.
    std::string heard;
    while (heard.rfind("<-", 0) != 0) {
        heard = sim.readLine(std::chrono::milliseconds(2000));
        if (heard.empty())
            break;
    }
    EXPECT_EQ(heard, "<- 01 52 44 2E 50 43 46 30 0D");
    EXPECT_TRUE(terminal.receive(1, std::chrono::milliseconds(500)).empty());
    EXPECT_EQ(sim.stop(), 0);
}

// A client at another speed or with two stop bits gets no answer a program could take: the panel heard
// garbage.
TEST(PanlinkSim, clientOnTheWrongLineGetsNoAnswer) {
    struct Case {
        speed_t speed;
        bool twoStopBits;
    };
    for (const Case c : {Case{B9600, false}, Case{B2400, false}, Case{B4800, true}}) {
        SimProcess sim({"--device", "tarn4"});
        const std::string path = pathFrom(sim.readLine());
        ASSERT_FALSE(path.empty());
        Terminal terminal(path, c.speed, c.twoStopBits);
        terminal.send(command("RD.PCF0"));
        const auto reply = terminal.receive(266, std::chrono::milliseconds(700));
        EXPECT_NE(std::string(reply.begin(), reply.end()).substr(0, 8), "\x01OK.PCF0") << c.speed;
        EXPECT_EQ(sim.stop(), 0);
    }
    // The same request on the device's own line is answered.
    SimProcess sim({"--device", "tarn4"});
    Terminal terminal(pathFrom(sim.readLine()));
    terminal.send(command("RD.PCF0"));
    const auto reply = terminal.receive(266, std::chrono::milliseconds(3000));
    EXPECT_EQ(std::string(reply.begin(), reply.end()).substr(0, 8), "\x01OK.PCF0");
}

TEST(PanlinkSim, refusesAnUnknownDeviceKind) {
    SimProcess sim({"--device", "tarn9"});
    EXPECT_EQ(sim.readLine(std::chrono::milliseconds(2000)), "");
    EXPECT_EQ(sim.stop(), 2);
}

}  // namespace
