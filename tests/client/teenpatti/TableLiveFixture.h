/*
 * Joins three parties for a test: the client scene, a second player and a server whose table clock
 * stands still until Pass moves it. The order of calls matters. SignInMe and SignInOpponent create
 * the accounts, MakeClub needs both of them, OpenTable puts the club's table in a room, and
 * EnterTable and BuyIn then work the scene as a player would. Wait drives both clients, so a test
 * should wait for a result and not check it straight after a request. The stores here open the
 * same database as the server, which lets tests read accounts and chips directly.
 */
#pragma once
// The real "Gameplay" scene signed in as a club member on the reference server on loopback,
// whose club tables run the real Teen Patti rules; a second member plays on a plain realtime
// client, and the tables' time is passed by the test.
#include "client/lobby/GameTableItemList.h"
#include "client/lobby/LobbyManager.h"
#include "client/scenes/gameplay/TeenPattiScene.h"
#include "client/services/Localization.h"
#include "client/session/CommonHandler.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/teenpatti/BettingPanel.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/Player.h"
#include "client/teenpatti/Table.h"
#include "client/teenpatti/TakeSeat.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "realtime/Client.h"
#include "rooms/ManualRoomClock.h"
#include "server/accounts/SignInServices.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/economy/Ledger.h"
#include "server/rooms/teenpatti/TeenPattiTables.h"
#include "server/storage/Database.h"
#include "support/LiveServer.h"
#include "support/SignInRequests.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace client {

using namespace std::chrono_literals;
using realtime::DataObject;

// Both players sign in to this zone and the table rooms are created in it, so a room is found by
// this zone and its own name.
inline constexpr const char* kZone = "cardroomZone";
inline constexpr const char* kRoom = "Diwali Table";

// The other member, on a realtime client of his own; keeps what he receives in order.
struct Opponent {
    std::string name;
    realtime::Client client;
    std::vector<std::pair<std::string, DataObject>> received;
    // For each command, the place in `received` where the next Take starts looking. Nothing is
    // removed from `received`, so taking one command does not disturb the others.
    std::map<std::string, std::size_t> taken;
    std::shared_ptr<realtime::Room> room;
    bool connected = false;
    bool loggedIn = false;

    // The listeners keep `this`, so the object must stay where it was built and must not be copied
    // or moved. They run when the client's events are processed, which Wait does.
    explicit Opponent(std::string who) : name(std::move(who)) {
        client.AddEventListener(realtime::ClientEventType::Connection,
                                [this](const realtime::ClientEvent& e) { connected = e.success; });
        client.AddEventListener(realtime::ClientEventType::Login,
                                [this](const realtime::ClientEvent&) { loggedIn = true; });
        client.AddEventListener(realtime::ClientEventType::Logout,
                                [this](const realtime::ClientEvent&) { loggedIn = false; });
        client.AddEventListener(realtime::ClientEventType::RoomJoin,
                                [this](const realtime::ClientEvent& e) { room = e.room; });
        client.AddEventListener(realtime::ClientEventType::ExtensionResponse,
                                [this](const realtime::ClientEvent& e) {
                                    received.emplace_back(e.command, *e.params);
                                });
    }
    // The next `command` not taken yet, if it has come.
    std::optional<DataObject> Take(const std::string& command) {
        // A command not asked for before starts at 0. With ts, bp, ts received, the first
        // Take("ts") returns entry 0 and leaves the mark at 1, the second skips bp and returns
        // entry 2, and a third returns nothing until another ts comes.
        std::size_t& from = taken[command];
        for (; from < received.size(); ++from)
            if (received[from].first == command)
                return received[from++].second;
        return std::nullopt;
    }
    // Goes to the room joined last. `room` is null until the first join event, and leaving a room
    // does not clear it.
    void Send(const std::string& command, const DataObject& params = {}) {
        client.SendExtensionRequest(command, params, room.get());
    }
};

class TableLiveFixture : public engine::EngineFixture {
protected:
    static constexpr const char* kMe = "ravi";
    static constexpr std::int64_t kTable = 1;

    void SetUp() override {
        // Start returns an empty text on success. Both players come from one loopback address and
        // are connected before they have signed in, so the limit on such connections is set as
        // high as the limit on connections in general.
        ASSERT_EQ(live.Start([this](server::ReferenceServerOptions& options) {
            options.game.maxUnauthenticatedPerAddress = options.game.maxConnectionsPerAddress;
            options.tableClock = clock;
        }),
                  "");
        // The port is known only once the server runs, so the client's settings are filled in
        // after Start and before SignInMe connects.
        SFS::configuration.serverAddress = "127.0.0.1";
        SFS::configuration.serverPort = live.port();
        auto db =
            server::storage::Database::Open(live.dataDir() / server::SignInServices::kDatabaseName);
        ASSERT_TRUE(db) << db.error();
        database = db.value();
        store = std::make_unique<server::clubs::SqliteClubStore>(database);
        ledger = std::make_unique<server::economy::Ledger>(database);
        // The lobby is registered with an empty builder: loading it changes the active scene,
        // which is what tests look for, without building any lobby.
        engine::SceneManager::Register(CommonHandler::kLobbyScene, [] {});
        Localization::Ensure();
    }

