// A burst of sign-ins against what the machine's cores can hash, and what the burst does to
// another player's requests. First the argon2id rate of the hashing workers alone (each one
// hashing as fast as it can); then 200 accounts logging in at once, each from an address of its
// own, on the real server with the interactive limits: sign-ins per second and their ratio to
// the rate; meanwhile a probe client sends an echo every 2 ms: its p99 before and during.
// Loopback only; bounded in time.
// Usage: bench_server_signin_burst [--accounts 200]
#include "accounts/BoundTcpStream.h"
#include "realtime/Client.h"
#include "realtime/NetworkThread.h"
#include "server/accounts/AccountService.h"
#include "server/accounts/HashingWorkers.h"
#include "server/accounts/PasswordHasher.h"
#include "server/accounts/SqliteAccountStore.h"
#include "server/core/Server.h"
#include "server/core/World.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdlib.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Account `index`'s sign-up or login; each account has a phone number of its own, as the
// accounts require.
realtime::DataObject Request(int index) {
    // Sign-up and login are built from the same index, so the login repeats exactly the name and
    // password that were signed up.
    const std::string name = "burst" + std::to_string(index);
    // Adding 10000 and dropping the first digit keeps the leading zeros: index 7 becomes 10007 and
    // then "0007". The numbers repeat from index 10000 on.
    const std::string digits = std::to_string(10000 + index % 10000).substr(1);
    realtime::DataObject params;
    params.PutUtfString("u", name);
    params.PutUtfString("p", "secret-" + name);
    params.PutUtfString("n", name);
    params.PutUtfString("e", name + "@example.test");
    params.PutUtfString("m", "+44 20 7946 " + digits);
    params.PutUtfString("dt", "Desktop");
    params.PutUtfString("version", "1.0.0");
    params.PutUtfString("t", "normal");
    return params;
}

// Hashes per second of `workers` threads hashing for `span`.
double HashRate(std::size_t workers, std::chrono::milliseconds span) {
    const server::PasswordHasher hasher;
    std::atomic<long> hashes = 0;
    // All threads share one deadline, fixed before the first of them starts. A hash under way when
    // it passes is still finished and counted.
    const auto end = Clock::now() + span;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            server::YieldToNetworkThreads();
            while (Clock::now() < end) {
                // Only hashes that succeeded are counted.
                if (hasher.Hash("a password of some length")) {
                    ++hashes;
                }
            }
        });
    }
    const auto start = Clock::now();
    for (auto& thread : threads) {
        thread.join();
    }
    // The divisor runs until the last thread has ended, not just for the span, because the hashes
    // finished late are in the count. If the last one ends at 3.05 s of 3, the count is divided by
    // 3.05.
    return static_cast<double>(hashes) /
           std::chrono::duration<double>(Clock::now() - start).count();
}

// A client from `address` in the main zone, counting the answers to its commands.
struct Peer {
    // The constructor only starts the connection; ready turns true later, while PumpAll processes
    // events. The listeners hold this, so a Peer must stay at its address, which the unique_ptr in
    // the vector ensures.
    Peer(std::uint16_t port, const std::string& address, const std::string& name,
         std::shared_ptr<realtime::NetworkThread> network) {
        realtime::ClientOptions options;
        options.network = std::move(network);
        // The address is captured by value, because the factory may be called after the
        // constructor's arguments are gone.
        options.streamFactory = [address](const asio::any_io_executor& executor) {
            return std::make_unique<testing_support::BoundTcpStream>(executor, address);
        };
        client = std::make_unique<realtime::Client>(std::move(options));
        // The listeners are in place before Connect, and the zone login is sent only when the
        // connection event arrives.
        client->AddEventListener(realtime::ClientEventType::Connection,
                                 [this, name](const realtime::ClientEvent&) {
                                     client->Login(name, "", "cardroomZone");
                                 });
        client->AddEventListener(realtime::ClientEventType::Login,
                                 [this](const realtime::ClientEvent&) { ready = true; });
        client->AddEventListener(realtime::ClientEventType::ExtensionResponse,
                                 [this](const realtime::ClientEvent& event) {
                                     // Every extension answer counts, whatever its command. The
                                     // callers tell them apart by number: the first is the
                                     // sign-up's, the second the login's.
                                     ++answers;
                                     // An answer without "s" leaves lastOk as the previous one set
                                     // it.
                                     if (event.params->ContainsKey("s")) {
                                         lastOk = event.params->GetBool("s");
                                     }
                                 });
        client->Connect("127.0.0.1", port);
    }
    std::unique_ptr<realtime::Client> client;
    bool ready = false;
    int answers = 0;
    bool lastOk = false;
};

