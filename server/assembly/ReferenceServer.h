#pragma once

#include "realtime/Expected.h"
#include "server/accounts/SignInServices.h"
#include "server/core/ServerConfig.h"
#include "server/rewards/RewardPlan.h"
#include "server/tables/TableChoices.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace server {

class AccountService;
class HttpService;
class Server;
namespace tables {
class TableCommands;
class TableRooms;
} // namespace tables
namespace rooms {
class RoomClock;
}

// What the reference server is made of and where it listens.
struct ReferenceServerOptions {
    // The game server: host (the HTTP side listens there too), port, data folder, zones, TLS
    // (the HTTP side speaks it too, with the same certificate), log.
    ServerConfig game;
    // The HTTP side (reachability probe, language packs, development provider) on this port,
    // 0 for any free one; none: no HTTP side. The handshake announces it.
    std::optional<int> httpPort = kDefaultHttpPort;
    // The sign-in commands "l" and "su" with their accounts; none: a bare game server.
    std::optional<SignInOptions> signIn = SignInOptions{};
    // What a club table may be made with (boots, buy-ins, turn times, fees, players...).
    tables::TableChoices tableChoices;
    // The development provider lets anyone sign in as anyone: on a host that is not a loopback
    // address it is refused unless this says so.
    bool allowDevProviderOnNetwork = false;
    // Where the game tables' time comes from (with the sign-in); null: the world's timers. Tests
    // pass a clock of their own.
    std::shared_ptr<rooms::RoomClock> tableClock;
    // A "gps" table seats nobody this near (metres, great-circle) a seated player's location.
    double tableGpsMetres = 100;
    // Seats bots may take at each Rummy room of "RummyZone", beside its players (0: no bots).
    int rummyBotSeats = 3;
    // Players at each Rummy table, 2 to 6.
    int rummySeats = 6;
    // The demo club (server/demo) with the sizes of `game.demo`: made at the first start on the
    // data file, its tables opened at every start, every new account joining it. Needs the
    // sign-in.
    bool demo = false;
    // The chips of each daily reward day (with the sign-in), on the sign-in's clock.
    rewards::RewardPlan rewardPlan = rewards::RewardPlan::Default();

    static constexpr int kDefaultHttpPort = 9934;

    // Why these options must not start a server, as one sentence; empty when they may.
    std::string Refusal() const;
};

// The reference server put together: the HTTP side with its routes, the accounts' commands on
// the game world, and only then the game server accepting, so that by the time Start returns
// every command answers. Destruction stops the parts in the reverse order.
class ReferenceServer {
public:
    // The error names the part that failed.
    static realtime::Expected<std::unique_ptr<ReferenceServer>, std::string>
    Start(ReferenceServerOptions options);
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    Server& game() { return *game_; }
    // Not running when the options asked for no HTTP side.
    HttpService& http() { return *http_; }
    // Null when the options asked for no sign-in.
    AccountService* accounts() { return signIn_ ? &signIn_->accounts() : nullptr; }
    // The club tables (open one with `Open` on the logic strand); null without sign-in.
    tables::TableRooms* tables();
    const std::string& host() const;
    std::uint16_t port() const;
    // "http://HOST:PORT" + path on the HTTP side ("https" with TLS), as this machine reaches it.
    std::string HttpUrl(const std::string& path) const;

private:
    ReferenceServer();

    std::unique_ptr<Server> game_;
    std::unique_ptr<HttpService> http_;
    std::unique_ptr<SignInServices> signIn_;
    std::shared_ptr<tables::TableCommands> tables_;
};

} // namespace server
