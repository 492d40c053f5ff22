// One server, many clients each sending requests at a fixed rate: latency percentiles, and a
// check that every response arrives, in order. Compared with one client alone on the same
// server (the unloaded round trip). Loopback only; bounded in time.
// Usage: bench_server_load [--clients N] [--rate PER_SECOND] [--seconds S] [--threads T]
//                          [--io-threads T (0: the server's default, one per core)]
//                          [--loaders L]
// The clients are driven by L threads (default 4), each sending and reading for its share, so
// that one thread's loop does not cap the load. The server runs in a child process: one process
// may not open both ends of ten thousand connections (the hard limit on files is often 20,000).
#include "ServerCpu.h"
#include "realtime/Client.h"
#include "realtime/NetworkThread.h"
#include "server/core/Server.h"
#include "server/core/World.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int clients = 1000;
    int rate = 10;
    int seconds = 30;
    int threads = 8;
    int ioThreads = 0;
    int loaders = 4;
};

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::stoi(argv[i + 1]);
        if (name == "--clients") {
            options.clients = value;
        } else if (name == "--rate") {
            options.rate = value;
        } else if (name == "--seconds") {
            options.seconds = value;
        } else if (name == "--threads") {
            options.threads = value;
        } else if (name == "--io-threads") {
            options.ioThreads = value;
        } else if (name == "--loaders") {
            options.loaders = std::max(1, value);
        }
    }
    return options;
}

void RaiseFileLimit(std::size_t needed) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < needed) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, needed);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// One load client: its sequence of requests and what came back.
struct Peer {
    std::unique_ptr<realtime::Client> client;
    bool connected = false;
    bool loggedIn = false;
    std::int32_t sent = 0;
    std::int32_t nextExpected = 0;
    std::int64_t received = 0;
    std::int64_t reordered = 0;
    Clock::time_point nextSend;
    // Where the latencies of its answers go while measuring.
    std::vector<double>* latencies = nullptr;
};

double Percentile(std::vector<double>& values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

bool PumpAll(std::vector<Peer>& peers, bool Peer::*flag, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        bool all = true;
        for (auto& peer : peers) {
            peer.client->ProcessEvents();
            all = all && peer.*flag;
        }
        if (all) {
            return true;
        }
        std::this_thread::yield();
    }
    return false;
}

// The echo server in a child process, forked before this one starts any thread.
struct ServerProcess {
    pid_t pid = -1;
    std::uint16_t port = 0;
    int threads = 0;
    // Closed by the parent when the run is over: the child stops its server and exits.
    int keepRunning = -1;
};

// In the child: serves until the parent closes `keepRunning`; never returns.
[[noreturn]] void Serve(const Options& options, int keepRunning, int report) {
    RaiseFileLimit(static_cast<std::size_t>(options.clients) + 256);
    server::ServerConfig config;
    config.port = 0;
    config.maxConnectionsPerAddress = static_cast<std::size_t>(options.clients) + 10;
    config.maxUnauthenticatedPerAddress = config.maxConnectionsPerAddress;
    config.maxConnections = static_cast<std::size_t>(options.clients) + 10;
    config.ioThreads = options.ioThreads;
    config.log = [](std::string_view) {};
    server::Server gameServer(config);
    gameServer.Run([](server::World& world) {
        world.extensions().Register("cardroomZone", "", "echo",
                                    [](server::World& w, const server::ExtensionRequest& r) {
                                        w.SendExtensionResponse("echo", *r.params, r.user, nullptr);
                                    });
    });
    const auto started = gameServer.Start();
    const int told[2] = {started ? started.value() : 0, gameServer.threadCount()};
    const bool reported = ::write(report, told, sizeof told) == sizeof told;
    char ignored = 0;
    while (reported && started && ::read(keepRunning, &ignored, 1) > 0) {
    }
    gameServer.Stop();
    _exit(started && reported ? 0 : 1);
}

