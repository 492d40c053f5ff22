// A Rummy room on the live server: a whole game against bots, what each client may see, drops
// and wrong declarations with their chips in the ledger, and who may sit.
#include "rooms/RummyFixture.h"
#include "rummy/RummyRules.h"

#include <nlohmann/json.hpp>

namespace {

using namespace testing_support;
using server::games::RummyTable;
using Phase = server::games::RummyTable::Phase;

// Three bots sit beside whoever is seated, so one signed-in player makes a table of four and a
// game has three losers.
class RummyWithBots : public RummyFixture {
protected:
    RummyWithBots() : RummyFixture(3) {}
};

class RummyWithoutBots : public RummyFixture {};

// Tables of four, so that a test's sign-ups (five an hour from one address) fill one.
class RummyFoursWithBots : public RummyFixture {
protected:
    RummyFoursWithBots() : RummyFixture(3, 4) {}
};

realtime::DataObject CardParams(const std::string& card) {
    realtime::DataObject params;
    params.PutUtfString("card", card);
    return params;
}

// Each string is one group of cards in FormatHand's text. An empty `card` is left out of the
// request altogether, not sent as an empty text.
realtime::DataObject GroupParams(const std::vector<std::string>& groups,
                                 const std::string& card = "") {
    realtime::DataObject params;
    params.PutUtfStringArray("cards", groups);
    if (!card.empty()) {
        params.PutUtfString("card", card);
    }
    return params;
}

// Whether every hand and closed-deck card `player` received before the scoreboard was his own.
void ExpectOnlyOwnCards(const TablePlayer& player) {
    // `seen` holds only what the client has pumped in, taken or not, so a test must first wait for
    // the scoreboard with Next; otherwise late hands go unchecked.
    for (const auto& seen : player.seen) {
        if (seen.command == "scoreboard") {
            return;
        }
        if (seen.command == "playerCard") {
            const auto& names = seen.params.GetUtfStringArray("username");
            const auto& hands = seen.params.GetUtfStringArray("playerCard");
            ASSERT_EQ(names.size(), hands.size());
            for (size_t i = 0; i < names.size(); ++i) {
                EXPECT_TRUE(names[i] == player.name || hands[i].empty())
                    << player.name << " saw the hand of " << names[i];
            }
        }
        if (seen.command == "PickCard" && seen.params.GetUtfString("username") != player.name) {
            EXPECT_EQ(seen.params.GetUtfString("card"), "")
                << player.name << " saw the pick of " << seen.params.GetUtfString("username");
        }
    }
}

TEST_F(RummyWithoutBots, AGuestWatchesButNeitherSitsNorPlays) {
    auto guest = Guest("mallory");
    Enter(*guest);
    // The guest has asked for nothing yet: entering alone brings the refusal, and it names the
    // join command.
    auto refused = guest->Next(RummyRoom::kRefused);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->GetUtfString("command"), RummyRoom::kJoin);
    EXPECT_EQ(refused->GetUtfString("message"), RummyRoom::kSignIn);

    guest->Send("PickCard");
    refused = guest->Next(RummyRoom::kRefused);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->GetUtfString("command"), "PickCard");
    EXPECT_EQ(refused->GetUtfString("message"), RummyRoom::kSignIn);
    WithRoom([](const RummyRoom& room) { EXPECT_TRUE(room.table().Info().username.empty()); });
}

