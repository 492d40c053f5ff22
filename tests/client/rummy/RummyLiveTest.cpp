// The Rummy screen against the real server's Rummy rooms with bots: entered from the lobby, a
// whole game played through the screen's own buttons, what reached the client, the chips shown
// against the ledger, sorting against the server's hand, the declaration check against the
// table's rules, and a turn whose time ran out.
#include "SessionFixture.h"
#include "client/rummy/BetPanel.h"
#include "client/rummy/CarditemList.h"
#include "client/rummy/GameMessage.h"
#include "client/rummy/PlayerSeat.h"
#include "client/rummy/SFSEventHandler.h"
#include "client/rummy/TableCards.h"
#include "client/scenes/Scenes.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Label.h"
#include "rooms/ManualRoomClock.h"
#include "rummy/RummyArranger.h"
#include "rummy/RummyRules.h"
#include "server/accounts/SignInServices.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/World.h"
#include "server/economy/Ledger.h"
#include "server/rooms/rummy/RummyRoom.h"
#include "server/rooms/rummy/RummyRooms.h"
#include "support/SignInRequests.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace client::rummy {

namespace {

using server::games::RummyTable;
using Phase = RummyTable::Phase;

constexpr const char* kMe = "asha";
constexpr const char* kRoom = "Dummy";

// Made before the server, which takes it as the tables' clock.
struct TableClock {
    std::shared_ptr<testing_support::ManualRoomClock> clock =
        std::make_shared<testing_support::ManualRoomClock>();
};

struct Seen {
    std::string command;
    realtime::DataObject params;
};

engine::GameObject* Named(engine::GameObject* root, const std::string& name) {
    if (!root)
        return nullptr;
    if (root->name == name)
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (engine::GameObject* found = Named(root->GetChild(i), name))
            return found;
    return nullptr;
}

std::vector<std::string> Sorted(std::vector<std::string> cards) {
    std::sort(cards.begin(), cards.end());
    return cards;
}

std::vector<std::string> Codes(const server::games::Hand& hand) {
    std::vector<std::string> codes;
    for (const auto& card : hand)
        codes.push_back(card.Code());
    return codes;
}

class RummyLiveTest : protected TableClock, public SessionFixture {
protected:
    RummyLiveTest()
        : SessionFixture([clock = clock](server::ReferenceServerOptions& options) {
              options.tableClock = clock;
              options.rummyBotSeats = 3;
          }) {}

    void SetUp() override {
        Scenes::RegisterAll();
        recorder_ = SFS::ExtensionResponseReceived.Subscribe(
            [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr) {
                seen_.push_back({cmd, params});
            });
        SignUp();
        engine::SceneManager::LoadScene("Lobby");
        StepFrames(1);
        ASSERT_TRUE(Click(Named(engine::GameObject::Find("Canvas"), "RummyButton")));
        ASSERT_TRUE(
            WaitUntil([] { return engine::SceneManager::GetActiveScene().name() == "Rummy"; }));
        ASSERT_TRUE(WaitUntil([this] {
            const auto* handler = engine::GameObject::FindObjectOfType<SFSEventHandler>();
            return handler && SeatsShown() == 4 && handler->playerSeat[0]->username() == kMe;
        })) << "not seated with three bots";
    }

    // Signed up on the lobby's zone; the sign-in screen keeps the name and the session token.
    void SignUp() {
        LoginAs(kMe);
        std::optional<realtime::DataObject> answer;
        SFS::CallExtension("su", testing_support::SignUpParams(kMe, "secret-asha"),
                           [&](const realtime::DataObject& params, RoomPtr) { answer = params; });
        ASSERT_TRUE(WaitUntil([&] { return answer.has_value(); }));
        ASSERT_TRUE(answer->GetBool("s")) << answer->GetUtfString("m");
        MyInfo::username = kMe;
        MyInfo::sessionToken = answer->GetUtfString("tk");
    }

    void WithRoom(const std::function<void(const server::rooms::rummy::RummyRoom&)>& read) {
        live().game().Run([&](server::World& world) {
            const auto room = world.FindRoom("RummyZone", kRoom);
            ASSERT_TRUE(room);
            auto rooms = std::dynamic_pointer_cast<server::rooms::GameRooms>(
                world.extensions().ForRoom(*room).front());
            ASSERT_TRUE(rooms);
            const auto* game =
                dynamic_cast<const server::rooms::rummy::RummyRoom*>(rooms->GameOf(*room));
            ASSERT_TRUE(game);
            read(*game);
        });
    }

