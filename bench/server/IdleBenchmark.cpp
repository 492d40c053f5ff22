// What idle connections cost the server: resident memory per connection and the CPU of the
// server's threads while every client only keeps its connection alive (a ping each 5 s, as the
// client library does). The clients are bare sockets in this process, so that the memory
// measured is the server's. Loopback only; bounded in time.
// Usage: bench_server_idle [--clients 5000] [--seconds 30]
#include "ServerCpu.h"
#include "realtime/Frame.h"
#include "realtime/Protocol.h"
#include "server/core/Server.h"

#include <arpa/inet.h>
#include <chrono>
#include <iostream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace key = realtime::key;

// Returns the bytes instead of sending them, so that frames can be joined into one write or
// encoded once and sent many times.
std::vector<std::uint8_t> Frame(const realtime::DataObject& message) {
    std::vector<std::uint8_t> bytes;
    realtime::AppendFrame(message, bytes);
    return bytes;
}

realtime::DataObject Message(realtime::MessageType type) {
    realtime::DataObject message;
    message.PutInt(key::type, static_cast<std::int32_t>(type));
    return message;
}

// Succeeds only if a single send takes everything; a partial write counts as failure and is not
// continued. MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a
// SIGPIPE that would end the process.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
}

// Reads frames until one of `type` arrives or the time is up.
bool ReadUntil(int fd, realtime::MessageType type, std::chrono::seconds limit) {
    realtime::FrameDecoder decoder(1 << 20);
    const auto end = Clock::now() + limit;
    // A receive timeout of 0.1 s, so that the loop gets back to its deadline when nothing arrives.
    // The limit can be overrun by about that much.
    timeval tick{0, 100000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
    while (Clock::now() < end) {
        // recv writes straight into the decoder's own space, and Commit then tells it how much was
        // filled. One read may hold part of a frame or several, hence the inner loop.
        auto room = decoder.Prepare(4096);
        const ssize_t count = ::recv(fd, room.data(), room.size(), 0);
        // Zero means that the peer closed the connection, so waiting longer is pointless. A
        // negative count, which includes the timeout, just leads to another try until the
        // deadline.
        if (count == 0) {
            return false;
        }
        if (count < 0) {
            continue;
        }
        decoder.Commit(static_cast<std::size_t>(count));
        while (auto next = decoder.NextMessage()) {
            // The outer value says that there is something to report, the inner one whether it
            // decoded; a bad frame ends the wait as a failure.
            if (!*next) {
                return false;
            }
            // Messages of other types are dropped, so a caller may wait for a late answer without
            // first reading the earlier ones.
            if (next->value().GetInt(key::type) == static_cast<std::int32_t>(type)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    int clients = 5000;
    int seconds = 30;
    // Arguments are read in pairs. Unknown names are skipped with their value, and a last name
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--clients") {
            clients = std::stoi(argv[i + 1]);
        } else if (name == "--seconds") {
            seconds = std::stoi(argv[i + 1]);
        }
    }
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // Raises the soft limit to the hard one. Both ends of every connection live in this process,
    // so 5000 clients need about 10000 descriptors.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);

    server::ServerConfig config;
    config.port = 0;
    config.maxConnections = static_cast<std::size_t>(clients) + 10;
    // All clients come from the loopback address, so the per-address limits have to be as high as
    // the total.
    config.maxConnectionsPerAddress = config.maxConnections;
    config.maxUnauthenticatedPerAddress = config.maxConnections;
    config.log = [](std::string_view) {};
    server::Server gameServer(config);
    const auto port = gameServer.Start().value();
    std::this_thread::sleep_for(500ms);
    // The baseline is taken with the server running but without clients, so that the later
    // difference is what the connections add.
    const double residentBefore = bench_support::ResidentBytes();

    realtime::DataObject hello = Message(realtime::MessageType::Handshake);
    hello.PutInt(key::version, realtime::kProtocolVersion);
    // The handshake is the same for every client, so it is encoded once; the login differs by user
    // name and is built per client.
    auto opening = Frame(hello);
    std::vector<int> sockets;
    sockets.reserve(static_cast<std::size_t>(clients));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < clients; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        // With Nagle's algorithm off, small writes such as the pings leave at once.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            std::cerr << "connection " << i << " failed\n";
            return 1;
        }
        realtime::DataObject login = Message(realtime::MessageType::Login);
        login.PutUtfString(key::zone, "cardroomZone");
        login.PutUtfString(key::userName, "idle" + std::to_string(i));
        // Handshake and login travel in one write, without waiting for the handshake's answer;
        // ReadUntil passes over that on its way to LoginOk.
        auto bytes = opening;
        const auto loginBytes = Frame(login);
        bytes.insert(bytes.end(), loginBytes.begin(), loginBytes.end());
        if (!WriteAll(fd, bytes) || !ReadUntil(fd, realtime::MessageType::LoginOk, 10s)) {
            std::cerr << "connection " << i << " did not log in\n";
            return 1;
        }
        sockets.push_back(fd);
    }
    // A pause before the second memory reading, so that work left over from the logins can settle.
    std::this_thread::sleep_for(2s);
    const double residentAfter = bench_support::ResidentBytes();

    // Idle: each socket pings every 5 s, spread over the period; the pongs are left unread
    // (a few bytes each, far below the socket's buffer).
    const auto ping = Frame(Message(realtime::MessageType::Ping));
    // Read after the logins, so that their cost stays out of the idle figure.
    const double cpuBefore = bench_support::ThreadCpuSeconds();
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::size_t next = 0;
    const auto period = 5000ms;
    while (Clock::now() < end) {
        const auto elapsed = Clock::now() - start;
        // The number of pings owed since the start, not per pass: with 5000 sockets, 1000 are due
        // after one second and 5000 after five. A pass that comes late therefore sends what it
        // missed.
        const auto due = static_cast<std::size_t>(static_cast<double>(sockets.size()) *
                                                  std::chrono::duration<double>(elapsed) /
                                                  std::chrono::duration<double>(period));
        for (; next < due; ++next) {
            // next keeps counting up and the remainder picks the socket, so they take turns and
            // each comes round once per period.
            WriteAll(sockets[next % sockets.size()], ping);
        }
        std::this_thread::sleep_for(1ms);
    }
    // Divided by the wall time for a share of one core: 0.3 s of CPU over 30 s prints as 1%. With
    // several server threads it can exceed 100%.
    const double cpu = bench_support::ThreadCpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << clients << " idle connections, " << gameServer.threadCount()
              << " server threads: " << (residentAfter - residentBefore) / clients
              << " bytes resident per connection (server side; the clients are bare sockets)\n"
              << "server CPU while idle for " << wall << " s: " << cpu / wall * 100
              << "% of one core (" << cpu << " s)" << std::endl;
    for (const int fd : sockets) {
        ::close(fd);
    }
    gameServer.Stop();
    return 0;
}
