// The server with several io threads: many clients, each with a burst of requests, and every
// answer comes back, in order.
#include "realtime/NetworkThread.h"
#include "server/core/TestHarness.h"

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;

namespace {

// 200 clients with 50 requests each make 10,000 answers to account for.
constexpr int kClients = 200;
constexpr int kRequests = 50;

// `received` also serves as the sequence number expected next, since each client numbers its
// requests from 0.
struct Peer {
    std::unique_ptr<realtime::Client> client;
    bool connected = false;
    bool loggedIn = false;
    int received = 0;
    int outOfOrder = 0;
};

// Pumps every client until `done` holds or the bound passes.
bool PumpUntil(std::vector<Peer>& peers, const std::function<bool()>& done,
               std::chrono::seconds limit) {
    // The condition is tested before the deadline, so one that already holds gives true however
    // short the limit is.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // The wait is on the first client alone, so `peers` must not be empty. It is kept to 1 ms
        // because the other clients' events are processed only after it.
        peers.front().client->WaitForEvents(1ms);
        for (auto& peer : peers) {
            peer.client->ProcessEvents();
        }
    }
    return true;
}

class ServerThreads : public ServerFixture {
protected:
    // Replaces the base set-up, which would start a server at once. Each test starts its own with
    // the thread count it needs; until then `server` is null.
    void SetUp() override {}
};

} // namespace

TEST_F(ServerThreads, EveryAnswerArrivesInOrderWithSeveralIoThreads) {
    StartServer([](server::ServerConfig& config) {
        config.ioThreads = 4;
        config.maxConnectionsPerAddress = kClients + 1;
        config.maxUnauthenticatedPerAddress = kClients + 1;
    });
    server->Run([](server::World& world) {
        world.extensions().Register("cardroomZone", "", "echo",
                                    [](server::World& w, const server::ExtensionRequest& r) {
                                        w.SendExtensionResponse("echo", *r.params, r.user, nullptr);
                                    });
    });
    std::vector<std::shared_ptr<realtime::NetworkThread>> threads;
    for (int i = 0; i < 4; ++i) {
        threads.push_back(std::make_shared<realtime::NetworkThread>(std::chrono::microseconds(0)));
    }
    // Sized once and not grown afterwards: the listeners keep references to the elements, which a
    // reallocation would leave dangling.
    std::vector<Peer> peers(kClients);
    for (std::size_t i = 0; i < peers.size(); ++i) {
        realtime::ClientOptions options;
        // Client i uses thread i % 4, so each of the four threads serves 50 clients.
        options.network = threads[i % threads.size()];
        auto& peer = peers[i];
        peer.client = std::make_unique<realtime::Client>(options);
        peer.client->AddEventListener(ClientEventType::Connection,
                                      [&peer](const auto& e) { peer.connected = e.success; });
        peer.client->AddEventListener(ClientEventType::Login,
                                      [&peer](const auto&) { peer.loggedIn = true; });
        peer.client->AddEventListener(ClientEventType::ExtensionResponse, [&peer](const auto& e) {
            // The echo returns the request's own `seq`. Answers 0, 2, 1 would count two out of
            // order: 2 arrives when 1 is expected, then 1 when 2 is expected.
            if (e.params->GetInt("seq") != peer.received) {
                ++peer.outOfOrder;
            }
            ++peer.received;
        });
        peer.client->Connect("127.0.0.1", port);
    }
    const auto all = [&](auto test) {
        return [&peers, test] { return std::all_of(peers.begin(), peers.end(), test); };
    };
    ASSERT_TRUE(PumpUntil(peers, all([](const Peer& p) { return p.connected; }), 30s));
    for (std::size_t i = 0; i < peers.size(); ++i) {
        peers[i].client->Login("load" + std::to_string(i), "", "cardroomZone");
    }
    ASSERT_TRUE(PumpUntil(peers, all([](const Peer& p) { return p.loggedIn; }), 30s));
    for (auto& peer : peers) {
        for (int seq = 0; seq < kRequests; ++seq) {
            DataObject params;
            params.PutInt("seq", seq);
            peer.client->SendExtensionRequest("echo", params);
        }
    }
    // The result is not asserted: after a timeout the sums below still tell how many answers are
    // missing and how many came out of order.
    PumpUntil(peers, all([](const Peer& p) { return p.received == kRequests; }), 30s);
    int missing = 0, outOfOrder = 0;
    for (const auto& peer : peers) {
        missing += kRequests - peer.received;
        outOfOrder += peer.outOfOrder;
    }
    EXPECT_EQ(missing, 0) << "answers that never came";
    EXPECT_EQ(outOfOrder, 0);
}

// While the logic is free, a request is handled on the thread that read it: no hop to the
// logic's thread and back before the answer is written.
TEST_F(ServerThreads, ARequestIsHandledOnTheThreadThatReadItWhileTheLogicIsFree) {
    StartServer([](server::ServerConfig& config) { config.ioThreads = 2; });
    std::thread::id logicThread;
    std::thread::id handledOn;
    server->Run([&](server::World& world) {
        logicThread = std::this_thread::get_id();
        world.extensions().Register("cardroomZone", "", "echo",
                                    [&](server::World& w, const server::ExtensionRequest& r) {
                                        handledOn = std::this_thread::get_id();
                                        w.SendExtensionResponse("echo", *r.params, r.user, nullptr);
                                    });
    });
    Probe probe;
    ASSERT_TRUE(probe.Connect(port));
    ASSERT_TRUE(probe.Login("cardroomZone", "quick"));
    probe.client.SendExtensionRequest("echo", DataObject{});
    ASSERT_TRUE(probe.Next(ClientEventType::ExtensionResponse).has_value());
    std::thread::id seen;
    // Reading through Run puts the read on the logic, where the handler made its write, instead of
    // racing with it from the test's thread.
    server->Run([&](server::World&) { seen = handledOn; });
    // A default id means that no handler stored its thread. Without this check the next one would
    // pass on that empty id.
    EXPECT_NE(seen, std::thread::id());
    EXPECT_NE(seen, logicThread);
}