    // The table's time moves on; the screen then sees what it brought.
    void Pass(double seconds) {
        live().game().Run([&](server::World& world) { clock->Advance(world, seconds); });
        Settle(std::chrono::milliseconds(5));
    }

    int SeatsShown() {
        int shown = 0;
        if (auto* handler = engine::GameObject::FindObjectOfType<SFSEventHandler>())
            for (const auto& seat : handler->playerSeat)
                shown += seat && seat->gameObject()->activeSelf() ? 1 : 0;
        return shown;
    }

    BetPanel& Panel() { return *engine::GameObject::FindObjectOfType<BetPanel>(); }
    SFSEventHandler& Handler() { return *engine::GameObject::FindObjectOfType<SFSEventHandler>(); }
    engine::GameObject* Find(const std::string& path) {
        return engine::GameObject::Find("Canvas")->FindChild(path);
    }
    bool Shown(const std::string& path) {
        engine::GameObject* object = Find(path);
        return object && object->activeInHierarchy();
    }

    std::vector<std::string> Held() {
        std::vector<std::string> cards;
        for (const auto& [id, code] : Panel().HeldCards())
            cards.push_back(code);
        return cards;
    }
    std::vector<std::string> ServerHand() {
        std::vector<std::string> hand;
        WithRoom([&](const auto& room) {
            if (room.table().IsDealtIn(kMe))
                hand = Codes(room.table().HandOf(kMe));
        });
        return hand;
    }
    std::string OpenTop() {
        engine::GameObject* pile = Handler().openCardParent.get();
        if (!pile || pile->childCount() < 2)
            return "";
        auto* card = pile->GetChild(pile->childCount() - 1)->GetComponent<DeckCard>();
        return card ? card->card() : "";
    }
    std::string ServerOpenTop() {
        std::string top;
        WithRoom([&](const auto& room) {
            if (!room.table().pile().empty())
                top = room.table().pile().back().Code();
        });
        return top;
    }

    // Passes the table's time until it is the local player's turn in a running game.
    bool UntilMyTurn(int seconds = 60) {
        for (int second = 0; second < seconds; ++second) {
            Phase phase = Phase::Waiting;
            std::string onTurn;
            WithRoom([&](const auto& room) {
                phase = room.table().phase();
                onTurn = room.table().OnTurn();
            });
            if (phase == Phase::Playing && onTurn == kMe)
                return WaitUntil([this] { return Handler().lastTurnPlayer == kMe; });
            Pass(1);
        }
        return false;
    }

    // Picks from the closed deck through the screen; the card picked.
    std::string PickFromDeck() {
        const std::vector<std::string> before = Held();
        EXPECT_TRUE(Click(Find("Deck")));
        EXPECT_TRUE(WaitUntil([&] { return Held().size() == before.size() + 1; }));
        std::vector<std::string> after = Held();
        for (const std::string& card : before)
            after.erase(std::find(after.begin(), after.end(), card));
        return after.empty() ? "" : after.front();
    }

    // Selects a card of `code` not selected yet (two decks: a hand may hold a code twice).
    void Tap(const std::string& code) {
        StepFrames(1);
        engine::GameObject* hand = Find("Hand");
        for (int g = 1; hand && g < hand->childCount(); ++g)
            for (int c = 1; c < hand->GetChild(g)->childCount(); ++c) {
                engine::GameObject* view = hand->GetChild(g)->GetChild(c);
                if (auto* card = view->GetComponent<CarditemList>();
                    card && card->card() == code && !card->isUp) {
                    EXPECT_TRUE(Click(view->FindChild("Face"))) << code;
                    return;
                }
            }
        ADD_FAILURE() << code << " is not in the hand";
    }

    // Sorts through the screen: the cards shown are the ones the server says he holds.
    void ExpectSortShowsTheServersHand(const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(Click(Find("SortButton")));
        StepFrames(1);
        EXPECT_EQ(Sorted(Held()), Sorted(ServerHand()));
    }

