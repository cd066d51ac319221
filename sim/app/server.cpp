#include "sim/app/server.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <vector>

#include "sim/app/network_line.h"

namespace panlink::sim::app {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::nanoseconds;

struct Burst {
    Clock::time_point at;
    std::vector<uint8_t> bytes;
    std::size_t sent = 0;
};

void logBytes(const char* direction, std::span<const uint8_t> bytes) {
    std::fprintf(stderr, "%s", direction);
    for (uint8_t b : bytes)
        std::fprintf(stderr, " %02X", b);
    std::fprintf(stderr, "\n");
}

// The client's side of a pseudo-terminal: the speed, character size and stop bits it set on its end, which
// the master sees too. A Linux pty keeps no parity flag, so the parity is taken to be the device's own: a
// client with the wrong parity cannot be told apart here.
std::optional<LineSettings> clientLine(int fd, const LineSettings& device) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return std::nullopt;
    LineSettings line = device;
    switch (::cfgetospeed(&tio)) {
        case B110:
            line.baudRate = 110;
            break;
        case B300:
            line.baudRate = 300;
            break;
        case B1200:
            line.baudRate = 1200;
            break;
        case B2400:
            line.baudRate = 2400;
            break;
        case B4800:
            line.baudRate = 4800;
            break;
        case B9600:
            line.baudRate = 9600;
            break;
        case B19200:
            line.baudRate = 19200;
            break;
        case B38400:
            line.baudRate = 38400;
            break;
        case B57600:
            line.baudRate = 57600;
            break;
        case B115200:
            line.baudRate = 115200;
            break;
        case B230400:
            line.baudRate = 230400;
            break;
        case B460800:
            line.baudRate = 460800;
            break;
        case B921600:
            line.baudRate = 921600;
            break;
        default:
            line.baudRate = 0;
            break;
    }
    switch (tio.c_cflag & CSIZE) {
        case CS5:
            line.dataBits = 5;
            break;
        case CS6:
            line.dataBits = 6;
            break;
        case CS7:
            line.dataBits = 7;
            break;
        default:
            line.dataBits = 8;
            break;
    }
    line.stopBits = (tio.c_cflag & CSTOPB) ? StopBits::Two : StopBits::One;
    return line;
}

}  // namespace

