/*
 * Opens a TCP listener on the loopback address, takes one client at a time, and moves bytes
 * between that client and the simulator. When the address asked for rfc2217, the bytes pass
 * through an Rfc2217Server. read() hands the client's data to the caller and queues any Telnet
 * answers. send() wraps the device's data and queues it. Both then push the queue out through
 * flush(), which writes without blocking and keeps whatever the socket refused. dropClient()
 * resets the client socket, the Telnet state and the queue together, so a new client hears nothing
 * meant for the one before it.
 */
#include "sim/app/network_line.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace panlink::sim::app {

std::unique_ptr<NetworkLine> NetworkLine::listen(const std::string& where, const LineSettings& deviceLine,
                                                 std::string& error) {
    std::unique_ptr<NetworkLine> line(new NetworkLine);
    line->deviceLine_ = deviceLine;
    std::string port;
    // rfind with position 0 is a prefix test, so "tcp:8000" leaves port "8000".
    if (where.rfind("tcp:", 0) == 0) {
        port = where.substr(4);
    } else if (where.rfind("rfc2217:", 0) == 0) {
        line->protocol_ = Protocol::Rfc2217;
        port = where.substr(8);
    } else {
        error = "--listen takes tcp:PORT or rfc2217:PORT";
        return nullptr;
    }
    char* end = nullptr;
    const unsigned long number = std::strtoul(port.c_str(), &end, 10);
    // strtoul returns 0 with end at the start for an empty string, and *end is then '\0', so the
    // empty case needs its own check. "80x" stops at 'x' and is refused.
    if (port.empty() || !end || *end != '\0' || number > 65535) {
        error = "--listen takes a port number from 0 (any free one) to 65535";
        return nullptr;
    }

    line->listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (line->listenFd_ < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        return nullptr;
    }
    // SO_REUSEADDR lets a restarted simulator bind the same port while old connections are still
    // in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(line->listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Only this machine: a simulator is for tests, demos and training, not for the network.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(number));
    if (::bind(line->listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(line->listenFd_, 4) != 0) {
        error = "cannot listen on 127.0.0.1:" + port + ": " + std::strerror(errno);
        return nullptr;
    }
    // Reads back the port the kernel picked when 0 was asked, so address_ names the real port.
    socklen_t length = sizeof address;
    ::getsockname(line->listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    ::fcntl(line->listenFd_, F_SETFL, ::fcntl(line->listenFd_, F_GETFL) | O_NONBLOCK);
    line->address_ = std::string(line->protocol_ == Protocol::Rfc2217 ? "rfc2217" : "tcp") + "://127.0.0.1:" +
                     std::to_string(ntohs(address.sin_port));
    return line;
}

NetworkLine::~NetworkLine() {
    dropClient();
    if (listenFd_ >= 0)
        ::close(listenFd_);
}

void NetworkLine::dropClient() {
    if (clientFd_ >= 0)
        ::close(clientFd_);
    clientFd_ = -1;
    telnet_.reset();
    pending_.clear();
}

void NetworkLine::accept() {
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0)
        return;
    // The earlier client, its Telnet state and its unsent bytes go before the new one takes its
    // place.
    dropClient();
    clientFd_ = fd;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (protocol_ == Protocol::Rfc2217) {
        // The serial side keeps running at the device's line until the client sets another.
        telnet_ = std::make_unique<Rfc2217Server>(deviceLine_, "panlink-sim");
    }
}

bool NetworkLine::read(std::vector<uint8_t>& data) {
    if (clientFd_ < 0)
        return false;
    uint8_t buffer[4096];
    const ssize_t count = ::read(clientFd_, buffer, sizeof buffer);
    // A count of 0 means the peer closed. EAGAIN and EINTR only mean nothing is there now, so the
    // client stays and true comes back with no data.
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) {
        dropClient();
        return false;
    }
    if (count < 0)
        return true;
    const std::span<const uint8_t> wire(buffer, static_cast<std::size_t>(count));
    // Telnet negotiation answers made while parsing are queued and written right away, ahead of
    // any later device data.
    if (telnet_) {
        telnet_->receive(wire, data);
        const auto answers = telnet_->takeOutgoing();
        pending_.insert(pending_.end(), answers.begin(), answers.end());
        flush();
    } else {
        data.insert(data.end(), wire.begin(), wire.end());
    }
    return true;
}

void NetworkLine::send(std::span<const uint8_t> data) {
    if (clientFd_ < 0)
        return;
    if (telnet_) {
        telnet_->sendData(data);
        const auto wire = telnet_->takeOutgoing();
        pending_.insert(pending_.end(), wire.begin(), wire.end());
    } else {
        pending_.insert(pending_.end(), data.begin(), data.end());
    }
    flush();
}

bool NetworkLine::flush() {
    while (clientFd_ >= 0 && !pending_.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the process.
        const ssize_t written = ::send(clientFd_, pending_.data(), pending_.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // EAGAIN keeps the queue for the next POLLOUT. Any other error drops the client, which
            // also empties the queue.
            if (errno != EAGAIN)
                dropClient();
            break;
        }
        // A partial write keeps the rest in order: with 100 bytes queued and 60 written, the last
        // 40 stay at the front.
        pending_.erase(pending_.begin(), pending_.begin() + written);
    }
    return !pending_.empty();
}

std::optional<LineSettings> NetworkLine::clientLine() const {
    if (!telnet_)
        return std::nullopt;
    return telnet_->line();
}

}  // namespace panlink::sim::app