    // Every hand and closed-deck pick the client received before the scoreboard was its own.
    void ExpectOnlyOwnCards() {
        for (const Seen& seen : seen_) {
            if (seen.command == "scoreboard")
                return;
            if (seen.command == "playerCard") {
                const auto& names = seen.params.GetUtfStringArray("username");
                const auto& hands = seen.params.GetUtfStringArray("playerCard");
                ASSERT_EQ(names.size(), hands.size());
                for (std::size_t i = 0; i < names.size(); ++i)
                    EXPECT_TRUE(names[i] == kMe || hands[i].empty()) << "saw " << names[i];
            }
            if (seen.command == "PickCard" && seen.params.GetUtfString("username") != kMe) {
                EXPECT_EQ(seen.params.GetUtfString("card"), "")
                    << "saw the pick of " << seen.params.GetUtfString("username");
            }
        }
        ADD_FAILURE() << "no scoreboard came";
    }

    // Asha's table chips as the ledger holds them.
    server::Chips LedgerStake() {
        live().Settle();
        auto db = server::storage::Database::Open(live().dataDir() /
                                                  server::SignInServices::kDatabaseName);
        EXPECT_TRUE(db);
        server::clubs::SqliteClubStore store(db.value());
        server::economy::Ledger ledger(db.value());
        const auto account = store.AccountOf(kMe);
        EXPECT_TRUE(account && *account);
        const auto stake = ledger.Balance(server::economy::Place::TableStake(-1, **account));
        EXPECT_TRUE(stake);
        return stake ? *stake / server::kHundredthsPerChip : -1;
    }

    // Everything the server sent before now has reached the screen: a marker sent after it comes
    // after it on the one connection.
    void CatchUp() {
        const std::size_t markers = Count("TestMarker");
        live().game().Run([](server::World& world) {
            world.SendExtensionResponse("TestMarker", {}, world.FindUser(kMe), nullptr);
        });
        ASSERT_TRUE(WaitUntil([&] { return Count("TestMarker") > markers; }));
    }

    std::size_t Count(const std::string& command) const {
        return std::count_if(seen_.begin(), seen_.end(),
                             [&](const Seen& seen) { return seen.command == command; });
    }

