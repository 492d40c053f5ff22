/*
 * Drives hands between three signed-in players at one table and checks both what each client is
 * told and what the ledger holds afterwards. Pass moves the table's clock on until a hand is
 * dealt; then the players send commands, and the tests read each client's messages by name to
 * follow the play. A bet counts only on the bettor's turn, so TurnOf doubles as the wait between
 * steps. Balances are read after live.Settle(), and ExpectAudited closes each test.
 */
#include "rooms/TableFixture.h"

#include <algorithm>

namespace {

using namespace testing_support;
using realtime::DataObject;

constexpr std::int64_t kTable = 1;

class TeenPattiHand : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        for (const char* name : {"Meera", "Ravi", "Asha"}) {
            players.push_back(SignedIn(name));
        }
        club = MakeClub("Meera", {"Meera", "Ravi", "Asha"}, 1000);
        OpenTable("Diwali Table", Setup(club, kTable));
        // All three are in the room before the first of them sits, and seat numbers follow the
        // order of the players vector. The order of play the tests expect, Ravi, Asha, Meera,
        // rests on these seats.
        for (size_t seat = 0; seat < players.size(); ++seat) {
            Enter(*players[seat], "Diwali Table");
        }
        for (size_t seat = 0; seat < players.size(); ++seat) {
            const auto answer = Sit(*players[seat], int(seat), 500);
            EXPECT_TRUE(answer.GetBool("status")) << answer.GetUtfString("message");
        }
    }

    TablePlayer& meera() { return *players[0]; }
    TablePlayer& ravi() { return *players[1]; }
    TablePlayer& asha() { return *players[2]; }

    // The next turn status that `player` receives naming `onTurn`.
    static DataObject TurnOf(TablePlayer& player, const std::string& onTurn) {
        // Turns of other players are read and dropped on the way, so calls for the same player
        // must follow the order of play: a turn already passed over cannot be asked for again. The
        // loop ends when no further turn arrives.
        while (auto turn = player.Next("ts")) {
            if (turn->GetUtfString("u") == onTurn) {
                return *turn;
            }
        }
        ADD_FAILURE() << player.name << " saw no turn of " << onTurn;
        return {};
    }

    // The refusal must name the command it answers, so a refusal of some other command does not
    // pass for this one.
    static DataObject RefusalOf(TablePlayer& player, const std::string& command) {
        auto refused = player.Next("ActionRefused");
        EXPECT_TRUE(refused) << player.name << " got no refusal of " << command;
        if (!refused) {
            return {};
        }
        EXPECT_FALSE(refused->GetBool("status"));
        EXPECT_EQ(refused->GetUtfString("command"), command);
        return *refused;
    }

    // The hand `player` was dealt, from his own "pc": the others' hands are blank there.
    static std::string OwnHand(TablePlayer& player) {
        auto cards = player.Next("pc");
        EXPECT_TRUE(cards) << player.name;
        if (!cards) {
            return {};
        }
        const auto& users = cards->GetUtfStringArray("u");
        const auto& hands = cards->GetUtfStringArray("pc");
        EXPECT_EQ(users.size(), hands.size());
        std::string own;
        for (size_t i = 0; i < users.size() && i < hands.size(); ++i) {
            if (users[i] == player.name) {
                own = hands[i];
            } else {
                EXPECT_EQ(hands[i], "") << player.name << " sees the hand of " << users[i];
            }
        }
        // A hand is one string of three cards parted by commas, hence two commas. This also fails
        // when the player's own name was not in the list and own stayed empty.
        EXPECT_EQ(std::count(own.begin(), own.end(), ','), 2) << own;
        return own;
    }

    std::vector<std::unique_ptr<TablePlayer>> players;
    std::int64_t club = 0;
};