// Processes the events of all peers on the calling thread until done() holds or the limit passes.
// The peers' plain fields have no lock, so this relies on their listeners running inside
// ProcessEvents. The final done() also accepts a condition met just as time ran out.
template <class Done>
bool PumpAll(std::vector<std::unique_ptr<Peer>>& peers, Done done, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (!done() && Clock::now() < end) {
        for (auto& peer : peers) {
            peer->client->ProcessEvents();
        }
        std::this_thread::sleep_for(100us);
    }
    return done();
}

// The values are taken by copy, so the caller's order survives the sort.
double Percentile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // The position is rounded down: for 200 values and q = 0.99 it is 0.99 * 199 = 197.01, so
    // index 197. With q = 1.0 it is the last value, the maximum.
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// Echoes every 2 ms from its own thread until stopped; the latencies in microseconds.
class Probe {
public:
    // Blocks while it connects and logs in, for at most 5 seconds, processing its own events
    // through Wait.
    explicit Probe(std::uint16_t port) {
        client_.AddEventListener(
            realtime::ClientEventType::Connection,
            [this](const realtime::ClientEvent&) { client_.Login("probe", "", "cardroomZone"); });
        client_.AddEventListener(realtime::ClientEventType::Login,
                                 [this](const realtime::ClientEvent&) { ready_ = true; });
        client_.AddEventListener(realtime::ClientEventType::ExtensionResponse,
                                 [this](const realtime::ClientEvent&) { answered_ = true; });
        client_.Connect("127.0.0.1", port);
        Wait([this] { return ready_; }, 5s);
    }
    // Runs probes until `stop`; returns their latencies.
    std::vector<double> Run(const std::atomic<bool>& stop) {
        std::vector<double> latencies;
        while (!stop) {
            // The flag is cleared before the request goes out, so an answer to an earlier echo
            // cannot end this wait. Only one echo is under way at a time.
            answered_ = false;
            const auto start = Clock::now();
            client_.SendExtensionRequest("echo", realtime::DataObject());
            if (!Wait([this] { return answered_; }, 5s)) {
                std::cerr << "the probe got no answer\n";
                // The latencies gathered so far are still returned.
                break;
            }
            latencies.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            // The pause counts from the send, not from the answer: after an echo of 300 us it
            // lasts about 1.7 ms. An echo slower than 2 ms is followed by the next at once, so
            // slow answers also mean fewer samples.
            std::this_thread::sleep_until(start + 2ms);
        }
        return latencies;
    }

private:
    template <class Done> bool Wait(Done done, std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (!done() && Clock::now() < end) {
            // The short wait makes the loop look at the limit again even when nothing arrives.
            client_.WaitForEvents(5ms);
            client_.ProcessEvents();
        }
        return done();
    }
    realtime::Client client_;
    bool ready_ = false;
    bool answered_ = false;
};

} // namespace

