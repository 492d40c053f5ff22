// A player's sign-in while many connections from one other address keep the password hashing
// busy: the player's login latency alone, then under the flood, on the real server with
// libsodium's interactive hashing. The rate limits are set out of the way, so what is measured
// is how much of the workers one address can take. Loopback only; bounded in time.
// Usage: bench_server_signin_flood [--flooders 50] [--logins 10]
#include "accounts/BoundTcpStream.h"
#include "realtime/Client.h"
#include "server/accounts/AccountService.h"
#include "server/accounts/SqliteAccountStore.h"
#include "server/core/Server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <stdlib.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
    int flooders = 50;
    int logins = 10;
};

Options Parse(int argc, char** argv) {
    Options options;
    // Arguments are read in pairs of name and number. A last name without a value is ignored, and
    // an unknown name is skipped, but its value must still be a number because std::stoi throws on
    // other text.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::stoi(argv[i + 1]);
        if (name == "--flooders") {
            options.flooders = value;
        } else if (name == "--logins") {
            options.logins = value;
        }
    }
    return options;
}

realtime::DataObject Request(const std::string& name, const std::string& password) {
    realtime::DataObject params;
    params.PutUtfString("u", name);
    params.PutUtfString("p", password);
    params.PutUtfString("n", name);
    params.PutUtfString("e", name + "@example.test");
    // One phone number does for every request, because only one account is ever signed up here.
    params.PutUtfString("m", "+44 20 7946 0000");
    params.PutUtfString("dt", "Desktop");
    params.PutUtfString("version", "1.0.0");
    params.PutUtfString("t", "normal");
    return params;
}