TEST_F(RummyWithBots, AScriptedPlayerPlaysAGameWithBotsFromTheDealToTheScoreboard) {
    auto asha = SignedIn("asha");
    auto watcher = Guest("watcher");
    // Read before she enters, because entering moves her buy-in of 2000 from this balance to the
    // table.
    const server::Chips before = Own("asha");
    ASSERT_EQ(FindRoom(*asha), kRoom);
    Enter(*asha);
    Enter(*watcher);
    WithRoom([](const RummyRoom& room) {
        EXPECT_EQ(room.table().Info().username.size(), 4u);
        EXPECT_TRUE(room.table().ChipsOf("asha") > 0);
    });

    bool submitted = false;
    int games = 0;
    // Each step either acts for her or lets one second pass. The bound ends the loop when a game
    // never finishes, and the check on `games` below then fails.
    for (int step = 0; step < 3000 && games == 0; ++step) {
        Phase phase = Phase::Waiting;
        std::string onTurn;
        std::string hand;
        WithRoom([&](const RummyRoom& room) {
            phase = room.table().phase();
            onTurn = room.table().OnTurn();
            games = room.gamesPlayed();
            if (room.table().IsDealtIn("asha")) {
                hand = server::games::FormatHand(room.table().HandOf("asha"));
            }
        });
        if (phase == Phase::Playing && onTurn == "asha") {
            // She throws back the very card she picked, so her hand stays as dealt.
            asha->Send("PickCard");
            const auto pick = NextOf(*asha, "PickCard", "asha");
            ASSERT_TRUE(pick);
            const std::string card = pick->GetUtfString("card");
            ASSERT_NE(card, "");
            asha->Send("Discard", CardParams(card));
            // Waiting for the discard to come back keeps the next step from reading a table where
            // she is still on turn and picking twice.
            ASSERT_TRUE(NextOf(*asha, "Discard", "asha"));
        } else if (phase == Phase::Submission && !submitted && !hand.empty()) {
            // Set once, so that the remaining steps of this phase go to Pass and time runs on for
            // the other hands.
            submitted = true;
            asha->Send("SubmitCard", GroupParams({hand}));
        } else {
            Pass(1);
        }
    }
    ASSERT_EQ(games, 1);
    const auto board = asha->Next("scoreboard");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->GetUtfStringArray("playerData").size(), 4u);
    const auto winner = asha->Next("winner");
    ASSERT_TRUE(winner);
    EXPECT_EQ(winner->GetUtfStringArray("loosePlayer").size(), 3u);
    // Waiting for the board also pumps in what the watcher was sent before it, which the check
    // below reads. His name matches no seat, so every hand shown to him must be empty.
    ASSERT_TRUE(watcher->Next("scoreboard"));
    ExpectOnlyOwnCards(*asha);
    ExpectOnlyOwnCards(*watcher);

    live.Settle();
    server::Chips onTable = 0;
    WithRoom([&](const RummyRoom& room) { onTable = room.table().ChipsOf("asha"); });
    // The table's count and the ledger's stake must agree. Her own balance is down by the buy-in
    // alone, as the game's result moves only the stake.
    EXPECT_EQ(Stake("asha"), onTable);
    EXPECT_EQ(Own("asha"), before - 2000);
    // Each loser pays his points times the boot to the winner.
    const auto& losers = winner->GetUtfStringArray("loosePlayer");
    const auto& points = winner->GetIntArray("loosePoints");
    server::Chips change = 0;
    // A winning Asha collects every row, a losing one pays only her own. At a boot of 10, for
    // example, rows of 20 and 80 points bring a winner 1000 chips.
    for (size_t i = 0; i < losers.size(); ++i) {
        const server::Chips owed = server::Chips(points[i]) * winner->GetInt("boot");
        change += winner->GetUtfString("winnerName") == "asha" ? owed
                  : losers[i] == "asha"                        ? -owed
                                                               : 0;
    }
    EXPECT_EQ(onTable, 2000 + change);
    ExpectAudited();
}

