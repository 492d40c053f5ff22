/*
 * Runs the real Rummy scene against a live server whose table is played by the test. The
 * constructor installs handlers that record table commands without answering them, and SetUp
 * builds the scene and waits until it has entered the room. From then on a test pushes server
 * responses with Deliver, works the screen with Press and Tap, and compares the scene or the
 * recorded requests with what it expects.
 */
#include "RummyFixture.h"

#include "client/rummy/BetPanel.h"
#include "client/rummy/CarditemList.h"
#include "client/rummy/SFSEventHandler.h"
#include "client/rummy/SFSGame.h"
#include "client/scenes/rummy/RummyScene.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "realtime/Room.h"
#include "server/core/World.h"

#include <gtest/gtest.h>

namespace client::rummy {

namespace {

// Spellings must match what the client sends, "FinaDeclare" included. A command not listed here is
// not recorded, so WaitForRequests would wait for it in vain.
constexpr const char* kTableCommands[] = {"PickCard", "PickOpenCard",    "Discard",
                                          "Declare",  "FinaDeclare",     "SubmitCard",
                                          "Drop",     "CheckDeclaration"};

} // namespace

RummyFixture::RummyFixture() {
    // Each handler captures the shared record rather than the fixture, so the record lasts as long
    // as any handler that may write to it. The mutex keeps such writes apart from the reads in
    // Received.
    for (const char* command : kTableCommands)
        OnCommand("RummyZone", "tables", command,
                  [state = scripted_, command = std::string(command)](
                      server::World&, const server::ExtensionRequest& r) {
                      std::lock_guard lock(state->mutex);
                      state->received[command].push_back(*r.params);
                  });
    OnCommand("RummyZone", "", "FindRummyRoom",
              [](server::World& world, const server::ExtensionRequest& r) {
                  realtime::DataObject answer;
                  answer.PutUtfString("room", kRoom);
                  world.SendExtensionResponse("RummyRoom", answer, r.user, nullptr);
              });
    // An empty builder lets the scene name "Lobby" be loaded without building a lobby.
    engine::SceneManager::Register("Lobby", [] {});
}

void RummyFixture::SetUp() {
    MyInfo::username = kMe;
    // The room has to exist before the scene is built, because FindRummyRoom answers with its name
    // and the scene then tries to enter it.
    CreateRoom("RummyZone", kRoom);
    counter_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string&, const realtime::DataObject&, RoomPtr) { ++responses_; });
    RummyScene::Build();
    ASSERT_TRUE(WaitUntil([] {
        for (const RoomPtr& room : SFS::joinedRooms())
            if (room && room->name() == kRoom)
                return true;
        return false;
    })) << "the scene did not enter the room";
}

// Returns once the client has seen a response, so the caller can check the scene straight away.
// The count is taken before sending, otherwise a quick arrival would be missed. Any extension
// response raises it, not just one for cmd.
void RummyFixture::Deliver(const std::string& cmd, const realtime::DataObject& params) {
    const std::size_t before = responses_;
    server().Run([&](server::World& world) {
        auto target = world.FindRoom("RummyZone", kRoom);
        auto user = world.FindUser(kMe);
        ASSERT_TRUE(target && user);
        world.SendExtensionResponse(cmd, params, user, target.get());
    });
    ASSERT_TRUE(WaitUntil([&] { return responses_ > before; })) << cmd;
}

std::vector<realtime::DataObject> RummyFixture::Received(const std::string& cmd) {
    std::lock_guard lock(scripted_->mutex);
    // Returns a copy, so the caller needs no lock. A command not yet received gives an empty list.
    return scripted_->received[cmd];
}

bool RummyFixture::WaitForRequests(const std::string& cmd, std::size_t count) {
    // The record is not cleared between calls, so count is the total since the fixture was made,
    // not the number of new requests.
    return WaitUntil([&] { return Received(cmd).size() >= count; });
}