// A client from `address`, connected and in the main zone under `name`, counting answers.
struct Peer {
    // Unlike a constructor that merely connects, this one blocks until the zone login is through
    // or 5 seconds have passed.
    Peer(std::uint16_t port, const std::string& address, const std::string& name) {
        realtime::ClientOptions options;
        // The address is copied into the factory, which may run after the constructor's arguments
        // are gone.
        options.streamFactory = [address](const asio::any_io_executor& executor) {
            return std::make_unique<testing_support::BoundTcpStream>(executor, address);
        };
        client = std::make_unique<realtime::Client>(std::move(options));
        client->AddEventListener(realtime::ClientEventType::Connection,
                                 [this, name](const realtime::ClientEvent&) {
                                     client->Login(name, "", "cardroomZone");
                                 });
        client->AddEventListener(realtime::ClientEventType::Login,
                                 [this](const realtime::ClientEvent&) { ready = true; });
        client->AddEventListener(realtime::ClientEventType::ExtensionResponse,
                                 [this](const realtime::ClientEvent& event) {
                                     ++answers;
                                     lastOk = event.params->GetBool("s");
                                 });
        client->Connect("127.0.0.1", port);
        Pump([&] { return ready; }, 5s);
    }
    // Processes this peer's events only, on the calling thread. The fields the listeners set are
    // plain, so one thread at a time may use a Peer.
    template <class Done> bool Pump(Done done, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (!done() && Clock::now() < end) {
            // The wait is cut into short pieces, so the limit is checked even when nothing
            // arrives.
            client->WaitForEvents(5ms);
            client->ProcessEvents();
        }
        return done();
    }
    std::unique_ptr<realtime::Client> client;
    bool ready = false;
    int answers = 0;
    bool lastOk = false;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values: ten values give index 5. No
    // values give 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

// Sequential logins of the player: each latency in milliseconds.
std::vector<double> PlayerLogins(Peer& player, int count) {
    std::vector<double> latencies;
    for (int i = 0; i < count; ++i) {
        // The count is noted before the send, so only an answer that arrives afterwards ends the
        // wait.
        const int before = player.answers;
        const auto start = Clock::now();
        player.client->SendExtensionRequest("l", Request("Asha", "secret-1"));
        // A late or refused login ends the series. The caller sees this as fewer latencies than it
        // asked for.
        if (!player.Pump([&] { return player.answers > before; }, 60s) || !player.lastOk) {
            std::cerr << "the player's login failed\n";
            break;
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return latencies;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "marigolds-flood-XXXXXX");
    if (!mkdtemp(folder.data())) {
        return 1;
    }
    server::ServerConfig config;
    config.port = 0;
    // The flooders share one address: what is measured is the hashing, not the connection cap.
    config.maxUnauthenticatedPerAddress = config.maxConnectionsPerAddress;
    config.log = [](std::string_view) {};
    server::Server gameServer(config);
    const auto port = gameServer.Start().value();
    auto db = server::storage::Database::Open(std::filesystem::path(folder) / "server.sqlite3");
    auto store = server::SqliteAccountStore::Open(db.value());
    server::AccountSettings settings;
    settings.minimumVersion = "1.0.0";
    settings.rateLimits = {1000000, 1000000, std::chrono::seconds(900)};
    auto service =
        server::AccountService::Start(gameServer, settings, std::move(store.value()),
                                      std::make_unique<server::SessionStore>(db.value()));

    Peer player(port, "127.0.0.2", "Asha");
    player.client->SendExtensionRequest("su", Request("Asha", "secret-1"));
    // The sign-up's answer is taken in first; otherwise it could be counted as the answer to the
    // first login.
    player.Pump([&] { return player.answers > 0; }, 10s);
    // This series is complete before the flood thread is created, so it shows the latency without
    // competition.
    const auto alone = PlayerLogins(player, options.logins);

    // Each flooder keeps one failed login of its own under way, from one address.
    std::atomic<bool> flooding = true;
    std::atomic<int> floodAnswers = 0;
    std::thread flood([&] {
        // The flooding peers are created, pumped and destroyed on this thread. Only the two
        // atomics are shared with the main thread.
        std::vector<std::unique_ptr<Peer>> peers;
        for (int i = 0; i < options.flooders; ++i) {
            // Each constructor waits for its own zone login, so the connections open one after
            // another, and each sends its first login before the next one opens.
            peers.push_back(std::make_unique<Peer>(port, "127.0.0.1", "flood" + std::to_string(i)));
            // The ghost names are never signed up, so these logins cannot succeed.
            peers.back()->client->SendExtensionRequest(
                "l", Request("ghost" + std::to_string(i), "wrong-password"));
        }
        std::vector<int> seen(peers.size(), 0);
        // This limit ends the flood even if the player's logins take longer than expected.
        const auto end = Clock::now() + 120s;
        while (flooding && Clock::now() < end) {
            for (std::size_t i = 0; i < peers.size(); ++i) {
                peers[i]->client->ProcessEvents();
                // The next login goes out only after an answer, so each connection has one under
                // way: 50 flooders keep at most 50 waiting at the server.
                if (peers[i]->answers > seen[i]) {
                    seen[i] = peers[i]->answers;
                    ++floodAnswers;
                    peers[i]->client->SendExtensionRequest(
                        "l", Request("ghost" + std::to_string(i), "wrong-password"));
                }
            }
            std::this_thread::sleep_for(1ms);
        }
    });
    // Gives the flood a second to open connections and queue logins before the player is measured.
    std::this_thread::sleep_for(1s);
    const auto flooded = PlayerLogins(player, options.logins);
    // The flag is cleared only after the player's last login, and the join closes the flooders'
    // connections before the server stops.
    flooding = false;
    flood.join();

    // The maximum is guarded against an empty series, because std::max_element would then return
    // the end iterator, which must not be read.
    std::cout << "player's login alone: p50 " << Median(alone) << " ms (" << alone.size()
              << " logins)\n"
              << "player's login with " << options.flooders << " flooding connections: p50 "
              << Median(flooded) << " ms, max "
              << (flooded.empty() ? 0 : *std::max_element(flooded.begin(), flooded.end()))
              << " ms (" << flooded.size() << " logins; the flood got " << floodAnswers
              << " answers)" << std::endl;
    // The service was started on the server, so it is released before the server stops; the
    // database's folder goes last.
    service.value().reset();
    gameServer.Stop();
    std::filesystem::remove_all(folder);
    // The status depends on the series under the flood: with 10 logins asked for, 10 latencies
    // give 0, and fewer give 1.
    return flooded.size() == static_cast<std::size_t>(options.logins) ? 0 : 1;
}
