#pragma once

#include "engine/testing/EngineFixture.h"
#include "realtime/Client.h"
#include "server/core/ExtensionRegistry.h"
#include "server/core/Server.h"
#include "support/LiveServer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace client {

// A second player on his own realtime client, driven by the test; records what he receives.
class OtherClient {
public:
    OtherClient();
    realtime::Client client;
    std::vector<realtime::ClientEvent> events;
    int Count(realtime::ClientEventType type) const;
};

// The engine on the virtual clock, the live reference server (tests/support/LiveServer: game
// server, HTTP side, accounts) on free loopback ports, and SFS pointed at it. Network waits step
// frames of zero length, so they move no game time, and give up after a real-time bound.
class SessionFixture : public engine::EngineFixture {
protected:
    SessionFixture();
    // The server set up by `configure` first (its table clock, its bots...).
    explicit SessionFixture(const testing_support::LiveServer::Configure& configure);
    ~SessionFixture() override;

    server::Server& server() { return live_.game(); }
    testing_support::LiveServer& live() { return live_; }
    // Steps frames (and the other clients) until `done` or the bound; returns `done()`.
    bool WaitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds bound = std::chrono::seconds(5));
    // Lets the network settle for a moment, for checks that something did not happen.
    void Settle(std::chrono::milliseconds duration = std::chrono::milliseconds(150));
    // Connects SFS and logs in; fails the test when either does not succeed.
    void LoginAs(const std::string& name, const std::string& zone = "cardroomZone");
    std::shared_ptr<realtime::Room> Join(const std::string& roomName);
    // A second player, logged into `zone` and joined to `roomName` when given.
    OtherClient& AddOther(const std::string& name, const std::string& zone = "cardroomZone",
                          const std::string& roomName = "");
    // Creates a room in a zone (a game room has players and spectators).
    void CreateRoom(const std::string& zone, const std::string& name, bool isGame = true) {
        live_.CreateRoom(zone, name, isGame);
    }
    // Registers a zone-level (empty group) or room-group handler for `command`.
    void OnCommand(const std::string& zone, const std::string& group, const std::string& command,
                   std::function<void(server::World&, const server::ExtensionRequest&)> handler);

    // Blocks briefly until something may have arrived; a fixture waiting on more overrides it.
    virtual void AwaitActivity();

private:
    testing_support::LiveServer live_;
    std::vector<std::unique_ptr<OtherClient>> others_;
};

} // namespace client
