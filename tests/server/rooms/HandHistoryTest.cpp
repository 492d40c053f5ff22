// "GetHandDetail" at the live Teen Patti tables: what each asker may read of the finished hands,
// paging back to the oldest kept, and the room check with two tables open.
#include "server/rooms/teenpatti/HandHistory.h"

#include "rooms/TableFixture.h"

#include <nlohmann/json.hpp>

namespace {

using namespace testing_support;
using realtime::DataObject;
using Json = nlohmann::json;

constexpr std::int64_t kTable = 1;
constexpr const char* kRoom = "Diwali Table";

class HandHistoryTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        for (const char* name : {"Meera", "Ravi", "Asha"}) {
            players.push_back(SignedIn(name));
        }
        club = MakeClub("Meera", {"Meera", "Ravi", "Asha"}, 1000);
        OpenTable(kRoom, Setup(club, kTable));
        watcher = Guest("Wanderer");
        Enter(*watcher, kRoom, realtime::JoinAs::Spectator);
        for (size_t seat = 0; seat < players.size(); ++seat) {
            Enter(*players[seat], kRoom);
            const auto answer = Sit(*players[seat], int(seat), 500);
            EXPECT_TRUE(answer.GetBool("status")) << answer.GetUtfString("message");
        }
    }

    TablePlayer& meera() { return *players[0]; }
    TablePlayer& ravi() { return *players[1]; }
    TablePlayer& asha() { return *players[2]; }

    TablePlayer& Named(const std::string& name) {
        for (auto& player : players) {
            if (player->name == name) {
                return *player;
            }
        }
        ADD_FAILURE() << "nobody is called " << name;
        return *players[0];
    }

    // The history's answer to `player` asking in `room`, hands oldest first.
    struct Answer {
        std::vector<Json> hands;
        bool more = false;
        std::int32_t room = -1;
    };
    static Answer Ask(TablePlayer& player, const std::shared_ptr<realtime::Room>& room,
                      int before = 0) {
        DataObject params;
        if (before > 0) {
            params.PutInt("before", before);
        }
        player.SendTo(room, "GetHandDetail", params);
        Answer answer;
        const auto got = player.Next("GetHandDetail");
        EXPECT_TRUE(got) << player.name << " got no hand history";
        if (!got) {
            return answer;
        }
        EXPECT_TRUE(got->GetBool("status"));
        for (const auto& text : got->GetUtfStringArray("data")) {
            answer.hands.push_back(Json::parse(text));
        }
        answer.more = got->GetBool("more");
        for (auto it = player.seen.rbegin(); it != player.seen.rend(); ++it) {
            if (it->command == "GetHandDetail") {
                answer.room = it->room;
                break;
            }
        }
        return answer;
    }

    // The cards of `player` in `hand` as the history gives them.
    static std::string CardsOf(const Json& hand, const std::string& player) {
        for (const auto& each : hand["playerHandDetail"]) {
            if (each["username"] == player) {
                return each["openCard"];
            }
        }
        ADD_FAILURE() << player << " is not in the hand";
        return {};
    }

    // The player on turn packs, until one is left; the hand's seed.
    void PackToTheEnd() {
        for (size_t left = players.size(); left > 1; --left) {
            auto turn = watcher->Next("ts");
            ASSERT_TRUE(turn);
            Named(turn->GetUtfString("u")).Send("bp", Bet(0, true));
        }
        ASSERT_TRUE(watcher->Next("SeedRevealed"));
    }

    std::vector<std::unique_ptr<TablePlayer>> players;
    std::unique_ptr<TablePlayer> watcher;
    std::int64_t club = 0;
};