TEST_F(TeenPattiHand, AHandIsPlayedToAWinnerEachSeeingOnlyHisOwnCards) {
    auto watcher = Guest("Wanderer");
    Enter(*watcher, "Diwali Table", realtime::JoinAs::Spectator);
    EXPECT_EQ(ClubChips(club, "Ravi"), 500);
    EXPECT_EQ(Stake(kTable, "Ravi"), 500);

    Pass(3);
    // Meera deals; Ravi, Asha, then Meera act.
    for (auto* player : {&meera(), &ravi(), &asha(), watcher.get()}) {
        auto dealer = player->Next("d");
        ASSERT_TRUE(dealer);
        EXPECT_EQ(dealer->GetUtfString("u"), "Meera");
        auto boot = player->Next("bc");
        ASSERT_TRUE(boot);
        EXPECT_EQ(boot->GetInt("ba"), 10);
    }
    std::map<std::string, std::string> hands;
    for (auto* player : {&meera(), &ravi(), &asha()}) {
        // Kept to compare with the hands turned up at the show, and to search the other clients'
        // messages for Asha's.
        hands[player->name] = OwnHand(*player);
    }
    auto watched = watcher->Next("pc");
    ASSERT_TRUE(watched);
    EXPECT_EQ(watched->GetUtfStringArray("pc"), std::vector<std::string>(3, ""));

    const auto first = TurnOf(asha(), "Ravi");
    // Ravi has not looked at his cards, so he plays blind: the least stake is the boot of 10 and
    // the most is twice that.
    EXPECT_EQ(first.GetInt("ba"), 10);
    EXPECT_EQ(first.GetInt("mba"), 20);
    EXPECT_TRUE(first.GetBool("ib"));

    // Asha looks at her cards, naming another player in the keys: she is the one who saw.
    DataObject seeing;
    seeing.PutUtfString("u", "Meera");
    asha().Send("cs", seeing);
    auto seen = meera().Next("cs");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->GetUtfString("u"), "Asha");

    // It is still Ravi's turn. Looking at her cards out of turn was allowed to Asha just above,
    // but betting is not.
    asha().Send("bp", Bet(10));
    EXPECT_EQ(RefusalOf(asha(), "bp").GetUtfString("message"), "It is not your turn");
    // One chip over the limit of 20. The refusal leaves the turn with Ravi, so his bet of exactly
    // 20 below is still taken.
    ravi().Send("bp", Bet(21));
    EXPECT_EQ(RefusalOf(ravi(), "bp").GetUtfString("message"),
              "The stake must be between 10 and 20");

    ravi().Send("bp", Bet(20));
    auto bet = meera().Next("bp");
    ASSERT_TRUE(bet);
    EXPECT_EQ(bet->GetUtfString("u"), "Ravi");
    EXPECT_EQ(bet->GetInt("ba"), 20);
    // The first pot message is the one for the boots, 3 x 10 = 30. It has to be read before the
    // one that follows Ravi's bet, 30 + 20 = 50.
    auto boots = meera().Next("pa");
    ASSERT_TRUE(boots);
    EXPECT_EQ(boots->GetInt("pa"), 30);
    auto pot = meera().Next("pa");
    ASSERT_TRUE(pot);
    EXPECT_EQ(pot->GetInt("pa"), 50);
    EXPECT_EQ(pot->GetUtfStringArray("u"), (std::vector<std::string>{"Ravi", "Asha", "Meera"}));
    // Chips left in front of each player, in the order of the names above: Ravi has 500 - 10 - 20
    // = 470, the others have paid only the boot.
    EXPECT_EQ(pot->GetDoubleArray("a"), (std::vector<double>{470, 490, 490}));

    TurnOf(meera(), "Asha");
    // The flags after the stake are, in order, fold, show and side show.
    asha().Send("bp", Bet(0, true));
    auto folded = ravi().Next("pf");
    ASSERT_TRUE(folded);
    EXPECT_EQ(folded->GetUtfString("u"), "Asha");

    const auto last = TurnOf(meera(), "Meera");
    // With Asha out only two players are left, and the turn now offers the show.
    EXPECT_TRUE(last.GetBool("cs"));
    meera().Send("bp", Bet(20, false, true));

    // The show turns the two hands left face up for everybody, and only those.
    // Suits never decide: equal hands split the pot, the odd chip to the first after the dealer.
    std::map<std::string, server::Chips> won;
    for (auto* player : {&meera(), &ravi(), &asha(), watcher.get()}) {
        auto shown = player->Next("UPlayerCard");
        ASSERT_TRUE(shown) << player->name;
        const auto& users = shown->GetUtfStringArray("u");
        const auto& shownHands = shown->GetUtfStringArray("pc");
        ASSERT_EQ(users, (std::vector<std::string>{"Ravi", "Meera"}));
        EXPECT_EQ(shownHands, (std::vector<std::string>{hands["Ravi"], hands["Meera"]}));
        // The winners come before the seed.
        ASSERT_TRUE(player->Next("SeedRevealed"));
        std::map<std::string, server::Chips> seen;
        for (const auto& winner : player->All("w")) {
            // Amounts are summed by name, so a player named in more than one winner message is
            // counted in full.
            seen[winner.GetUtfString("u")] += static_cast<server::Chips>(winner.GetDouble("a"));
        }
        won = seen;
    }
    ASSERT_FALSE(won.empty());
    // A pot of 70 less the club's 10% fee.
    server::Chips paid = 0;
    for (const auto& [name, amount] : won) {
        EXPECT_TRUE(name == "Ravi" || name == "Meera") << name;
        paid += amount;
    }
    // The pot is 30 in boots plus 20 from Ravi and 20 from Meera. Which of the two wins depends on
    // the deal, so only the sum is fixed.
    EXPECT_EQ(paid, 63);
    // Nobody but Asha ever received her hand.
    for (auto* player : {&meera(), &ravi(), watcher.get()}) {
        for (const auto& response : player->seen) {
            for (const auto& key : response.params.GetKeys()) {
                // Every list of strings in every message is searched, whatever its key, so a leak
                // under an unexpected command or field is caught too.
                if (response.params.GetKind(key) == realtime::DataKind::UtfStringArray) {
                    const auto& values = response.params.GetUtfStringArray(key);
                    EXPECT_EQ(std::count(values.begin(), values.end(), hands["Asha"]), 0)
                        << player->name << " got Asha's hand in " << response.command;
                }
            }
        }
    }

    live.Settle();
    for (const char* name : {"Ravi", "Meera"}) {
        // Ravi and Meera each put in 10 + 20 = 30. Asha, below, lost only her boot.
        EXPECT_EQ(Stake(kTable, name), 500 - 30 + won[name]) << name;
    }
    EXPECT_EQ(Stake(kTable, "Asha"), 500 - 10);
    // Balance counts hundredths of a chip, while Stake and ClubChips are compared in whole chips.
    EXPECT_EQ(Balance(Place::ClubFee(club)), 7 * server::kHundredthsPerChip);
    ExpectAudited();
}