realtime::DataObject RummyFixture::Info(const std::vector<std::string>& users) {
    realtime::DataObject p;
    // The arrays run in parallel, one entry per user in the order of users.
    const std::size_t n = users.size();
    p.PutUtfStringArray("username", users);
    p.PutIntArray("amount", std::vector<std::int32_t>(n, 500));
    p.PutBoolArray("isPlaying", std::vector<bool>(n, true));
    p.PutBoolArray("dropped", std::vector<bool>(n, false));
    p.PutInt("bootAmount", 10);
    p.PutBool("isPrivate", false);
    p.PutUtfString("gameCode", "");
    return p;
}

realtime::DataObject RummyFixture::Named(const std::string& user, const std::string& card,
                                         int counter) {
    realtime::DataObject p;
    p.PutUtfString("username", user);
    // The defaults leave a field out altogether: an empty card or a negative counter is not sent,
    // while a counter of 0 is.
    if (!card.empty())
        p.PutUtfString("card", card);
    if (counter >= 0)
        p.PutInt("counter", counter);
    return p;
}

void RummyFixture::DealToMe(const std::vector<std::string>& users, const std::string& hand) {
    Deliver("Info", Info(users));
    realtime::DataObject deal;
    std::vector<std::string> hands;
    // Hands line up with users by index. Only the local player's cards are filled in; the others
    // get an empty string.
    for (const std::string& user : users)
        hands.push_back(user == kMe ? hand : "");
    deal.PutUtfStringArray("username", users);
    deal.PutUtfStringArray("playerCard", hands);
    deal.PutUtfString("jokerCard", "5_2");
    deal.PutUtfString("openCard", "9_3");
    Deliver("playerCard", deal);
    Deliver("TurnStatus", Named(kMe, "", 20));
}

BetPanel& RummyFixture::Panel() {
    auto* panel = engine::GameObject::FindObjectOfType<BetPanel>();
    EXPECT_NE(panel, nullptr);
    return *panel;
}

SFSEventHandler& RummyFixture::Handler() {
    auto* handler = engine::GameObject::FindObjectOfType<SFSEventHandler>();
    EXPECT_NE(handler, nullptr);
    return *handler;
}

engine::GameObject* RummyFixture::Find(const std::string& path) {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    return canvas ? canvas->FindChild(path) : nullptr;
}

bool RummyFixture::Shown(const std::string& path) {
    engine::GameObject* object = Find(path);
    // A missing object and one hidden by an inactive parent both count as not shown.
    return object && object->activeInHierarchy();
}

bool RummyFixture::Press(const std::string& path) {
    engine::GameObject* object = Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object && Click(object);
}

std::vector<std::vector<std::string>> RummyFixture::Groups() {
    std::vector<std::vector<std::string>> groups;
    engine::GameObject* hand = Find("Hand");
    // Child 0 of the hand and of each group is passed over, so a hand with three children yields
    // two groups. Children without a CarditemList are left out.
    for (int g = 1; hand && g < hand->childCount(); ++g) {
        engine::GameObject* group = hand->GetChild(g);
        std::vector<std::string> cards;
        for (int c = 1; c < group->childCount(); ++c)
            if (auto* card = group->GetChild(c)->GetComponent<CarditemList>())
                cards.push_back(card->card());
        groups.push_back(cards);
    }
    return groups;
}

// Walks the hand in the same order as Groups and returns the first match, so of two equal cards
// the one in the earlier group is found.
engine::GameObject* RummyFixture::CardView(const std::string& code) {
    engine::GameObject* hand = Find("Hand");
    for (int g = 1; hand && g < hand->childCount(); ++g) {
        engine::GameObject* group = hand->GetChild(g);
        for (int c = 1; c < group->childCount(); ++c)
            if (auto* card = group->GetChild(c)->GetComponent<CarditemList>();
                card && card->card() == code)
                return group->GetChild(c);
    }
    return nullptr;
}

bool RummyFixture::Tap(const std::string& code) {
    StepFrames(1);
    engine::GameObject* view = CardView(code);
    EXPECT_NE(view, nullptr) << code;
    return view && Click(view->FindChild("Face"));
}

} // namespace client::rummy