TEST_F(HandHistoryTest, EachAskerReadsOnlyTheCardsHeSawAndPagesBackToTheOldestHand) {
    Pass(3);
    std::map<std::string, std::string> dealt;
    std::vector<std::string> order;
    for (auto* player : {&meera(), &ravi(), &asha()}) {
        auto cards = player->Next("pc");
        ASSERT_TRUE(cards);
        order = cards->GetUtfStringArray("u");
        for (const auto& hand : cards->GetUtfStringArray("pc")) {
            if (!hand.empty()) {
                dealt[player->name] = hand;
            }
        }
    }
    auto started = watcher->Next("HandStarted");
    ASSERT_TRUE(started);
    // A hand still running is not in the history: its seed is still secret.
    EXPECT_TRUE(Ask(meera(), meera().room).hands.empty());
    // Who enters while it runs is told its commitment too.
    auto latecomer = Guest("Latecomer");
    Enter(*latecomer, kRoom, realtime::JoinAs::Spectator);
    auto told = latecomer->Next("HandStarted");
    ASSERT_TRUE(told);
    EXPECT_EQ(told->GetInt("hand"), started->GetInt("hand"));
    EXPECT_EQ(told->GetUtfString("commitment"), started->GetUtfString("commitment"));

    // Ravi chaals, Asha packs without showing, Meera and Ravi show.
    watcher->Next("ts");
    ravi().Send("bp", Bet(20));
    watcher->Next("ts");
    asha().Send("bp", Bet(0, true));
    watcher->Next("ts");
    meera().Send("bp", Bet(20, false, true));
    auto revealed = watcher->Next("SeedRevealed");
    ASSERT_TRUE(revealed);

    for (auto* asker : {&meera(), &ravi(), &asha(), watcher.get()}) {
        const auto answer = Ask(*asker, asker->room);
        ASSERT_EQ(answer.hands.size(), 1u) << asker->name;
        const Json& hand = answer.hands[0];
        EXPECT_FALSE(answer.more);
        EXPECT_EQ(hand["hand"], started->GetInt("hand"));
        EXPECT_EQ(hand["sessionId"], "1-" + std::to_string(started->GetInt("hand")));
        EXPECT_EQ(hand["commitment"], started->GetUtfString("commitment"));
        EXPECT_EQ(hand["seed"], revealed->GetUtfString("seed"));
        EXPECT_EQ(std::string(hand["time"]).size(), 19u);
        // Dealt order, as "pc" listed the players; stakes and results.
        ASSERT_EQ(hand["playerHandDetail"].size(), 3u);
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(hand["playerHandDetail"][i]["username"], order[i]);
        }
        // Shown at the show: everyone sees them. Never shown: only Asha herself.
        EXPECT_EQ(CardsOf(hand, "Ravi"), dealt["Ravi"]) << asker->name;
        EXPECT_EQ(CardsOf(hand, "Meera"), dealt["Meera"]) << asker->name;
        EXPECT_EQ(CardsOf(hand, "Asha"), asker->name == "Asha" ? dealt["Asha"] : ",,")
            << asker->name;
        double placed = 0;
        double won = 0;
        for (const auto& player : hand["playerHandDetail"]) {
            placed += double(player["amountPlaced"]);
            won += double(player["amountWon"]);
            EXPECT_EQ(player["isFold"], player["username"] == "Asha");
            EXPECT_EQ(bool(player["isWinner"]), double(player["amountWon"]) > 0);
        }
        EXPECT_EQ(placed, 70);
        EXPECT_EQ(won, 63);
    }
    // Nobody else ever received Asha's hand, in the history or anywhere.
    for (auto* player : {&meera(), &ravi(), watcher.get()}) {
        for (const auto& response : player->seen) {
            for (const auto& key : response.params.GetKeys()) {
                if (response.params.GetKind(key) == realtime::DataKind::UtfStringArray) {
                    for (const auto& value : response.params.GetUtfStringArray(key)) {
                        EXPECT_EQ(value.find(dealt["Asha"]), std::string::npos)
                            << player->name << " got Asha's hand in " << response.command;
                    }
                }
            }
        }
    }

    // Eleven hands more, each packed down to one player: a page of ten, then the two before.
    watcher->Skip("ts");
    for (int hand = 2; hand <= 12; ++hand) {
        Pass(4);
        Pass(3);
        PackToTheEnd();
        if (HasFatalFailure()) {
            return;
        }
    }
    const auto newest = Ask(ravi(), ravi().room);
    ASSERT_EQ(newest.hands.size(), server::rooms::teenpatti::HandHistory::kPageSize);
    EXPECT_TRUE(newest.more);
    for (size_t i = 1; i < newest.hands.size(); ++i) {
        EXPECT_EQ(int(newest.hands[i]["hand"]), int(newest.hands[i - 1]["hand"]) + 1);
    }
    const auto older = Ask(ravi(), ravi().room, newest.hands.front()["hand"]);
    ASSERT_EQ(older.hands.size(), 2u);
    EXPECT_FALSE(older.more);
    EXPECT_EQ(older.hands.back()["hand"], int(newest.hands.front()["hand"]) - 1);
    EXPECT_EQ(older.hands.front()["hand"], started->GetInt("hand"));
    // Packed hands showed no card: Ravi reads only his own.
    for (const auto& hand : newest.hands) {
        for (const auto& player : hand["playerHandDetail"]) {
            EXPECT_EQ(player["openCard"] == ",,", player["username"] != "Ravi") << hand.dump();
        }
    }
    ExpectAudited();
}

