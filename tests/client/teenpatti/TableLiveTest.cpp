// A hand's main path at the real Teen Patti table of the reference server on loopback: the
// "Gameplay" scene signed in as a club member takes a seat through its buy-in pop-up and plays
// against a second member on a plain realtime client, the tables' time passed by the test.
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

namespace client {
namespace {

using namespace std::chrono_literals;
using realtime::DataObject;

constexpr const char* kZone = "cardroomZone";
constexpr const char* kRoom = "Diwali Table";

// The other member, on a realtime client of his own; keeps what he receives in order.
struct Opponent {
    std::string name;
    realtime::Client client;
    std::vector<std::pair<std::string, DataObject>> received;
    std::map<std::string, std::size_t> taken;
    std::shared_ptr<realtime::Room> room;
    bool connected = false;
    bool loggedIn = false;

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
        std::size_t& from = taken[command];
        for (; from < received.size(); ++from)
            if (received[from].first == command)
                return received[from++].second;
        return std::nullopt;
    }
    void Send(const std::string& command, const DataObject& params = {}) {
        client.SendExtensionRequest(command, params, room.get());
    }
};

class TableLiveTest : public engine::EngineFixture {
protected:
    static constexpr const char* kMe = "ravi";
    static constexpr std::int64_t kTable = 1;

    void SetUp() override {
        ASSERT_EQ(live.Start([this](server::ReferenceServerOptions& options) {
            options.game.maxUnauthenticatedPerAddress = options.game.maxConnectionsPerAddress;
            options.tableClock = clock;
        }),
                  "");
        SFS::configuration.serverAddress = "127.0.0.1";
        SFS::configuration.serverPort = live.port();
        auto db =
            server::storage::Database::Open(live.dataDir() / server::SignInServices::kDatabaseName);
        ASSERT_TRUE(db) << db.error();
        database = db.value();
        store = std::make_unique<server::clubs::SqliteClubStore>(database);
        ledger = std::make_unique<server::economy::Ledger>(database);
        engine::SceneManager::Register(CommonHandler::kLobbyScene, [] {});
        Localization::Ensure();
    }

    void TearDown() override {
        if (HasFailure())
            for (const auto& entry : log().entries())
                std::cerr << "log: " << entry.text << "\n";
        opponent.client.Disconnect();
        live.Stop();
    }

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
        done = false;
        SFS::Login(kMe, "", kZone, [&] { done = true; });
        ASSERT_TRUE(Wait([&] { return done; }));
        for (const auto& [command, params] :
             {std::pair{"su", testing_support::SignUpParams(kMe, "secret-ravi")},
              std::pair{"l", testing_support::LoginParams(kMe, "secret-ravi")}}) {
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
        ASSERT_TRUE(Wait([&] { return !opponent.loggedIn; }));
        opponent.client.Login(opponent.name, "", kZone);
        ASSERT_TRUE(Wait([&] { return opponent.loggedIn; }));
    }

    std::int64_t AccountOf(const std::string& name) {
        auto account = store->AccountOf(name);
        EXPECT_TRUE(account && *account) << name;
        return account && *account ? **account : 0;
    }

    // Both in a club with 1000 chips each, and the club's table running in its room.
    void OpenClubTable() {
        auto club =
            store->Create("Diwali Club", "plays on Fridays", AccountOf(kMe), "2026-12-01 10:00:00");
        ASSERT_TRUE(club) << club.error();
        ASSERT_EQ(store->AddMember(*club, AccountOf(opponent.name), "2026-12-02 10:00:00"),
                  std::nullopt);
        for (const std::string& member : {std::string(kMe), opponent.name})
            ASSERT_EQ(ledger->Mint(server::economy::Place::ClubMember(*club, AccountOf(member)),
                                   1000 * server::kHundredthsPerChip, "test chips"),
                      std::nullopt);
        server::rooms::teenpatti::TableSetup setup;
        setup.club = *club;
        setup.tableId = kTable;
        setup.settings.seats = 4;
        setup.settings.bootAmount = 10;
        setup.settings.noOfBlind = 4;
        setup.settings.maxChaal = 40;
        setup.settings.minBuyIn = 100;
        setup.settings.maxBuyIn = 1000;
        setup.settings.houseFeePercent = 10;
        live.CreateRoom(kZone, kRoom);
        live.game().Run([&](server::World& world) {
            auto room = world.FindRoom(kZone, kRoom);
            ASSERT_TRUE(room);
            EXPECT_EQ(server::rooms::teenpatti::TeenPattiTables::OpenIn(world, room, setup),
                      std::nullopt);
        });
    }

    void Pass(double seconds) {
        live.game().Run([&](server::World& world) { clock->Advance(world, seconds); });
    }

