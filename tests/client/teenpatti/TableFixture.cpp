/*
 * Runs a real client table against a server whose replies the test writes itself. The constructor
 * installs handlers that record a table's requests and answer nothing, and SetUp logs in and
 * starts counting responses. A test then calls OpenTable, sends responses with Deliver, which
 * waits until the client has received one, presses buttons, and reads the recorded requests back
 * with Received. The record is shared with the server's handlers and guarded by a mutex. The
 * remaining helpers build payloads or read what the table shows.
 */
#include "TableFixture.h"

#include "client/lobby/GameTableItemList.h"
#include "client/lobby/LobbyManager.h"
#include "client/scenes/gameplay/TeenPattiScene.h"
#include "client/services/Localization.h"
#include "client/session/CommonHandler.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/Player.h"
#include "client/teenpatti/Table.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "server/core/World.h"

#include <gtest/gtest.h>

namespace client {

namespace {

// Only requests listed here are recorded by this fixture. A test that waits for another command
// needs it added, or the wait runs out.
constexpr const char* kTableCommands[] = {"bp",         "cs",          "ssa",
                                          "GetBalance", "selectSeat",  "TopUp",
                                          "StandUp",    "SitOut",      "OnVariationSelected",
                                          "RemoveRoom", "switchTable", "GetHandDetail"};

} // namespace

TableFixture::TableFixture() {
    for (const char* command : kTableCommands)
        OnCommand("cardroomZone", "tables", command,
                  [state = scripted_, command = std::string(command)](
                      server::World&, const server::ExtensionRequest& r) {
                      // The handlers write this record while the test reads it through Received,
                      // so both take the same lock. The parameters are stored as a copy, since the
                      // request belongs to the server.
                      std::lock_guard lock(state->mutex);
                      state->received[command].push_back(*r.params);
                  });
    // The lobby gets an empty builder: tests can see that its scene became active without a lobby
    // being built.
    engine::SceneManager::Register(CommonHandler::kLobbyScene, [] {});
}

void TableFixture::SetUp() {
    MyInfo::username = kMe;
    LoginAs(kMe);
    Localization::Ensure();
    // Counts every response, whatever its command or room. Deliver relies on this count to know
    // that the client has been reached.
    counter_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string&, const realtime::DataObject&, RoomPtr) { ++responses_; });
}

// The first table builds the scene; later ones are added to the scene already running through the
// lobby's event. The room must exist and roomName must be set before either path starts. Returns
// null if the table never appeared, after reporting the failure with EXPECT, as ASSERT cannot be
// used in a function that returns a value.
Table* TableFixture::OpenTable(const std::string& room) {
    CreateRoom("cardroomZone", room);
    LobbyManager::roomName = room;
    if (CommonHandler::instance)
        GameTableItemList::OnJoinNewTable.Invoke();
    else
        TeenPattiScene::Build();
    EXPECT_TRUE(WaitUntil([&] { return CommonHandler::tables.count(room) == 1; })) << room;
    const auto it = CommonHandler::tables.find(room);
    return it == CommonHandler::tables.end() || !it->second ? nullptr
                                                            : it->second->GetComponent<Table>();
}

void TableFixture::Deliver(const std::string& room, const std::string& cmd,
                           const realtime::DataObject& params) {
    // Read before sending, because the response could otherwise be counted before the wait begins
    // and the wait would never end well.
    const std::size_t before = responses_;
    server().Run([&](server::World& world) {
        auto target = world.FindRoom("cardroomZone", room);
        auto user = world.FindUser(kMe);
        // Leaves only the lambda when it fails. Nothing is sent then, so the wait below has no
        // response from this call to count.
        ASSERT_TRUE(target && user);
        world.SendExtensionResponse(cmd, params, user, target.get());
    });
    ASSERT_TRUE(WaitUntil([&] { return responses_ > before; })) << cmd;
}

// Returns a copy made under the lock, so the caller can inspect it while further requests arrive.
// A command not yet received gives an empty list.
std::vector<realtime::DataObject> TableFixture::Received(const std::string& cmd) {
    std::lock_guard lock(scripted_->mutex);
    return scripted_->received[cmd];
}

// Accepts more than count, so a test that wants an exact number has to compare the size
// afterwards.
bool TableFixture::WaitForRequests(const std::string& cmd, std::size_t count) {
    return WaitUntil([&] { return Received(cmd).size() >= count; });
}

