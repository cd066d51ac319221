#include "sim/app/server.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <vector>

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

}  // namespace

int serve(Line& line, DeviceModel& model, const ServerOptions& options,
          const volatile std::sig_atomic_t& stop, const sigset_t& waitMask) {
    FaultInjector faults(options.seed);
    const auto start = Clock::now();
    const microseconds characterTime(std::max<uint64_t>(1, model.line().characterMicros()));
    std::deque<Burst> bursts;
    Clock::time_point nextCharacterAt = start;
    bool writeBlocked = false;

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
        pollfd watch{line.fd, static_cast<short>(POLLIN | (writeBlocked ? POLLOUT : 0)), 0};
        const int ready = ::ppoll(&watch, 1, &timeout, &waitMask);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            std::perror("panlink-sim: poll");
            return 1;
        }

        if (watch.revents & POLLOUT)
            writeBlocked = false;
        if (model.timed()) {
            model.tick(std::chrono::duration_cast<Millis>(Clock::now() - start));
            std::vector<uint8_t> spoken = faults.apply(options.faults, model.takeOutput());
            if (!spoken.empty())
                bursts.push_back({Clock::now(), std::move(spoken)});
        }
        if (watch.revents & POLLIN) {
            uint8_t buffer[4096];
            const ssize_t count = ::read(line.fd, buffer, sizeof buffer);
            if (count > 0) {
                const std::span<const uint8_t> received(buffer, static_cast<std::size_t>(count));
                if (options.verbose)
                    logBytes("<-", received);
                const auto elapsed = std::chrono::duration_cast<Millis>(Clock::now() - start);
                model.receive(received, elapsed);
                std::vector<uint8_t> answer = faults.apply(options.faults, model.takeOutput());
                if (!answer.empty())
                    bursts.push_back({Clock::now() + options.turnaround, std::move(answer)});
            } else if (count < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
                std::perror("panlink-sim: read");
                return 1;
            }
        } else if (watch.revents & (POLLHUP | POLLERR)) {
            // A serial device that went away: wait a little instead of spinning.
            ::usleep(100'000);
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
            const ssize_t written = ::write(line.fd, burst.bytes.data() + burst.sent, count);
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
