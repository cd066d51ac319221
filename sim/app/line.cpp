/*
 * Opens the simulator's end of a serial line in one of three ways and returns it as a Line. A
 * pseudo-terminal has both sides set raw and its master made non-blocking. A serial device is
 * opened non-blocking and set to the model's LineSettings. A network line is handed to
 * NetworkLine::listen. No opener throws: each returns a Line whose error is set on failure, and
 * the caller checks it before use. Line owns its descriptors and closes them when destroyed.
 */
#include "sim/app/line.h"

#include "sim/app/network_line.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace panlink::sim::app {

namespace {

// Must be called straight after the failing call, before anything else can change errno.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Maps a numeric baud rate to its termios constant. Any rate not listed falls back to B4800, so
// 14400 is served at 4800 rather than refused.
speed_t speedOf(uint32_t baud) {
    switch (baud) {
        case 110:
            return B110;
        case 300:
            return B300;
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 921600:
            return B921600;
        default:
            return B4800;
    }
}

// With a null line only raw mode is set, and speed and framing stay as the terminal had them. With
// settings, size, parity and stop bits are cleared first, so the chosen flags replace the old ones
// instead of being ORed onto them.
bool makeRaw(int fd, const LineSettings* line) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    // CLOCAL ignores modem status lines and CREAD turns the receiver on, so reads work without a
    // carrier signal.
    tio.c_cflag |= CLOCAL | CREAD;
    if (line) {
        tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
        switch (line->dataBits) {
            case 5:
                tio.c_cflag |= CS5;
                break;
            case 6:
                tio.c_cflag |= CS6;
                break;
            case 7:
                tio.c_cflag |= CS7;
                break;
            // Any dataBits other than 5, 6 or 7 gives 8 bits.
            default:
                tio.c_cflag |= CS8;
                break;
        }
        if (line->parity == Parity::Even)
            tio.c_cflag |= PARENB;
        if (line->parity == Parity::Odd)
            tio.c_cflag |= PARENB | PARODD;
        // Any stop-bit setting other than One selects two stop bits.
        if (line->stopBits != StopBits::One)
            tio.c_cflag |= CSTOPB;
        ::cfsetispeed(&tio, speedOf(line->baudRate));
        ::cfsetospeed(&tio, speedOf(line->baudRate));
    }
    // A blocking read returns as soon as one byte is there. On the non-blocking master, reads
    // return at once either way.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

Line::Line(Line&& other) noexcept
    : fd(other.fd),
      holdFd(other.holdFd),
      path(std::move(other.path)),
      error(std::move(other.error)),
      network(std::move(other.network)) {
    // The moved-from Line holds -1, so its destructor does not close descriptors the new Line now
    // owns.
    other.fd = -1;
    other.holdFd = -1;
}

Line::~Line() {
    if (fd >= 0)
        ::close(fd);
    if (holdFd >= 0)
        ::close(holdFd);
}

// posix_openpt, grantpt and unlockpt must succeed in this order before ptsname can give a slave
// that can be opened.
Line openPseudoTerminal() {
    Line line;
    line.fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (line.fd < 0 || ::grantpt(line.fd) != 0 || ::unlockpt(line.fd) != 0) {
        line.error = systemError("cannot create a pseudo-terminal");
        return line;
    }
    const char* name = ::ptsname(line.fd);
    if (!name) {
        line.error = systemError("cannot name the pseudo-terminal");
        return line;
    }
    line.path = name;
    // Raw on the slave side too: a client that has not set its own mode yet must not see echoes or have
    // carriage returns turned into line feeds.
    line.holdFd = ::open(name, O_RDWR | O_NOCTTY);
    if (line.holdFd < 0 || !makeRaw(line.holdFd, nullptr) || !makeRaw(line.fd, nullptr)) {
        line.error = systemError("cannot set the pseudo-terminal to raw mode");
        return line;
    }
    ::fcntl(line.fd, F_SETFL, ::fcntl(line.fd, F_GETFL) | O_NONBLOCK);
    return line;
}

Line openSerialDevice(const std::string& path, const LineSettings& settings) {
    Line line;
    line.path = path;
    // O_NONBLOCK also keeps open itself from waiting for a carrier on a modem-controlled line.
    line.fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (line.fd < 0) {
        line.error = systemError("cannot open " + path);
        return line;
    }
    // The descriptor stays in the Line even when setting the line fails; the destructor closes it.
    if (!makeRaw(line.fd, &settings))
        line.error = systemError("cannot set the line of " + path);
    return line;
}

Line listenOnNetwork(const std::string& where, const LineSettings& deviceLine) {
    Line line;
    // listen writes its own problem into line.error. A path is set only when a listener was made.
    line.network = NetworkLine::listen(where, deviceLine, line.error);
    if (line.network)
        line.path = line.network->address();
    return line;
}

}  // namespace panlink::sim::app