std::optional<ServerProcess> SpawnServer(const Options& options) {
    int control[2], report[2];
    if (::pipe(control) != 0 || ::pipe(report) != 0) {
        return std::nullopt;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(control[1]);
        ::close(report[0]);
        Serve(options, control[0], report[1]);
    }
    ::close(control[0]);
    ::close(report[1]);
    int told[2] = {0, 0};
    const bool read = ::read(report[0], told, sizeof told) == sizeof told;
    ::close(report[0]);
    ServerProcess process{pid, static_cast<std::uint16_t>(told[0]), told[1], control[1]};
    if (!read || process.port == 0) {
        ::close(process.keepRunning);
        ::waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    return process;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    const auto serverProcess = SpawnServer(options);
    if (!serverProcess) {
        std::cerr << "the server did not start" << std::endl;
        return 1;
    }
    RaiseFileLimit(static_cast<std::size_t>(options.clients) + 256);
    const auto port = serverProcess->port;

    std::vector<std::shared_ptr<realtime::NetworkThread>> threads;
    for (int i = 0; i < options.threads; ++i) {
        // Shared threads are busy all the time; polling between bursts would only take CPU
        // from the server running on the same machine.
        threads.push_back(std::make_shared<realtime::NetworkThread>(std::chrono::microseconds(0)));
    }
    std::vector<double> idle;
    std::vector<Peer> peers(static_cast<std::size_t>(options.clients));
    for (std::size_t i = 0; i < peers.size(); ++i) {
        realtime::ClientOptions clientOptions;
        clientOptions.network = threads[i % threads.size()];
        auto& peer = peers[i];
        peer.client = std::make_unique<realtime::Client>(clientOptions);
        peer.client->AddEventListener(
            realtime::ClientEventType::Connection,
            [&peer](const realtime::ClientEvent& e) { peer.connected = e.success; });
        peer.client->AddEventListener(
            realtime::ClientEventType::Login,
            [&peer](const realtime::ClientEvent&) { peer.loggedIn = true; });
        peer.client->AddEventListener(
            realtime::ClientEventType::ExtensionResponse, [&](const realtime::ClientEvent& e) {
                const auto sequence = e.params->GetInt("seq");
                if (sequence != peer.nextExpected) {
                    ++peer.reordered;
                }
                peer.nextExpected = sequence + 1;
                ++peer.received;
                if (peer.latencies) {
                    peer.latencies->push_back(
                        static_cast<double>(NowNs() - e.params->GetLong("at")) / 1000.0);
                }
            });
        peer.client->Connect("127.0.0.1", port);
    }
    if (!PumpAll(peers, &Peer::connected, std::chrono::seconds(60))) {
        std::cerr << "not every client connected" << std::endl;
        return 1;
    }
    for (std::size_t i = 0; i < peers.size(); ++i) {
        peers[i].client->Login("load" + std::to_string(i), "", "cardroomZone");
    }
    if (!PumpAll(peers, &Peer::loggedIn, std::chrono::seconds(60))) {
        std::cerr << "not every client logged in" << std::endl;
        return 1;
    }

    auto send = [](Peer& peer) {
        realtime::DataObject params;
        params.PutInt("seq", peer.sent++);
        params.PutLong("at", NowNs());
        peer.client->SendExtensionRequest("echo", params);
    };

    // The unloaded baseline: one client, one request at a time.
    peers[0].latencies = &idle;
    for (int i = 0; i < 2000; ++i) {
        Peer& peer = peers[0];
        const auto before = idle.size();
        send(peer);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (idle.size() == before && Clock::now() < deadline) {
            peer.client->ProcessEvents();
        }
    }

    // The load: every client sends `rate` requests a second, their phases spread evenly; each
    // loader thread drives every L-th client.
    const auto period = std::chrono::nanoseconds(1'000'000'000LL / options.rate);
    const auto loaders = static_cast<std::size_t>(options.loaders);
    std::vector<std::vector<double>> measured(loaders);
    for (std::size_t i = 0; i < peers.size(); ++i) {
        peers[i].latencies = &measured[i % loaders];
    }
    const auto start = Clock::now();
    for (std::size_t i = 0; i < peers.size(); ++i) {
        peers[i].nextSend = start + period * static_cast<long>(i) / static_cast<long>(peers.size());
    }
    const auto end = start + std::chrono::seconds(options.seconds);
    const auto drainUntil = end + std::chrono::seconds(10);
    const double cpuBefore = bench_support::ThreadCpuSeconds("mg-io", serverProcess->pid);
    std::vector<std::int64_t> sent(loaders, 0);
    std::vector<std::thread> loaderThreads;
    for (std::size_t k = 0; k < loaders; ++k) {
        loaderThreads.emplace_back([&, k] {
            measured[k].reserve(peers.size() / loaders * options.rate * options.seconds + 1024);
            while (Clock::now() < end) {
                const auto now = Clock::now();
                for (std::size_t i = k; i < peers.size(); i += loaders) {
                    auto& peer = peers[i];
                    if (now >= peer.nextSend) {
                        send(peer);
                        ++sent[k];
                        peer.nextSend += period;
                    }
                    peer.client->ProcessEvents();
                }
                // A pass over its share keeps the answers' latency low; a core held between
                // passes would be taken from the server and the network threads.
                std::this_thread::yield();
            }
            bool missing = true;
            while (missing && Clock::now() < drainUntil) {
                missing = false;
                for (std::size_t i = k; i < peers.size(); i += loaders) {
                    peers[i].client->ProcessEvents();
                    missing = missing || peers[i].received < peers[i].sent;
                }
            }
        });
    }
    // The server's CPU over the load itself, not the drain after it.
    std::this_thread::sleep_until(end);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double serverCpu =
        bench_support::ThreadCpuSeconds("mg-io", serverProcess->pid) - cpuBefore;
    for (auto& thread : loaderThreads) {
        thread.join();
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::int64_t sentDuringLoad = 0;
    std::vector<double> latencies;
    for (std::size_t k = 0; k < loaders; ++k) {
        sentDuringLoad += sent[k];
        latencies.insert(latencies.end(), measured[k].begin(), measured[k].end());
    }
    auto outstanding = [&] {
        std::int64_t missing = 0;
        for (const auto& peer : peers) {
            missing += peer.sent - peer.received;
        }
        return missing;
    };

    std::int64_t reordered = 0;
    for (const auto& peer : peers) {
        reordered += peer.reordered;
    }
    const std::int64_t lost = outstanding();
    const double idleP50 = Percentile(idle, 0.5);
    const double p50 = Percentile(latencies, 0.5);
    const double p99 = Percentile(latencies, 0.99);
    std::cout << "clients " << options.clients << ", " << options.rate << " requests/s each, "
              << options.seconds << " s, " << options.threads << " client network threads, "
              << serverProcess->threads << " server threads, " << loaders << " loader threads\n"
              << "requests sent under load: " << sentDuringLoad << " ("
              << static_cast<double>(sentDuringLoad) / options.seconds << " per second)\n"
              << "latency under load: p50 " << p50 << " us, p99 " << p99 << " us, max "
              << (latencies.empty() ? 0 : latencies.back()) << " us\n"
              << "unloaded single client: p50 " << idleP50 << " us\n"
              << "ratio p50 under load / unloaded p50 = " << (idleP50 > 0 ? p50 / idleP50 : 0)
              << "\n"
              << "lost responses: " << lost << ", reordered responses: " << reordered << "\n"
              << "server CPU: " << serverCpu / elapsed << " cores busy, "
              << serverCpu / elapsed / cores * 100 << "% per core of " << cores << "\n"
              << "machine load average (1, 5, 15 min): " << bench_support::LoadAverage()
              << std::endl;
    peers.clear();
    ::close(serverProcess->keepRunning);
    ::waitpid(serverProcess->pid, nullptr, 0);
    return lost == 0 && reordered == 0 ? 0 : 1;
}