    std::vector<Seen> seen_;

private:
    engine::Subscription recorder_;
};

TEST_F(RummyLiveTest, AWholeGameFromTheLobbyToTheScoreboardMatchesTheLedger) {
    bool submitted = false;
    int games = 0;
    int turns = 0;
    for (int step = 0; step < 4000 && games == 0; ++step) {
        Phase phase = Phase::Waiting;
        std::string onTurn;
        WithRoom([&](const auto& room) {
            phase = room.table().phase();
            onTurn = room.table().OnTurn();
            games = room.gamesPlayed();
        });
        if (phase == Phase::Playing && onTurn == kMe) {
            ASSERT_TRUE(WaitUntil([this] { return Handler().lastTurnPlayer == kMe; }));
            const std::string picked = PickFromDeck();
            ASSERT_FALSE(picked.empty());
            if (turns++ < 2)
                ExpectSortShowsTheServersHand("after the pick");
            Tap(picked);
            ASSERT_TRUE(Shown("DiscardButton"));
            ASSERT_TRUE(Click(Find("DiscardButton")));
            ASSERT_TRUE(WaitUntil([&] { return Held().size() == 13; }));
            if (turns <= 2)
                ExpectSortShowsTheServersHand("after the discard");
        } else if (phase == Phase::Submission && !submitted && Shown("SubmitButton")) {
            submitted = true;
            ASSERT_TRUE(Click(Find("SubmitButton")));
            Settle(std::chrono::milliseconds(20));
        } else {
            Pass(1);
        }
    }
    ASSERT_EQ(games, 1);
    EXPECT_GT(turns, 0);
    ASSERT_TRUE(WaitUntil([this] { return Shown("Scoreboard/Panel"); })) << "no scoreboard shown";
    ExpectOnlyOwnCards();

    // After the result the next "Info" shows every seat's chips; the player's are the ledger's.
    Pass(6);
    server::Chips onTable = 0;
    WithRoom([&](const auto& room) { onTable = room.table().ChipsOf(kMe); });
    ASSERT_TRUE(WaitUntil([&] { return Handler().playerSeat[0]->amount() == onTable; }))
        << "shown " << Handler().playerSeat[0]->amount() << ", on the table " << onTable;
    EXPECT_EQ(LedgerStake(), onTable);
    EXPECT_FALSE(Shown("Scoreboard/Panel")) << "the restart closes the scoreboard";
}

// The verdict the hand panel shows for each arrangement of the dealt hand is the table's own.
TEST_F(RummyLiveTest, TheDeclarationCheckAgreesWithTheTablesRules) {
    ASSERT_TRUE(UntilMyTurn());
    const std::vector<std::string> dealt = ServerHand();
    ASSERT_EQ(dealt.size(), 13u);
    int wild = 0;
    WithRoom([&](const auto& room) { wild = room.table().wildRank(); });
    const auto hand = *server::games::ParseHand([&] {
        std::string text;
        for (const auto& code : dealt)
            text += (text.empty() ? "" : ",") + code;
        return text;
    }());
    const auto best = server::games::RummyArranger::Best(hand, wild);

    std::vector<std::vector<server::games::Hand>> arrangements;
    arrangements.push_back(best.groups);
    arrangements.push_back({hand});
    std::vector<server::games::Hand> halves{{hand.begin(), hand.begin() + 6},
                                            {hand.begin() + 6, hand.end()}};
    arrangements.push_back(halves);
    std::vector<server::games::Hand> threes;
    for (std::size_t i = 0; i < hand.size(); i += 3)
        threes.emplace_back(hand.begin() + i, hand.begin() + std::min(i + 3, hand.size()));
    arrangements.push_back(threes);

    for (std::size_t a = 0; a < arrangements.size(); ++a) {
        SCOPED_TRACE("arrangement " + std::to_string(a));
        // The server answers 4 checks a second of the table's clock.
        Pass(1);
        // Each group of two or more is made on the screen: its cards selected, then "Group".
        for (const auto& group : arrangements[a]) {
            if (group.size() < 2)
                continue;
            for (const auto& card : group)
                Tap(card.Code());
            ASSERT_TRUE(Shown("GroupButton"));
            ASSERT_TRUE(Click(Find("GroupButton")));
        }
        // The verdict on the groups as the screen shows them, by the table's rules.
        std::vector<server::games::Hand> shown;
        for (const std::string& group : Panel().GroupList())
            shown.push_back(*server::games::ParseHand(group));
        const bool valid = server::games::RummyRules::IsValidDeclaration(shown, wild);
        const int points = std::min(server::games::RummyRules::GroupPoints(shown, wild),
                                    server::games::RummySettings{}.maxPoints);
        const std::string expected = Localization::GetString(
            valid ? "rummy_check_valid" : "rummy_check_invalid", {std::to_string(points)});
        // The panel asks at most every 0.3 s of its own clock.
        ASSERT_TRUE(WaitUntil([&] {
            AdvanceSeconds(0.1);
            return Panel().checkText->text == expected;
        })) << "shown \""
            << Panel().checkText->text << "\", the rules say \"" << expected << "\"";
    }
}

// The turn's time runs out, before or after the pick: the table's discard leaves the screen
// with the server's hand and open pile, and says what happened.
class RummyTimeOutTest : public RummyLiveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RummyTimeOutTest, TheTablesDiscardShowsOnTheScreen) {
    ASSERT_TRUE(UntilMyTurn());
    if (GetParam()) {
        ASSERT_FALSE(PickFromDeck().empty());
    }
    const std::size_t discards = Count("Discard");
    Pass(server::games::RummySettings{}.turnSeconds);
    ASSERT_TRUE(WaitUntil([&] { return Count("Discard") > discards; }));
    // The bots move at once after the table's discard; their moves reach the screen too.
    CatchUp();
    // The flights land.
    AdvanceSeconds(SFSEventHandler::kFlightSeconds + 0.1);
    EXPECT_EQ(Held().size(), 13u);
    EXPECT_EQ(Sorted(Held()), Sorted(ServerHand()));
    EXPECT_EQ(OpenTop(), ServerOpenTop());
    EXPECT_FALSE(Shown("DiscardButton"));
    ASSERT_TRUE(Shown("Message"));
    // The bots play at once, so one of them may already have declared: his newer message then
    // takes the box, as a newer message does.
    Phase phase = Phase::Playing;
    WithRoom([&](const auto& room) { phase = room.table().phase(); });
    const std::string shown = Find("Message/Text")->GetComponent<engine::Label>()->text;
    if (phase == Phase::Playing)
        EXPECT_EQ(shown, Localization::GetString("rummy_time_out"));
    else
        EXPECT_TRUE(shown == Localization::GetString("rummy_time_out") ||
                    shown == Localization::GetString("rummy_submit_final"))
            << shown;
}

INSTANTIATE_TEST_SUITE_P(PickedOrNot, RummyTimeOutTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterThePick" : "BeforeIt"; });

} // namespace
} // namespace client::rummy