TEST_F(RummyWithoutBots, ADropAndThenAWrongDeclarationPayTheWinnerFromTheLedger) {
    auto asha = SignedIn("asha");
    auto ravi = SignedIn("ravi");
    Enter(*asha);
    Enter(*ravi);
    std::map<std::string, TablePlayer*> players{{"asha", asha.get()}, {"ravi", ravi.get()}};
    // Lets up to 30 seconds pass, one at a time, until hand `game` is being played, and returns
    // whoever is on turn, or an empty name if it never starts. The hand number keeps the first
    // hand from being taken for the second.
    const auto playing = [&](int game) {
        std::string onTurn;
        for (int second = 0; second < 30 && onTurn.empty(); ++second) {
            Pass(1);
            WithRoom([&](const RummyRoom& room) {
                if (room.table().phase() == Phase::Playing && room.table().handNumber() == game) {
                    onTurn = room.table().OnTurn();
                }
            });
        }
        return onTurn;
    };
    const auto other = [](const std::string& name) { return name == "asha" ? "ravi" : "asha"; };

    const std::string dropper = playing(1);
    ASSERT_FALSE(dropper.empty());
    // Whoever is on turn drops before picking, which costs 20 points: at 10 chips a point, 200 of
    // his 2000.
    players[dropper]->Send("Drop");
    ASSERT_TRUE(NextOf(*players[other(dropper)], "Drop", dropper));
    auto winner = players[other(dropper)]->Next("winner");
    ASSERT_TRUE(winner);
    EXPECT_EQ(winner->GetUtfString("winnerName"), other(dropper));
    EXPECT_EQ(winner->GetIntArray("loosePoints"), std::vector<std::int32_t>{20});
    live.Settle();
    EXPECT_EQ(Stake(dropper), 2000 - 200);
    EXPECT_EQ(Stake(other(dropper)), 2000 + 200);

    const std::string declarer = playing(2);
    ASSERT_FALSE(declarer.empty());
    TablePlayer& player = *players[declarer];
    player.Send("PickCard");
    const auto pick = NextOf(player, "PickCard", declarer);
    ASSERT_TRUE(pick);
    const std::string card = pick->GetUtfString("card");
    player.Send("Declare", CardParams(card));
    // Once the other client hears of the declaration the table has handled it, so the hand read
    // next is the one the declarer must arrange.
    ASSERT_TRUE(NextOf(*players[other(declarer)], "Declare", declarer));
    std::string kept;
    int wildRank = 0;
    WithRoom([&](const RummyRoom& room) {
        kept = server::games::FormatHand(room.table().HandOf(declarer));
        wildRank = room.table().wildRank();
    });
    // The check before the final declaration says what the table then decides.
    player.Send("CheckDeclaration", GroupParams({kept}));
    const auto verdict = player.Next("DeclarationCheck");
    ASSERT_TRUE(verdict);
    const auto keptHand = server::games::ParseHand(kept);
    ASSERT_TRUE(keptHand);
    const bool valid = server::games::RummyRules::IsValidDeclaration({*keptHand}, wildRank);
    EXPECT_EQ(verdict->GetBool("valid"), valid);
    ASSERT_FALSE(valid) << "one group of 13 cards is no declaration";
    player.Send("FinaDeclare", GroupParams({kept}));

    int games = 0;
    for (int second = 0; second < 40 && games < 2; ++second) {
        WithRoom([&](const RummyRoom& room) { games = room.gamesPlayed(); });
        // Once the second game counts, Pass(0) moves no time, so the stakes stay as that game left
        // them.
        Pass(games < 2 ? 1 : 0);
    }
    ASSERT_EQ(games, 2);
    // All looks only at what has been pumped in, so Next is called until both boards are there.
    // The last one belongs to the second game.
    while (player.All("scoreboard").size() < 2 && player.Next("scoreboard")) {
    }
    const auto boards = player.All("scoreboard");
    ASSERT_EQ(boards.size(), 2u);
    const auto rows = boards.back().GetUtfStringArray("playerData");
    bool wrong = false;
    for (const auto& row : rows) {
        const auto json = nlohmann::json::parse(row);
        if (json.at("username") == declarer) {
            wrong = json.at("wrongDeclaration").get<bool>();
            EXPECT_EQ(json.at("points").get<int>(), 80);
        }
    }
    EXPECT_TRUE(wrong);
    live.Settle();
    // Stakes carry over from the first game: 2000 less 200 for the dropper, plus 200 for the
    // other. The wrong declaration costs 80 points, or 800 chips, so the declarer ends at 1000 if
    // he also dropped, else at 1400.
    const server::Chips declarerBefore = declarer == dropper ? 1800 : 2200;
    EXPECT_EQ(Stake(declarer), declarerBefore - 800);
    EXPECT_EQ(Stake(declarer) + Stake(other(declarer)), 4000);
    ExpectAudited();
}

TEST_F(RummyFoursWithBots, PlayersFillTheFirstRoomAndTheNextOneOpens) {
    std::vector<std::unique_ptr<TablePlayer>> players;
    for (int i = 0; i < 4; ++i) {
        players.push_back(SignedIn("player" + std::to_string(i)));
        // Bots do not close the room: it must stay the answer until four players sit, so each one
        // asks before he enters.
        ASSERT_EQ(FindRoom(*players.back()), kRoom);
        Enter(*players.back());
    }
    WithRoom([](const RummyRoom& room) {
        const auto names = room.table().Info().username;
        EXPECT_EQ(names.size(), 4u);
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const auto& n) { return n.starts_with("Bot "); }),
                  0);
    });
    // The fifth sign-up, the last the hourly limit allows, finds four players seated and no bot
    // left to give up a seat.
    auto late = SignedIn("latecomer");
    const std::string next = FindRoom(*late);
    EXPECT_EQ(next, "Dummy 2");
    Enter(*late, next);
    WithRoom([](const RummyRoom& room) { EXPECT_TRUE(room.table().ChipsOf("latecomer") > 0); },
             next);
}

} // namespace
