#pragma once

// Teen Patti tables on the live reference server: signed-in players as separate clients, a club
// and its chips made on the server's own file, table rooms opened by the test, and the tables'
// time passed by the test (ManualRoomClock). Every wait has a time bound.

#include "core/TestHarness.h"
#include "rooms/ManualRoomClock.h"
#include "server/accounts/SignInServices.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/Room.h"
#include "server/economy/Ledger.h"
#include "server/rooms/teenpatti/TeenPattiRoom.h"
#include "server/rooms/teenpatti/TeenPattiTables.h"
#include "support/SignInRequests.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// One client at the tables: what it received, taken command by command.
class TablePlayer {
public:
    explicit TablePlayer(std::string playerName) : name(std::move(playerName)) {}

    // Sends `command` to the joined table room.
    void Send(const std::string& command, const realtime::DataObject& params = {}) {
        probe.client.SendExtensionRequest(command, params, room.get());
    }
    void SendTo(const std::shared_ptr<realtime::Room>& to, const std::string& command,
                const realtime::DataObject& params = {}) {
        probe.client.SendExtensionRequest(command, params, to.get());
    }

    // The next response `command` not taken yet (waiting for it within the bound).
    std::optional<realtime::DataObject> Next(const std::string& command,
                                             std::chrono::milliseconds timeout = kWait) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        auto& cursor = cursors_[command];
        while (true) {
            for (; cursor < seen.size(); ++cursor) {
                if (seen[cursor].command == command) {
                    return seen[cursor++].params;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                return std::nullopt;
            }
            Pump(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
        }
    }

    // Takes every `command` received so far.
    void Skip(const std::string& command) { cursors_[command] = seen.size(); }

    // Everything `command` brought so far, taken or not.
    std::vector<realtime::DataObject> All(const std::string& command) const {
        std::vector<realtime::DataObject> found;
        for (const auto& response : seen) {
            if (response.command == command) {
                found.push_back(response.params);
            }
        }
        return found;
    }

    struct Seen {
        std::string command;
        realtime::DataObject params;
        std::int32_t room = -1;
    };

    std::string name;
    Probe probe;
    std::shared_ptr<realtime::Room> room;
    std::vector<Seen> seen;

private:
    void Pump(std::chrono::milliseconds timeout) {
        if (auto event = probe.Next(realtime::ClientEventType::ExtensionResponse, timeout)) {
            seen.push_back({event->command, *event->params, event->room ? event->room->id() : -1});
        }
    }

    std::map<std::string, std::size_t> cursors_;
};

class TableFixture : public ::testing::Test {
protected:
    using Place = server::economy::Place;
    static constexpr const char* kZone = "cardroomZone";

    void SetUp() override {
        ASSERT_EQ(live.Start([this](server::ReferenceServerOptions& options) {
            options.game.maxUnauthenticatedPerAddress = options.game.maxConnectionsPerAddress;
            options.tableClock = clock;
        }),
                  "");
        auto db =
            server::storage::Database::Open(live.dataDir() / server::SignInServices::kDatabaseName);
        ASSERT_TRUE(db) << db.error();
        database = db.value();
        store = std::make_unique<server::clubs::SqliteClubStore>(database);
        ledger = std::make_unique<server::economy::Ledger>(database);
    }

    // A client logged into the zone under `name` without proving it.
    std::unique_ptr<TablePlayer> Guest(const std::string& name) {
        auto player = std::make_unique<TablePlayer>(name);
        EXPECT_TRUE(player->probe.Connect(live.port()));
        EXPECT_TRUE(player->probe.Login(kZone, name));
        return player;
    }

    // A client whose name a sign-up and a sign-in proved, logged in again under it, as the app
    // does.
    std::unique_ptr<TablePlayer> SignedIn(const std::string& name) {
        auto player = Guest(name);
        auto signUp = SignUpParams(name, "secret-" + name);
        signUp.PutUtfString("e", name + "@example.test");
        signUp.PutUtfString("m", "+91 98765 " + std::to_string(43210 + contacts_++));
        EXPECT_TRUE(Ask(*player, "su", signUp).GetBool("s")) << name;
        EXPECT_TRUE(Ask(*player, "l", LoginParams(name, "secret-" + name)).GetBool("s")) << name;
        player->probe.client.Logout();
        EXPECT_TRUE(player->probe.Next(realtime::ClientEventType::Logout));
        EXPECT_TRUE(player->probe.Login(kZone, name));
        return player;
    }

    std::int64_t AccountOf(const std::string& name) {
        auto account = store->AccountOf(name);
        EXPECT_TRUE(account && *account) << name;
        return account && *account ? **account : 0;
    }

