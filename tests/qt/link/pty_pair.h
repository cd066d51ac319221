/*
 * Opens a pseudo-terminal pair in raw mode so a test can act as the device on the master
 * descriptor while the code under test opens the slave by path. Reading keeps the Qt event loop
 * running, so the adapter's queued writes and notifications happen while the test waits. If
 * openpty fails, both descriptors stay -1 and slavePath stays empty, which tests check before
 * going on.
 */
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <string>
#include <string_view>

namespace panlink::testing {

// A pseudo-terminal pair: the test plays the device on the master side, the adapter opens the slave.
class PtyPair {
public:
    PtyPair() {
        char name[256] = {};
        // On failure nothing is assigned, so slavePath() returns an empty string.
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
            return;
        slavePath_ = name;
        termios tio{};
        ::tcgetattr(slave_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(slave_, TCSANOW, &tio);
    }
    ~PtyPair() {
        closeMaster();
        if (slave_ >= 0)
            ::close(slave_);
    }
    const std::string& slavePath() const { return slavePath_; }
    void closeMaster() {
        if (master_ >= 0)
            ::close(master_);
        // Resetting to -1 keeps the destructor and a second call from closing the descriptor
        // twice.
        master_ = -1;
    }
    void closeSlave() {
        if (slave_ >= 0)
            ::close(slave_);
        slave_ = -1;
    }
    void write(std::string_view bytes) {
        // A short or failed write fails the test instead of silently losing bytes.
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // What the adapter wrote, collected while the Qt event loop keeps running.
    std::string read(std::size_t count, int limitMillis = 2000) {
        std::string got;
        QElapsedTimer timer;
        timer.start();
        // Stops once count bytes have arrived or limitMillis has passed, so the result may be
        // shorter than requested.
        while (got.size() < count && timer.elapsed() < limitMillis) {
            // Events run first so the adapter can write before the master is polled.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            pollfd p{master_, POLLIN, 0};
            // Each poll waits at most 5 ms; when nothing is readable the loop goes round again.
            if (::poll(&p, 1, 5) <= 0)
                continue;
            char buffer[512];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace panlink::testing