realtime::DataObject TableFixture::Info(const std::vector<std::string>& users, bool gameStarted,
                                        bool gps) {
    realtime::DataObject p;
    const std::size_t n = users.size();
    p.PutUtfStringArray("u", users);
    p.PutDoubleArray("a", std::vector<double>(n, 500));
    // A seat counts as playing only if it has a name: {"arun", ""} gives true, false.
    std::vector<bool> playing;
    for (const std::string& user : users)
        playing.push_back(!user.empty());
    p.PutBoolArray("p", playing);
    p.PutDoubleArray("balance", std::vector<double>(n, 1000));
    p.PutBoolArray("sitOut", std::vector<bool>(n, false));
    p.PutBoolArray("isFolded", std::vector<bool>(n, false));
    p.PutInt("bootAmount", 10);
    p.PutInt("noOfBlind", 4);
    p.PutInt("maxChaal", 0);
    p.PutInt("maxPot", 1000);
    p.PutBool("isPrivate", false);
    p.PutBool("isGameStarted", gameStarted);
    p.PutUtfString("gameCode", "");
    p.PutUtfString("type", "Classic");
    p.PutInt("minBuyIn", 100);
    p.PutInt("maxBuyIn", 900);
    p.PutInt("totalPlayer", static_cast<std::int32_t>(n));
    p.PutBool("gps", gps);
    p.PutBool("ip", false);
    return p;
}

// The key "cs" here is the permission to show, and is unrelated to the command "cs", which reports
// that a player has seen the cards.
realtime::DataObject TableFixture::Turn(const std::string& user, int stake, int maxStake,
                                        int counter, bool blind, bool lowBalance, bool canShow,
                                        bool canSideShow) {
    realtime::DataObject p;
    p.PutUtfString("u", user);
    p.PutInt("ba", stake);
    p.PutInt("mba", maxStake);
    p.PutBool("ib", blind);
    p.PutBool("lb", lowBalance);
    p.PutInt("c", counter);
    p.PutBool("cs", canShow);
    p.PutBool("ss", canSideShow);
    return p;
}

realtime::DataObject TableFixture::Bet(const std::string& user, int stake, bool pack, bool show,
                                       bool sideShow) {
    realtime::DataObject p;
    p.PutUtfString("u", user);
    p.PutInt("ba", stake);
    // In a bet "ip" marks a pack, while in Info the same key is a setting of the table.
    p.PutBool("ip", pack);
    p.PutBool("is", show);
    p.PutBool("ss", sideShow);
    return p;
}

// Names and hands are matched by index; the caller keeps the lists equally long.
realtime::DataObject TableFixture::Cards(const std::vector<std::string>& users,
                                         const std::vector<std::string>& hands) {
    realtime::DataObject p;
    p.PutUtfStringArray("u", users);
    p.PutUtfStringArray("pc", hands);
    return p;
}

GameManager& TableFixture::Game(Table* table) {
    return *table->gameObject()->GetComponent<GameManager>();
}

// k counts from 0 and is not checked against the size of the list.
Player& TableFixture::Seat(Table* table, int k) {
    return *Game(table).sixPlayer[static_cast<std::size_t>(k)].playerSeat;
}

// Returns null when nobody of that name is seated, so callers that dereference it must have seated
// the player first.
Player* TableFixture::SeatOf(Table* table, const std::string& name) {
    for (const auto& seat : Game(table).seats)
        if (seat && seat->playerName() == name)
            return seat.get();
    return nullptr;
}

engine::GameObject* TableFixture::Find(Table* table, const std::string& path) {
    return table->gameObject()->FindChild(path);
}

// Reports a missing path by name, and returns false for it so that ASSERT_TRUE stops the test.
bool TableFixture::Press(Table* table, const std::string& path) {
    engine::GameObject* object = Find(table, path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr && Click(object);
}

// Gives the sprites in the order of the holder's children, or an empty list while the holder is
// hidden.
std::vector<std::string> TableFixture::ShownCards(Table* table, Player& seat) {
    std::vector<std::string> sprites;
    engine::GameObject* holder = Game(table).getPlayerCardParent(seat.seatIndex());
    if (!holder || !holder->activeInHierarchy())
        return sprites;
    for (int i = 0; i < holder->childCount(); ++i)
        sprites.push_back(holder->GetChild(i)->GetComponent<engine::Image>()->sprite);
    return sprites;
}

bool TableFixture::TimerRuns(Player& seat) {
    return seat.turnObject && seat.turnObject->activeInHierarchy();
}

// An empty string means that no warning is visible, even if the label still holds an earlier text.
std::string TableFixture::WarningShown() const {
    const auto& warning = Warning::instance;
    if (!warning || !warning->obj || !warning->obj->activeInHierarchy() || !warning->messageText)
        return {};
    return warning->messageText->text;
}

} // namespace client