    // A club managed by `manager` whose members (the manager among them) hold `chips` whole
    // chips each in it.
    std::int64_t MakeClub(const std::string& manager, const std::vector<std::string>& members,
                          server::Chips chips) {
        auto club = store->Create("Diwali Club", "plays on Fridays", AccountOf(manager),
                                  "2026-12-01 10:00:00");
        EXPECT_TRUE(club) << club.error();
        for (const auto& member : members) {
            if (member != manager) {
                EXPECT_EQ(store->AddMember(*club, AccountOf(member), "2026-12-02 10:00:00"),
                          std::nullopt);
            }
            EXPECT_EQ(ledger->Mint(Place::ClubMember(*club, AccountOf(member)),
                                   chips * server::kHundredthsPerChip, "test chips"),
                      std::nullopt);
        }
        return club ? *club : 0;
    }

    static server::rooms::teenpatti::TableSetup Setup(std::int64_t club, std::int64_t table) {
        server::rooms::teenpatti::TableSetup setup;
        setup.club = club;
        setup.tableId = table;
        setup.settings.seats = 5;
        setup.settings.bootAmount = 10;
        setup.settings.noOfBlind = 4;
        setup.settings.maxChaal = 40;
        setup.settings.minBuyIn = 100;
        setup.settings.maxBuyIn = 1000;
        setup.settings.houseFeePercent = 10;
        return setup;
    }

    // A table room of the tables' group running a table of `setup`.
    void OpenTable(const std::string& room, server::rooms::teenpatti::TableSetup setup) {
        live.CreateRoom(kZone, room);
        live.game().Run([&](server::World& world) {
            auto made = world.FindRoom(kZone, room);
            ASSERT_TRUE(made);
            EXPECT_EQ(server::rooms::teenpatti::TeenPattiTables::OpenIn(world, made, setup),
                      std::nullopt);
        });
    }

    // The player enters the table room and reads the table it shows him.
    void Enter(TablePlayer& player, const std::string& room,
               realtime::JoinAs as = realtime::JoinAs::Player) {
        player.room = player.probe.Join(room, as);
        ASSERT_TRUE(player.room) << player.name;
        ASSERT_TRUE(player.Next("i")) << player.name;
    }

    // Takes `seat` with `buyIn` whole chips; the server's answer.
    realtime::DataObject Sit(TablePlayer& player, int seat, int buyIn) {
        realtime::DataObject params;
        params.PutInt("seat", seat);
        params.PutInt("buyIn", buyIn);
        params.PutDouble("longitutde", 77.59);
        params.PutDouble("latitude", 12.97);
        player.Send("selectSeat", params);
        auto answer = player.Next("selectSeat");
        EXPECT_TRUE(answer) << player.name;
        return answer.value_or(realtime::DataObject{});
    }

    // Lets `seconds` pass at every table.
    void Pass(double seconds) {
        live.game().Run([&](server::World& world) { clock->Advance(world, seconds); });
    }

    server::Chips Balance(const Place& place) {
        auto balance = ledger->Balance(place);
        EXPECT_TRUE(balance) << balance.error().message;
        return balance ? *balance : -1;
    }
    // Whole chips of `name` in the club and on the table.
    server::Chips ClubChips(std::int64_t club, const std::string& name) {
        return Balance(Place::ClubMember(club, AccountOf(name))) / server::kHundredthsPerChip;
    }
    server::Chips Stake(std::int64_t table, const std::string& name) {
        return Balance(Place::TableStake(table, AccountOf(name))) / server::kHundredthsPerChip;
    }

    void ExpectAudited() {
        live.Settle();
        auto audit = ledger->Audit();
        ASSERT_TRUE(audit) << audit.error();
        EXPECT_TRUE(audit->ok()) << audit->Summary();
    }

    static realtime::DataObject Bet(int stake, bool pack = false, bool show = false,
                                    bool sideShow = false) {
        realtime::DataObject params;
        params.PutInt("ba", stake);
        params.PutBool("ip", pack);
        params.PutBool("is", show);
        params.PutBool("ss", sideShow);
        return params;
    }

    std::shared_ptr<ManualRoomClock> clock = std::make_shared<ManualRoomClock>();
    LiveServer live;
    std::shared_ptr<server::storage::Database> database;
    std::unique_ptr<server::clubs::SqliteClubStore> store;
    std::unique_ptr<server::economy::Ledger> ledger;

private:
    realtime::DataObject Ask(TablePlayer& player, const std::string& command,
                             const realtime::DataObject& params) {
        player.probe.client.SendExtensionRequest(command, params);
        auto answer = player.Next(command);
        EXPECT_TRUE(answer) << "no answer to " << command;
        return answer.value_or(realtime::DataObject{});
    }

    int contacts_ = 0;
};

} // namespace testing_support