TEST_F(TeenPattiHand, LeavingTheSeatOrTheRoomGivesTheStakeBackToTheClub) {
    Pass(3);
    TurnOf(asha(), "Ravi");
    ravi().Send("bp", Bet(10));
    TurnOf(asha(), "Asha");
    // Standing up in the middle of a hand packs: the pot keeps what Asha put in.
    asha().Send("StandUp");
    auto standing = meera().Next("pf");
    ASSERT_TRUE(standing);
    EXPECT_EQ(standing->GetUtfString("u"), "Asha");
    live.Settle();
    EXPECT_EQ(ClubChips(club, "Asha"), 500 + 490);
    // Her boot stays on her table stake while the hand goes on, and only the other 490 go back to
    // the club. It is gone from there once the hand is decided, as checked below.
    EXPECT_EQ(Stake(kTable, "Asha"), 10);

    // Meera leaves the room on her turn: she packs too, and Ravi takes the pot of 40 less 4.
    TurnOf(ravi(), "Meera");
    meera().probe.client.LeaveRoom(*meera().room);
    auto won = ravi().Next("w");
    ASSERT_TRUE(won);
    EXPECT_EQ(won->GetUtfString("u"), "Ravi");
    // The pot is three boots of 10 and Ravi's bet of 10.
    EXPECT_EQ(won->GetDouble("a"), 36.0);
    live.Settle();
    EXPECT_EQ(ClubChips(club, "Meera"), 500 + 490);
    EXPECT_EQ(Stake(kTable, "Meera"), 0);
    EXPECT_EQ(Stake(kTable, "Asha"), 0);
    EXPECT_EQ(Stake(kTable, "Ravi"), 500 - 20 + 36);

    Pass(4);
    ASSERT_TRUE(ravi().Next("r"));
    // Drops the table states received so far, so that the loop below looks at later ones.
    ravi().Skip("i");
    ravi().Send("StandUp");
    const auto seated = [](const DataObject& info, const std::string& name) {
        const auto& users = info.GetUtfStringArray("u");
        return std::find(users.begin(), users.end(), name) != users.end();
    };
    auto info = ravi().Next("i");
    // States that still show Ravi seated may arrive first. If none without him comes, info ends up
    // empty and the assertion below fails.
    while (info && seated(*info, "Ravi")) {
        info = ravi().Next("i");
    }
    ASSERT_TRUE(info) << "Ravi never stood up";
    live.Settle();
    // He bought in for 500 of his 1000, and 516 came back from the table.
    EXPECT_EQ(ClubChips(club, "Ravi"), 1000 - 20 + 36);
    EXPECT_EQ(Stake(kTable, "Ravi"), 0);
    ExpectAudited();
}