    void TearDown() override {
        // The client's log is printed only for a failed test, where it often tells why a wait ran
        // out.
        if (HasFailure())
            for (const auto& entry : log().entries())
                std::cerr << "log: " << entry.text << "\n";
        opponent.client.Disconnect();
        live.Stop();
    }

    // Steps the opponent and the scene until `done` holds, or gives up after `bound` of real time,
    // which the tables' clock does not affect. The condition is tested first and not again once it
    // has held, so it may take a message from the opponent as a side effect.
    bool Wait(const std::function<bool()>& done, std::chrono::milliseconds bound = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            opponent.client.WaitForEvents(2ms);
            opponent.client.ProcessEvents();
            StepFrames(1);
        }
        return true;
    }

    // Sign-up and sign-in on the SFS connection, then the zone again under the proved name, as
    // the login screen does.
    void SignInMe() {
        bool done = false;
        SFS::Connect([&] { done = true; });
        ASSERT_TRUE(Wait([&] { return done; }));
        // The flag is cleared before each step; left true from the step before, it would end the
        // next wait at once.
        done = false;
        SFS::Login(kMe, "", kZone, [&] { done = true; });
        ASSERT_TRUE(Wait([&] { return done; }));
        for (const auto& [command, params] :
             {std::pair{"su", testing_support::SignUpParams(kMe, "secret-ravi")},
              std::pair{"l", testing_support::LoginParams(kMe, "secret-ravi")}}) {
            // Empty means no answer yet and false means a refusal, so a timeout and a refused
            // sign-in fail at different checks. The subscription is made before the request goes
            // out, so the answer cannot slip past it.
            std::optional<bool> signedIn;
            engine::Subscription answer = SFS::ExtensionResponseReceived.Subscribe(
                [&, cmd = std::string(command)](const std::string& c, const DataObject& p,
                                                RoomPtr) {
                    if (c == cmd)
                        signedIn = p.GetBool("s");
                });
            SFS::SendExtensionRequestOnZone(command, params);
            ASSERT_TRUE(Wait([&] { return signedIn.has_value(); })) << command;
            ASSERT_TRUE(*signedIn) << command;
        }
        done = false;
        SFS::Logout([&] { done = true; });
        ASSERT_TRUE(Wait([&] { return done; }));
        done = false;
        SFS::Login(kMe, "", kZone, [&] { done = true; });
        ASSERT_TRUE(Wait([&] { return done; }));
        MyInfo::username = kMe;
    }

    void SignInOpponent() {
        opponent.client.Connect("127.0.0.1", live.port());
        ASSERT_TRUE(Wait([&] { return opponent.connected; }));
        opponent.client.Login(opponent.name, "", kZone);
        ASSERT_TRUE(Wait([&] { return opponent.loggedIn; }));
        // SignUpParams is given only a name and a password, so the address and phone number are
        // set here to give the second account its own.
        auto signUp = testing_support::SignUpParams(opponent.name, "secret-meena");
        signUp.PutUtfString("e", "meena@example.test");
        signUp.PutUtfString("m", "+91 98765 43211");
        for (const auto& [command, params] :
             {std::pair{"su", signUp},
              std::pair{"l", testing_support::LoginParams(opponent.name, "secret-meena")}}) {
            opponent.client.SendExtensionRequest(command, params);
            std::optional<DataObject> answer;
            ASSERT_TRUE(Wait([&] { return (answer = opponent.Take(command)).has_value(); }));
            ASSERT_TRUE(answer->GetBool("s")) << command;
        }
        opponent.client.Logout();
        // Waiting for the logout to take effect matters: `loggedIn` would otherwise still be true
        // from the first login, and the last wait would pass before the second one.
        ASSERT_TRUE(Wait([&] { return !opponent.loggedIn; }));
        opponent.client.Login(opponent.name, "", kZone);
        ASSERT_TRUE(Wait([&] { return opponent.loggedIn; }));
    }

    // The result has two layers: the outer one fails on a store error and the inner one is empty
    // when the name has no account. Either records a failure and gives 0, so the player must have
    // signed up first.
    std::int64_t AccountOf(const std::string& name) {
        auto account = store->AccountOf(name);
        EXPECT_TRUE(account && *account) << name;
        return account && *account ? **account : 0;
    }

    // Both in a club with 1000 chips each (ravi its manager), and the club's table running in
    // its room.
    void OpenClubTable() {
        club = MakeClub();
        OpenTable(kRoom, kTable);
    }
    // Returns the club's id without storing it, so the caller has to assign it to `club` before
    // opening a table. Both players must have accounts by now.
    std::int64_t MakeClub() {
        auto made =
            store->Create("Diwali Club", "plays on Fridays", AccountOf(kMe), "2026-12-01 10:00:00");
        EXPECT_TRUE(made) << made.error();
        if (!made)
            return 0;
        EXPECT_EQ(store->AddMember(*made, AccountOf(opponent.name), "2026-12-02 10:00:00"),
                  std::nullopt);
        // The ledger counts hundredths of a chip, hence the factor. The table settings in
        // OpenTable are in whole chips. Mint returns nothing on success.
        for (const std::string& member : {std::string(kMe), opponent.name})
            EXPECT_EQ(ledger->Mint(server::economy::Place::ClubMember(*made, AccountOf(member)),
                                   1000 * server::kHundredthsPerChip, "test chips"),
                      std::nullopt);
        return *made;
    }
    // A four-seat table of the club in `room`, as `adjust` changes its setup.
    void OpenTable(const std::string& room, std::int64_t tableId,
                   const std::function<void(server::rooms::teenpatti::TableSetup&)>& adjust = {}) {
        // The table belongs to whatever `club` holds now, which is 0 until a club has been made.
        // `adjust` runs after the defaults and can replace any of them.
        server::rooms::teenpatti::TableSetup setup;
        setup.club = club;
        setup.tableId = tableId;
        setup.settings.seats = 4;
        setup.settings.bootAmount = 10;
        setup.settings.noOfBlind = 4;
        setup.settings.maxChaal = 40;
        setup.settings.minBuyIn = 100;
        setup.settings.maxBuyIn = 1000;
        setup.settings.houseFeePercent = 10;
        if (adjust)
            adjust(setup);
        live.CreateRoom(kZone, room);
        live.game().Run([&](server::World& world) {
            auto created = world.FindRoom(kZone, room);
            // Inside the lambda a failed ASSERT leaves only the lambda: the failure is recorded,
            // but the test itself goes on.
            ASSERT_TRUE(created);
            EXPECT_EQ(server::rooms::teenpatti::TeenPattiTables::OpenIn(world, created, setup),
                      std::nullopt);
        });
    }
    // The scene enters `room` as the lobby sends it there; its view once it has the table's
    // information.
    Table* EnterTable(const std::string& room) {
        // The name must be set before either branch, as both read the room to join from it. With a
        // scene already running the table is added to it; otherwise the scene is built and enters
        // the room itself.
        LobbyManager::roomName = room;
        if (CommonHandler::instance)
            GameTableItemList::OnJoinNewTable.Invoke();
        else
            TeenPattiScene::Build();
        // EXPECT with a null return stands in for ASSERT, which cannot be used in a function that
        // returns a value. Callers check for null before using the table.
        EXPECT_TRUE(Wait([&] { return CommonHandler::tables.count(room) == 1; })) << room;
        if (CommonHandler::tables.count(room) == 0)
            return nullptr;
        Table* table = CommonHandler::tables[room]->GetComponent<Table>();
        EXPECT_TRUE(Wait([&] { return Game(table).isSet; })) << "the information of " << room;
        return table;
    }
    static GameManager& Game(Table* table) {
        return *table->gameObject()->GetComponent<GameManager>();
    }
    // Takes seat `seat` with `buyIn` through the scene's take-seat button and buy-in pop-up.
    void BuyIn(Table* table, int seat, int buyIn) {
        GameManager& game = Game(table);
        TakeSeat& take = *game.player[static_cast<std::size_t>(seat)].takeSeat;
        ASSERT_TRUE(take.gameObject()->activeInHierarchy());
        ASSERT_TRUE(Click(take.gameObject()));
        ASSERT_TRUE(Wait([&] { return game.buyInObject->activeSelf(); }));
        // The slider clamps what it is given, so `buyIn` has to lie within the table's limits, 100
        // to 1000 by default, or the player sits down with another amount.
        game.buyInSlider->value(static_cast<float>(buyIn));
        ASSERT_TRUE(Click(table->gameObject()->FindChild("BuyInPopUp/Box/ConfirmButton")));
        ASSERT_TRUE(Wait([&] { return game.isPlayerPresent(kMe); }));
    }
    static Player* SeatOf(Table* table, const std::string& name) {
        for (const auto& seat : Game(table).seats)
            if (seat && seat->playerName() == name)
                return seat.get();
        return nullptr;
    }

    // Moves the tables' clock on the server, inside its own Run, and leaves the scene's time
    // alone. What the server sends as a result shows in the scene only after a later Wait.
    void Pass(double seconds) {
        live.game().Run([&](server::World& world) { clock->Advance(world, seconds); });
    }

    // Shared with the server through its options and created before SetUp starts it, so that Pass
    // and the tables use one clock.
    std::shared_ptr<testing_support::ManualRoomClock> clock =
        std::make_shared<testing_support::ManualRoomClock>();
    testing_support::LiveServer live;
    std::shared_ptr<server::storage::Database> database;
    std::unique_ptr<server::clubs::SqliteClubStore> store;
    std::unique_ptr<server::economy::Ledger> ledger;
    Opponent opponent{"meena"};
    std::int64_t club = 0;
};

} // namespace client
