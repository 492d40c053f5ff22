/*
 * Implements a non-blocking TCP client on poll, from connection to parsed status. The constructor
 * stores a descriptor only once the connection is made, and ClosedBy repeats Pump, which sends and
 * receives in small steps, until the peer closes or time runs out. What arrives gathers in one
 * string, from which Status reads.
 */
#include "LoopbackSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace marigolds_test {

namespace {

sockaddr_in Address(const char* ip, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, ip, &address.sin_addr);
    return address;
}

// Reads errno, so it must follow the failed call directly.
bool WouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

} // namespace

LoopbackSocket::LoopbackSocket(const char* from, int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return;
    }
    const sockaddr_in source = Address(from, 0);
    const sockaddr_in target = Address("127.0.0.1", port);
    // Binding first fixes the source address, with port 0 leaving the local port to the kernel. A
    // non-blocking connect normally reports EINPROGRESS, which is not yet a failure.
    bool connected = bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) == 0 &&
                     (connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 ||
                      errno == EINPROGRESS);
    if (connected) {
        pollfd ready{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        // Writability only says the attempt has ended; SO_ERROR tells whether it succeeded.
        connected = poll(&ready, 1, 2000) == 1 &&
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    if (!connected) {
        close(fd);
        return;
    }
    fd_ = fd;
}

LoopbackSocket::~LoopbackSocket() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

LoopbackSocket::LoopbackSocket(LoopbackSocket&& other) noexcept
    : fd_(other.fd_), received_(std::move(other.received_)) {
    // Leaves the source without a descriptor, so its destructor can't close the one moved here.
    other.fd_ = -1;
}

bool LoopbackSocket::Pump(std::string_view& unsent, std::chrono::milliseconds wait) {
    // POLLOUT is requested only while bytes remain: an idle socket is nearly always writable, and
    // poll would return at once each time.
    pollfd ready{fd_, static_cast<short>(POLLIN | (unsent.empty() ? 0 : POLLOUT)), 0};
    if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) {
        return true;
    }
    if (!unsent.empty() && (ready.revents & POLLOUT) != 0) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of killing the
        // test process by SIGPIPE.
        const ssize_t sent = send(fd_, unsent.data(), unsent.size(), MSG_NOSIGNAL);
        if (sent < 0 && !WouldBlock()) {
            return false;
        }
        unsent.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(sent, 0)));
    }
    if ((ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
        return true;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0) {
            // Zero bytes is an orderly close and gives false; a drained socket gives true.
            return got < 0 && WouldBlock();
        }
        received_.append(buffer, static_cast<std::size_t>(got));
    }
}

bool LoopbackSocket::ClosedBy(std::string_view unsent, Clock::time_point deadline) {
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // The cast truncates, so under a millisecond left would become a wait of 0; the minimum of
        // 1 avoids spinning.
        if (!Pump(unsent, std::max(left, std::chrono::milliseconds(1)))) {
            return true;
        }
    }
    return false;
}

int LoopbackSocket::Status() const {
    // "HTTP/1.1 200 OK": the three digits after the first space.
    const std::size_t space = received_.find(' ');
    int status = 0;
    // In "HTTP/1.1 200 OK" the space is at index 8, so 12 characters must have arrived before
    // indexes 9 to 11 are read.
    if (space == std::string::npos || received_.size() < space + 4 ||
        std::from_chars(received_.data() + space + 1, received_.data() + space + 4, status).ec !=
            std::errc()) {
        return 0;
    }
    return status;
}

} // namespace marigolds_test
