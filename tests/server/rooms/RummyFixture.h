#pragma once

// Rummy rooms on the live reference server: players proved by a sign-in's session token in
// "RummyZone", the rooms' time passed by the test (ManualRoomClock), and the room's table read
// on the logic strand to script a player's moves. Every wait has a time bound.

#include "rooms/TableFixture.h"
#include "server/rooms/rummy/RummyRoom.h"
#include "server/rooms/rummy/RummyRooms.h"

#include <functional>
#include <memory>
#include <string>

namespace testing_support {

class RummyFixture : public ::testing::Test {
protected:
    using Place = server::economy::Place;
    using RummyRoom = server::rooms::rummy::RummyRoom;
    static constexpr const char* kZone = "RummyZone";
    static constexpr const char* kRoom = "Dummy";
    // The first room's stakes (RummySetup::StakeOwner of number 1).
    static constexpr std::int64_t kStakes = -1;

    // Seats the bots keep filled in this test's rooms.
    explicit RummyFixture(int botSeats = 0, int seats = 6) : botSeats_(botSeats), seats_(seats) {}

    void SetUp() override {
        ASSERT_EQ(live.Start([this](server::ReferenceServerOptions& options) {
            options.game.maxUnauthenticatedPerAddress = options.game.maxConnectionsPerAddress;
            options.tableClock = clock;
            options.rummyBotSeats = botSeats_;
            options.rummySeats = seats_;
        }),
                  "");
        auto db =
            server::storage::Database::Open(live.dataDir() / server::SignInServices::kDatabaseName);
        ASSERT_TRUE(db) << db.error();
        database = db.value();
        store = std::make_unique<server::clubs::SqliteClubStore>(database);
        ledger = std::make_unique<server::economy::Ledger>(database);
    }

    // A client in the zone under `name` with no proof of it.
    std::unique_ptr<TablePlayer> Guest(const std::string& name) {
        auto player = std::make_unique<TablePlayer>(name);
        EXPECT_TRUE(player->probe.Connect(live.port()));
        EXPECT_TRUE(player->probe.Login(kZone, name));
        return player;
    }

    // A client signed up and in on the accounts' zone, then logged into "RummyZone" with the
    // sign-in's session token, as the app's Rummy entry does.
    std::unique_ptr<TablePlayer> SignedIn(const std::string& name) {
        auto player = std::make_unique<TablePlayer>(name);
        EXPECT_TRUE(player->probe.Connect(live.port()));
        EXPECT_TRUE(player->probe.Login("cardroomZone", name));
        auto signUp = SignUpParams(name, "secret-" + name);
        signUp.PutUtfString("e", name + "@example.test");
        signUp.PutUtfString("m", "+91 98765 " + std::to_string(43210 + contacts_++));
        EXPECT_TRUE(Ask(*player, "su", signUp).GetBool("s")) << name;
        const auto login = Ask(*player, "l", LoginParams(name, "secret-" + name));
        EXPECT_TRUE(login.GetBool("s")) << name << ": " << login.GetUtfString("m");
        player->probe.client.Logout();
        EXPECT_TRUE(player->probe.Next(realtime::ClientEventType::Logout));
        player->probe.client.Login(name, login.GetUtfString("tk"), kZone);
        EXPECT_TRUE(player->probe.Next(realtime::ClientEventType::Login)) << name;
        return player;
    }

    // The room "FindRummyRoom" answers.
    std::string FindRoom(TablePlayer& player) {
        player.probe.client.SendExtensionRequest(server::rooms::rummy::RummyRooms::kFind, {});
        const auto answer = player.Next(server::rooms::rummy::RummyRooms::kFound);
        EXPECT_TRUE(answer) << player.name;
        return answer ? answer->GetUtfString("room") : std::string();
    }

    // Joins `room` as a spectator, as the Rummy entry does, and reads the table shown.
    void Enter(TablePlayer& player, const std::string& room = kRoom) {
        player.room = player.probe.Join(room, realtime::JoinAs::Spectator);
        ASSERT_TRUE(player.room) << player.name;
        ASSERT_TRUE(player.Next("Info")) << player.name;
    }

    // Reads the first room's game on the logic strand.
    void WithRoom(const std::function<void(const RummyRoom&)>& read,
                  const std::string& name = kRoom) {
        live.game().Run([&](server::World& world) {
            const auto room = world.FindRoom(kZone, name);
            ASSERT_TRUE(room);
            auto rooms = std::dynamic_pointer_cast<server::rooms::GameRooms>(
                world.extensions().ForRoom(*room).front());
            ASSERT_TRUE(rooms);
            const auto* game = dynamic_cast<const RummyRoom*>(rooms->GameOf(*room));
            ASSERT_TRUE(game);
            read(*game);
        });
    }

    void Pass(double seconds) {
        live.game().Run([&](server::World& world) { clock->Advance(world, seconds); });
    }

    // The next `command` whose "username" is `user`, skipping others'.
    std::optional<realtime::DataObject> NextOf(TablePlayer& player, const std::string& command,
                                               const std::string& user) {
        while (auto found = player.Next(command)) {
            if (found->GetUtfString("username") == user) {
                return found;
            }
        }
        return std::nullopt;
    }

    std::int64_t AccountOf(const std::string& name) {
        auto account = store->AccountOf(name);
        EXPECT_TRUE(account && *account) << name;
        return account && *account ? **account : 0;
    }
    server::Chips Balance(const Place& place) {
        auto balance = ledger->Balance(place);
        EXPECT_TRUE(balance) << balance.error().message;
        return balance ? *balance / server::kHundredthsPerChip : -1;
    }
    server::Chips Own(const std::string& name) { return Balance(Place::Player(AccountOf(name))); }
    server::Chips Stake(const std::string& name) {
        return Balance(Place::TableStake(kStakes, AccountOf(name)));
    }

    void ExpectAudited() {
        live.Settle();
        auto audit = ledger->Audit();
        ASSERT_TRUE(audit) << audit.error();
        EXPECT_TRUE(audit->ok()) << audit->Summary();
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

    int botSeats_;
    int seats_;
    int contacts_ = 0;
};

} // namespace testing_support