    std::shared_ptr<testing_support::ManualRoomClock> clock =
        std::make_shared<testing_support::ManualRoomClock>();
    testing_support::LiveServer live;
    std::shared_ptr<server::storage::Database> database;
    std::unique_ptr<server::clubs::SqliteClubStore> store;
    std::unique_ptr<server::economy::Ledger> ledger;
    Opponent opponent{"meena"};
};

TEST_F(TableLiveTest, AHandFromTheBuyInToTheNextHandsRestart) {
    SignInMe();
    SignInOpponent();
    OpenClubTable();
    MyInfo::longitude = 77.59;
    MyInfo::latitude = 12.97;

    LobbyManager::roomName = kRoom;
    TeenPattiScene::Build();
    ASSERT_TRUE(Wait([] { return CommonHandler::tables.count(kRoom) == 1; }));
    Table* table = CommonHandler::tables[kRoom]->GetComponent<Table>();
    GameManager& game = *table->gameObject()->GetComponent<GameManager>();
    ASSERT_TRUE(Wait([&] { return game.isSet; })) << "the table's information on entering";
    ASSERT_EQ(game.player.size(), 4u);

    // The buy-in through the scene's own controls.
    TakeSeat& take = *game.player[0].takeSeat;
    ASSERT_TRUE(take.gameObject()->activeInHierarchy());
    ASSERT_TRUE(Click(take.gameObject()));
    ASSERT_TRUE(Wait([&] { return game.buyInObject->activeSelf(); }));
    game.buyInSlider->value(500);
    ASSERT_TRUE(Click(table->gameObject()->FindChild("BuyInPopUp/Box/ConfirmButton")));
    ASSERT_TRUE(Wait([&] { return game.isPlayerPresent(kMe); }));
    Player& me = *[&] {
        for (const auto& seat : game.seats)
            if (seat->playerName() == kMe)
                return seat.get();
        return static_cast<Player*>(nullptr);
    }();
    EXPECT_EQ(me.seatIndex(), 0);
    EXPECT_EQ(me.playerBalance(), 500);

    opponent.client.JoinRoom(kRoom);
    ASSERT_TRUE(Wait([&] { return opponent.room != nullptr; }));
    DataObject sit;
    sit.PutInt("seat", 2);
    sit.PutInt("buyIn", 500);
    sit.PutDouble("longitutde", 77.59);
    sit.PutDouble("latitude", 12.97);
    opponent.Send("selectSeat", sit);
    ASSERT_TRUE(Wait([&] { return game.isPlayerPresent(opponent.name); }));

    // The hand: dealt face down, the own hand face up once seen; the opponent chaals, the
    // local player plays blind until he may show.
    Pass(3);
    ASSERT_TRUE(Wait([&] { return game.iscardDistributed; }));
    Player* meena = nullptr;
    for (const auto& seat : game.seats)
        if (seat->playerName() == opponent.name)
            meena = seat.get();
    ASSERT_NE(meena, nullptr);
    EXPECT_EQ(meena->seatIndex(), 2);
    BettingPanel& panel = *game.bettingPanel;
    bool showed = false;
    bool won = false;
    for (int step = 0; step < 24 && !won; ++step) {
        std::optional<DataObject> turn;
        ASSERT_TRUE(Wait([&] {
            won = me.winnerObject->activeSelf() || meena->winnerObject->activeSelf();
            return won || panel.gameObject()->activeSelf() ||
                   (turn = opponent.Take("ts")).has_value();
        }));
        if (won)
            break;
        if (panel.gameObject()->activeSelf()) {
            engine::Button* press =
                panel.showButton->gameObject()->activeSelf() ? panel.showButton.get() : nullptr;
            showed = press != nullptr;
            if (!press) {
                ASSERT_TRUE(Click(panel.isBlind() ? panel.blindButton->gameObject()
                                                  : panel.chaalButton->gameObject()));
                press = panel.betButton.get();
            }
            ASSERT_TRUE(Click(press->gameObject()));
            ASSERT_TRUE(Wait([&] { return !panel.gameObject()->activeSelf(); }));
            continue;
        }
        // The opponent acts on each of his turns' first tick.
        if (turn && turn->GetUtfString("u") == opponent.name && turn->GetInt("c") >= 15) {
            opponent.Send("bp", [&] {
                DataObject bet;
                bet.PutInt("ba", turn->GetInt("ba"));
                bet.PutBool("ip", false);
                bet.PutBool("is", false);
                bet.PutBool("ss", false);
                return bet;
            }());
        }
    }
    ASSERT_TRUE(Wait(
        [&] { return me.winnerObject->activeSelf() || meena->winnerObject->activeSelf(); }, 10s))
        << "no winner";
    EXPECT_TRUE(showed) << "two players reach a show";
    // The show turned both hands up from the server's "UPlayerCard".
    for (Player* seat : {&me, meena}) {
        engine::GameObject* holder = game.getPlayerCardParent(seat->seatIndex());
        ASSERT_TRUE(holder && holder->activeSelf()) << seat->playerName();
        for (int i = 0; i < holder->childCount(); ++i)
            EXPECT_NE(holder->GetChild(i)->GetComponent<engine::Image>()->sprite, "card_back")
                << seat->playerName() << " " << i << " " << seat->playerCards;
    }
    EXPECT_TRUE(game.centerPoint->activeSelf());

    Pass(4);
    ASSERT_TRUE(Wait([&] { return !game.centerPoint->activeSelf(); })) << "the restart";
    EXPECT_FALSE(me.winnerObject->activeSelf());
    EXPECT_FALSE(meena->winnerObject->activeSelf());
}

} // namespace
} // namespace client