TEST_F(TeenPattiHand, ASideShowIsAskedAnsweredByTheAskedAloneAndDecided) {
    Pass(3);
    for (auto* player : {&ravi(), &asha(), &meera()}) {
        player->Send("cs");
    }
    // Waits until all three looks have reached Meera, so that nobody is still blind when Ravi
    // bets.
    for (int seen = 0; seen < 3; ++seen) {
        ASSERT_TRUE(meera().Next("cs"));
    }
    TurnOf(asha(), "Ravi");
    ravi().Send("bp", Bet(20));
    const auto turn = TurnOf(asha(), "Asha");
    EXPECT_FALSE(turn.GetBool("ib"));
    EXPECT_TRUE(turn.GetBool("ss"));
    asha().Send("bp", Bet(20, false, false, true));
    auto asked = meera().Next("ss");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->GetUtfString("f"), "Asha");
    EXPECT_EQ(asked->GetUtfString("t"), "Ravi");

    DataObject accept;
    accept.PutBool("ia", true);
    // Meera is neither side of the side show, so her answer is refused and the request stays open
    // for Ravi's.
    meera().Send("ssa", accept);
    EXPECT_EQ(RefusalOf(meera(), "ssa").GetUtfString("message"),
              "No side show is waiting for your answer");
    ravi().Send("ssa", accept);
    auto decided = meera().Next("ssw");
    ASSERT_TRUE(decided);
    // The cards decide who loses, so either name is accepted and the winner must then be the other
    // one. The loser is also the one who packs.
    const std::string loser = decided->GetUtfString("f");
    EXPECT_TRUE(loser == "Asha" || loser == "Ravi") << loser;
    EXPECT_EQ(decided->GetUtfString("u"), loser == "Asha" ? "Ravi" : "Asha");
    auto out = meera().Next("pf");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetUtfString("u"), loser);
    // A side show shows no hand to anybody.
    for (auto* player : {&meera(), &ravi(), &asha()}) {
        EXPECT_TRUE(player->All("UPlayerCard").empty()) << player->name;
    }
    ExpectAudited();
}

} // namespace