int serve(Line& line, DeviceModel& model, const ServerOptions& options,
          const volatile std::sig_atomic_t& stop, const sigset_t& waitMask) {
    FaultInjector faults(options.seed);
    const auto start = Clock::now();
    const microseconds characterTime(std::max<uint64_t>(1, model.line().characterMicros()));
    std::deque<Burst> bursts;
    Clock::time_point nextCharacterAt = start;
    bool writeBlocked = false;
    NetworkLine* network = line.network.get();
    // The line the client has set on its end, where the line tells: a pseudo-terminal's settings, or what an
    // RFC 2217 client sent. A serial device of our own is set to the device's line when it is opened.
    const auto clientLineNow = [&]() -> std::optional<LineSettings> {
        if (network)
            return network->clientLine();
        if (line.holdFd >= 0)
            return clientLine(line.fd, model.line());
        return std::nullopt;
    };
    const auto garbled = [&] {
        const auto client = clientLineNow();
        return client && !model.acceptsLine(*client);
    };
    std::size_t receivedCount = 0;
    Clock::time_point requestEndsAt = start;

    while (!stop) {
        const auto now = Clock::now();
        // A device that acts on its own is looked at every few milliseconds.
        timespec timeout{0, model.timed() ? 5'000'000 : 0};
        if (!model.timed())
            timeout.tv_sec = 1;
        if (!bursts.empty() && !writeBlocked) {
            const auto due = std::max({bursts.front().at, options.pace ? nextCharacterAt : now, now});
            const auto wait = std::chrono::duration_cast<nanoseconds>(due - now).count();
            if (!model.timed() || wait < 5'000'000) {
                timeout = timespec{static_cast<time_t>(wait / 1'000'000'000),
                                   static_cast<long>(wait % 1'000'000'000)};
            }
        }
        // Over the network the listener is watched beside the client (a missing client's -1 is skipped).
        const short events = static_cast<short>(POLLIN | (writeBlocked ? POLLOUT : 0));
        pollfd watches[2] = {{network ? network->clientFd() : line.fd, events, 0},
                             {network ? network->listenFd() : -1, POLLIN, 0}};
        const int ready = ::ppoll(watches, network ? 2 : 1, &timeout, &waitMask);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            std::perror("panlink-sim: poll");
            return 1;
        }
        const pollfd& watch = watches[0];

        if (watch.revents & POLLOUT)
            writeBlocked = network ? network->flush() : false;
        if (model.timed()) {
            model.tick(std::chrono::duration_cast<Millis>(Clock::now() - start));
            std::vector<uint8_t> spoken = faults.apply(options.faults, model.takeOutput());
            // What a device says on its own reaches a client at another speed as garbage too.
            if (!spoken.empty() && garbled()) {
                for (uint8_t& b : spoken)
                    b = faults.randomByte();
            }
            if (!spoken.empty())
                bursts.push_back({Clock::now(), std::move(spoken)});
        }
        std::vector<uint8_t> received;
        if (network && (watch.revents & (POLLIN | POLLHUP | POLLERR))) {
            if (!network->read(received) || network->takePurgeRequest()) {
                // A client gone (or one that asks for it) does not hear what was meant for it.
                bursts.clear();
            }
            writeBlocked = network->blocked();
        } else if (!network && (watch.revents & POLLIN)) {
            uint8_t buffer[4096];
            const ssize_t count = ::read(line.fd, buffer, sizeof buffer);
            if (count > 0) {
                received.assign(buffer, buffer + count);
            } else if (count < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
                std::perror("panlink-sim: read");
                return 1;
            }
        } else if (!network && (watch.revents & (POLLHUP | POLLERR))) {
            // A serial device that went away: wait a little instead of spinning.
            ::usleep(100'000);
        }
        if (!received.empty()) {
            receivedCount += received.size();
            if (options.paceRequests)
                requestEndsAt = std::max(requestEndsAt, Clock::now()) + characterTime * received.size();
            if (options.unplugAfter > 0 && receivedCount >= options.unplugAfter) {
                if (options.verbose)
                    std::fputs("panlink-sim: unplugged\n", stderr);
                return 0;
            }
            if (options.verbose)
                logBytes("<-", received);
            // Characters sent at another speed or framing than the device's reach it as garbage, and what it
            // answers reaches the client as garbage too, as on a real line.
            const bool wrongLine = garbled();
            if (wrongLine) {
                for (uint8_t& b : received)
                    b = faults.randomByte();
            }
            const auto elapsed = std::chrono::duration_cast<Millis>(Clock::now() - start);
            model.receive(received, elapsed);
            std::vector<uint8_t> answer = faults.apply(options.faults, model.takeOutput());
            if (wrongLine) {
                for (uint8_t& b : answer)
                    b = faults.randomByte();
            }
            if (!answer.empty()) {
                const auto from = options.paceRequests ? std::max(Clock::now(), requestEndsAt) : Clock::now();
                bursts.push_back({from + options.turnaround, std::move(answer)});
            }
        }
        if (network && (watches[1].revents & POLLIN)) {
            network->accept();
            bursts.clear();
            writeBlocked = false;
        }

        while (!bursts.empty() && !writeBlocked) {
            Burst& burst = bursts.front();
            const auto current = Clock::now();
            if (burst.at > current)
                break;
            std::size_t count = burst.bytes.size() - burst.sent;
            if (options.pace) {
                nextCharacterAt = std::max(nextCharacterAt, burst.at);
                if (nextCharacterAt > current)
                    break;
                const auto due = (current - nextCharacterAt) / characterTime + 1;
                count = std::min<std::size_t>(count, static_cast<std::size_t>(due));
            }
            ssize_t written = 0;
            if (network) {
                network->send(std::span(burst.bytes).subspan(burst.sent, count));
                written = static_cast<ssize_t>(count);
                writeBlocked = network->blocked();
            } else {
                written = ::write(line.fd, burst.bytes.data() + burst.sent, count);
            }
            if (written < 0) {
                if (errno == EAGAIN) {
                    writeBlocked = true;
                    break;
                }
                if (errno == EINTR)
                    continue;
                std::perror("panlink-sim: write");
                return 1;
            }
            if (options.verbose)
                logBytes("->", std::span(burst.bytes).subspan(burst.sent, written));
            burst.sent += static_cast<std::size_t>(written);
            if (options.pace)
                nextCharacterAt += characterTime * written;
            if (burst.sent == burst.bytes.size())
                bursts.pop_front();
        }
    }
    return 0;
}

}  // namespace panlink::sim::app