int main(int argc, char** argv) {
    int accounts = 200;
    // Only this exact form changes the count; with other arguments the default of 200 stands.
    if (argc == 3 && std::string(argv[1]) == "--accounts") {
        accounts = std::stoi(argv[2]);
    }
    const std::size_t workers = server::DefaultHashingWorkers();
    // The rate is taken before the server exists, so neither network threads nor logins compete
    // with the hashing.
    const double rate = HashRate(workers, 3s);

    std::string folder = (std::filesystem::temp_directory_path() / "marigolds-burst-XXXXXX");
    if (!mkdtemp(folder.data())) {
        return 1;
    }
    server::ServerConfig config;
    config.port = 0;
    // The first refusals say why sign-ins failed, if they do; the rest would flood the figures.
    auto refusalsShown = std::make_shared<std::atomic<int>>(0);
    config.log = [refusalsShown](std::string_view line) {
        // The counter moves only for lines that contain "refused", as the second test runs only
        // after the first holds. Counts 0 to 4 are printed, so five lines appear.
        if (line.find("refused") != std::string_view::npos && refusalsShown->fetch_add(1) < 5) {
            std::cerr << line << "\n";
        }
    };
    server::Server gameServer(config);
    // The echo returns its parameters without touching accounts or hashing, so its latency shows
    // how long an ordinary request waits. It is registered before Start, so it is there for the
    // first client.
    gameServer.Run([](server::World& world) {
        world.extensions().Register("cardroomZone", "", "echo",
                                    [](server::World& w, const server::ExtensionRequest& r) {
                                        w.SendExtensionResponse("echo", *r.params, r.user, nullptr);
                                    });
    });
    const auto port = gameServer.Start().value();
    auto db = server::storage::Database::Open(std::filesystem::path(folder) / "server.sqlite3");
    auto store = server::SqliteAccountStore::Open(db.value());
    server::AccountSettings settings;
    settings.minimumVersion = "1.0.0";
    // The limits lie far above the two requests each account sends, so the rate limiter does not
    // decide the result.
    settings.rateLimits = {1000000, 1000000, std::chrono::seconds(900)};
    auto service =
        server::AccountService::Start(gameServer, settings, std::move(store.value()),
                                      std::make_unique<server::SessionStore>(db.value()));

    // Four network threads serve all the peers in turn: peers 0, 4 and 8 share the first one.
    std::vector<std::shared_ptr<realtime::NetworkThread>> threads;
    for (int i = 0; i < 4; ++i) {
        threads.push_back(std::make_shared<realtime::NetworkThread>(std::chrono::microseconds(0)));
    }
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < accounts; ++i) {
        const std::string address =
            "127.0." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250);
        peers.push_back(std::make_unique<Peer>(port, address, "burst" + std::to_string(i),
                                               threads[i % threads.size()]));
    }
    // Turns a test of one peer into the condition without arguments that PumpAll expects. It
    // refers to peers, so it must not outlive the vector.
    auto all = [&](auto test) {
        return [&peers, test] {
            return std::all_of(peers.begin(), peers.end(), [&](const auto& p) { return test(*p); });
        };
    };
    if (!PumpAll(peers, all([](const Peer& p) { return p.ready; }), 30s)) {
        std::cerr << "not every client logged into the zone\n";
        return 1;
    }
    for (int i = 0; i < accounts; ++i) {
        peers[i]->client->SendExtensionRequest("su", Request(i));
    }
    // Sign-ups hash passwords too. Waiting for all their answers keeps that work out of both the
    // quiet measurement and the burst.
    if (!PumpAll(peers, all([](const Peer& p) { return p.answers >= 1; }), 120s)) {
        std::cerr << "not every sign-up was answered\n";
        return 1;
    }

    Probe probe(port);
    std::atomic<bool> stop = false;
    std::vector<double> before, during;
    // The thread writes before, and this thread reads it only after the join, so the vector needs
    // no lock.
    std::thread quiet([&] { before = probe.Run(stop); });
    std::this_thread::sleep_for(2s);
    stop = true;
    quiet.join();
    // The flag must be false again before the second thread starts, or its Run would return at
    // once with no samples.
    stop = false;
    std::thread busy([&] { during = probe.Run(stop); });
    // The clock covers sending all the logins as well as waiting for the last answer.
    const auto start = Clock::now();
    for (int i = 0; i < accounts; ++i) {
        peers[i]->client->SendExtensionRequest("l", Request(i));
    }
    const bool answered = PumpAll(peers, all([](const Peer& p) { return p.answers >= 2; }), 120s);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The probe is stopped as soon as the burst is answered, so its second series holds hardly any
    // quiet time.
    stop = true;
    busy.join();
    // After the second answer lastOk holds the login's result, no longer the sign-up's.
    const auto succeeded =
        std::count_if(peers.begin(), peers.end(), [](const auto& p) { return p->lastOk; });

    // With 200 sign-ins in 4 s the rate is 50 per second; against 60 hashes per second the ratio
    // is 0.83. A ratio near 1 means the sign-ins cost little beyond their hashing.
    std::cout << "argon2id (interactive) on " << workers << " workers: " << rate << " hashes/s\n"
              << accounts << " sign-ins at once: " << seconds << " s, "
              << static_cast<double>(accounts) / seconds << " per second (" << succeeded
              << " succeeded), ratio to the hash rate = "
              << static_cast<double>(accounts) / seconds / rate << "\n"
              << "probe echo before the burst: p50 " << Percentile(before, 0.5) << " us, p99 "
              << Percentile(before, 0.99) << " us (" << before.size() << ")\n"
              << "probe echo during the burst: p50 " << Percentile(during, 0.5) << " us, p99 "
              << Percentile(during, 0.99) << " us, max " << Percentile(during, 1.0) << " us ("
              << during.size() << ")" << std::endl;
    // The clients go first, then the service, which was started on the server, then the server
    // itself. The folder with the database is removed last.
    peers.clear();
    service.value().reset();
    gameServer.Stop();
    std::filesystem::remove_all(folder);
    // A timeout or a single failed login makes the exit status 1, although the figures are printed
    // either way.
    return answered && succeeded == accounts ? 0 : 1;
}