TEST_F(HandHistoryTest, OnlyUsersInTheRoomAreAnsweredEachTableInItsOwnRoom) {
    OpenTable("Holi Table", Setup(club, 2));
    auto outsider = SignedIn("Kiran");
    Enter(*outsider, "Holi Table");
    auto otherRoom = outsider->room;
    Pass(3);
    PackToTheEnd();
    ASSERT_FALSE(HasFatalFailure());

    // In the room of the other table only: the server refuses his request to this one.
    outsider->SendTo(meera().room, "GetHandDetail");
    auto refused = outsider->probe.Next(realtime::ClientEventType::Error);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->errorCode, realtime::ErrorCode::RoomNotJoined);
    EXPECT_EQ(refused->message, "Room " + std::to_string(meera().room->id()) + " not joined");
    EXPECT_FALSE(outsider->Next("GetHandDetail", std::chrono::milliseconds(200)));

    // Meera at both tables: each answers in its own room with its own hands.
    auto atHoli = SignedIn("Dev");
    Enter(*atHoli, "Holi Table");
    meera().probe.client.JoinRoom("Holi Table", "", -1, realtime::JoinAs::Spectator);
    auto joined = meera().probe.Next(realtime::ClientEventType::RoomJoin);
    ASSERT_TRUE(joined && joined->room);
    const auto holi = Ask(meera(), joined->room);
    EXPECT_TRUE(holi.hands.empty());
    EXPECT_EQ(holi.room, joined->room->id());
    const auto diwali = Ask(meera(), meera().room);
    EXPECT_EQ(diwali.hands.size(), 1u);
    EXPECT_EQ(diwali.room, meera().room->id());
    // A watcher of the other table, unseated there, reads it too.
    EXPECT_TRUE(Ask(*atHoli, otherRoom).hands.empty());
}

// The history keeps the last hands only.
TEST(HandHistory, KeepsTheLastFiftyHands) {
    namespace tp = server::games::teenpatti;
    server::rooms::teenpatti::HandHistory history(7);
    const auto total = int(server::rooms::teenpatti::HandHistory::kKept) + 3;
    for (int hand = 1; hand <= total; ++hand) {
        history.Observe(server::games::HandStarted{hand, "c"});
        history.Observe(tp::HandSummary{hand, {{"Meera", false, "2_1,3_1,4_1", true, 10, true}}});
    }
    EXPECT_EQ(history.size(), server::rooms::teenpatti::HandHistory::kKept);
    int before = 0;
    std::vector<int> read;
    for (bool more = true; more;) {
        const auto page = history.Read("Meera", true, before);
        ASSERT_FALSE(page.records.empty());
        for (auto it = page.records.rbegin(); it != page.records.rend(); ++it) {
            read.push_back(Json::parse(*it)["hand"]);
        }
        before = read.back();
        more = page.more;
    }
    ASSERT_EQ(read.size(), server::rooms::teenpatti::HandHistory::kKept);
    EXPECT_EQ(read.front(), total);
    EXPECT_EQ(read.back(), 4);
    // A name nobody proved has no cards of its own.
    EXPECT_EQ(
        Json::parse(
            history.Read("Meera", false, 0).records.back())["playerHandDetail"][0]["openCard"],
        ",,");
}

} // namespace
