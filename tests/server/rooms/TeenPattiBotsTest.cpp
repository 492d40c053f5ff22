#include "rooms/TableFixture.h"
#include "server/accounts/FieldRules.h"
#include "server/rooms/teenpatti/TableBots.h"

namespace {

using namespace testing_support;
using server::rooms::teenpatti::TableBots;

constexpr std::int64_t kTable = 3;

class TeenPattiBots : public TableFixture {
protected:
    // Meera alone in her club, at a table of `bots` bot seats, seated with 500 chips.
    void SeatMeera(int bots) {
        meera = SignedIn("Meera");
        club = MakeClub("Meera", {"Meera"}, 1000);
        auto setup = Setup(club, kTable);
        setup.botSeats = bots;
        OpenTable("Bot Table", setup);
        Enter(*meera, "Bot Table");
        const auto answer = Sit(*meera, 0, 500);
        ASSERT_TRUE(answer.GetBool("status")) << answer.GetUtfString("message");
    }

    // The seat records a newcomer to the room reads.
    std::vector<std::string> SeatsSeen() {
        auto watcher = Guest("Wanderer");
        watcher->room = watcher->probe.Join("Bot Table", realtime::JoinAs::Spectator);
        EXPECT_TRUE(watcher->room);
        auto info = watcher->Next("i");
        EXPECT_TRUE(info);
        return info ? info->GetUtfStringArray("u") : std::vector<std::string>{};
    }

    std::unique_ptr<TablePlayer> meera;
    std::int64_t club = 0;
};

TEST_F(TeenPattiBots, ALonePlayerPlaysAWholeHandAgainstBotsSeeingNoneOfTheirCards) {
    SeatMeera(3);
    const auto seats = SeatsSeen();
    EXPECT_EQ(seats,
              (std::vector<std::string>{"Meera", "Bot Meera", "Bot Arjun", "Bot Priya", ""}));

    // Meera calls at each of her turns; the bots think on the table's clock. A hand of 5 blind
    // rounds and a few seen ones ends well within the bound.
    std::size_t turnsRead = 0;
    bool ended = false;
    for (int step = 0; step < 400 && !ended; ++step) {
        Pass(0.5);
        ended = meera->Next("SeedRevealed", std::chrono::milliseconds(20)).has_value();
        const auto turns = meera->All("ts");
        for (; turnsRead < turns.size(); ++turnsRead) {
            if (turnsRead + 1 == turns.size() && turns[turnsRead].GetUtfString("u") == "Meera") {
                meera->Send("bp", Bet(turns[turnsRead].GetInt("ba")));
            }
        }
    }
    ASSERT_TRUE(ended) << "no hand ended";
    const auto winners = meera->All("w");
    ASSERT_FALSE(winners.empty());
    for (const auto& winner : winners) {
        const auto name = winner.GetUtfString("u");
        EXPECT_TRUE(name == "Meera" || TableBots::IsBot(name)) << name;
    }

    // Her own "pc" carries her hand only; the bots' hands are blank until a show.
    const auto dealt = meera->All("pc");
    ASSERT_FALSE(dealt.empty());
    for (const auto& cards : dealt) {
        const auto& users = cards.GetUtfStringArray("u");
        const auto& hands = cards.GetUtfStringArray("pc");
        for (size_t i = 0; i < users.size() && i < hands.size(); ++i) {
            if (users[i] != "Meera") {
                EXPECT_EQ(hands[i], "") << "Meera saw the hand of " << users[i];
            }
        }
    }

    // The bots' chips came from their ledger places, and every chip is accounted for.
    EXPECT_GT(Balance(Place::TableStake(kTable, TableBots::AccountOf(0))) +
                  Balance(Place::ClubMember(club, TableBots::AccountOf(0))),
              0);
    ExpectAudited();
}

TEST_F(TeenPattiBots, ATableWithoutBotSeatsHasNone) {
    SeatMeera(0);
    EXPECT_EQ(SeatsSeen(), (std::vector<std::string>{"Meera", "", "", "", ""}));
    ExpectAudited();
}

TEST_F(TeenPattiBots, BotsStandUpWhenThePersonLeaves) {
    SeatMeera(2);
    meera->probe.client.LeaveRoom(*meera->room);
    // The server has handled her leaving once it answers her next request.
    meera->probe.client.SendExtensionRequest("ClubDetails", {});
    ASSERT_TRUE(meera->Next("ClubDetails"));
    live.Settle();
    EXPECT_EQ(SeatsSeen(), (std::vector<std::string>{"", "", "", "", ""}));
    EXPECT_EQ(Balance(Place::TableStake(kTable, TableBots::AccountOf(0))), 0);
    ExpectAudited();
}

TEST_F(TeenPattiBots, ATableOfBotsAlonePlaysForWhoeverWatchesAndStopsWhenHeLeaves) {
    meera = SignedIn("Meera");
    club = MakeClub("Meera", {"Meera"}, 1000);
    auto setup = Setup(club, kTable);
    setup.botSeats = setup.settings.seats;
    OpenTable("Bot Table", setup);
    auto watcher = Guest("Wanderer");
    watcher->room = watcher->probe.Join("Bot Table", realtime::JoinAs::Spectator);
    ASSERT_TRUE(watcher->room);
    for (int second = 0; second < 200 && watcher->All("SeedRevealed").empty(); ++second) {
        Pass(1);
        watcher->Next("SeedRevealed", std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(watcher->All("SeedRevealed").empty()) << "the bots played no hand";
    EXPECT_EQ(
        watcher->All("i").back().GetUtfStringArray("u"),
        (std::vector<std::string>{"Bot Meera", "Bot Arjun", "Bot Priya", "Bot Kabir", "Bot Lata"}));

    // Nobody left: the bots stand up, their chips burned. Whoever comes back finds the table
    // empty before they sit again.
    watcher->probe.client.LeaveRoom(*watcher->room);
    watcher->probe.client.SendExtensionRequest("ClubDetails", {});
    watcher->Next("ClubDetails");
    live.Settle();
    EXPECT_EQ(Balance(Place::TableStake(kTable, TableBots::AccountOf(0))), 0);
    watcher->Skip("i");
    watcher->room = watcher->probe.Join("Bot Table", realtime::JoinAs::Spectator);
    const auto back = watcher->Next("i");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetUtfStringArray("u"), std::vector<std::string>(5, ""));
    ExpectAudited();
}

TEST(TableBotNames, NoAccountNameCanBeABots) {
    for (int index = 0; index < TableBots::kMostBots; ++index) {
        EXPECT_TRUE(server::FieldRules::UserName(TableBots::NameOf(index))) << index;
        EXPECT_LT(TableBots::AccountOf(index), 0);
    }
}

} // namespace
