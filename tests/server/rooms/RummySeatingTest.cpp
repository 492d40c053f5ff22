// Who keeps a Rummy room's seats: how many bots sit beside a player, bots that wait while nobody
// is there, and a player whose chips ran low at a game's end.
#include "rooms/RummyFixture.h"

namespace {

using namespace testing_support;
using Phase = server::games::RummyTable::Phase;

class RummyBotSeats : public RummyFixture {
protected:
    RummyBotSeats() : RummyFixture(3) {}
};

class RummyLowChips : public RummyFixture {};

TEST_F(RummyBotSeats, BotsTakeTheirSeatsBesideThePlayer) {
    auto asha = SignedIn("asha");
    Enter(*asha);
    WithRoom([](const RummyRoom& room) {
        const auto names = room.table().Info().username;
        ASSERT_EQ(names.size(), 4u);
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const auto& n) { return n.starts_with("Bot "); }),
                  3);
    });
}

TEST_F(RummyBotSeats, BotsWaitWhileNobodyIsInTheRoom) {
    auto asha = SignedIn("asha");
    Enter(*asha);
    asha->probe.client.LeaveRoom(*asha->room);
    // The server has handled her leaving once it answers her next request.
    asha->probe.client.SendExtensionRequest(server::rooms::rummy::RummyRooms::kFind, {});
    ASSERT_TRUE(asha->Next(server::rooms::rummy::RummyRooms::kFound));
    Pass(120);
    WithRoom([](const RummyRoom& room) {
        EXPECT_EQ(room.table().handNumber(), 0);
        EXPECT_EQ(room.table().phase(), Phase::Waiting);
    });

    auto watcher = Guest("watcher");
    Enter(*watcher);
    Pass(10);
    WithRoom([](const RummyRoom& room) { EXPECT_EQ(room.table().handNumber(), 1); });
    ExpectAudited();
}

// Asha sits with all she has, 900 chips, and drops at once (20 points, 200 chips): 700 is under
// the least buy-in, so she stands up at the game's end. Her balance then decides.
struct LowChipsCase {
    const char* name;
    server::Chips topUp; // reaches her balance during the game
    bool sitsAgain;
};

class RummyLowChipsCases : public RummyLowChips,
                           public ::testing::WithParamInterface<LowChipsCase> {};

TEST_P(RummyLowChipsCases, APlayerStoodUpForWantOfChipsSitsAgainOrHearsWhy) {
    const LowChipsCase& c = GetParam();
    auto asha = SignedIn("asha");
    auto ravi = SignedIn("ravi");
    const auto account = Place::Player(AccountOf("asha"));
    ASSERT_FALSE(ledger->Burn(account, (Own("asha") - 900) * server::kHundredthsPerChip, "test"));
    Enter(*asha);
    Enter(*ravi);
    std::string onTurn;
    for (int second = 0; second < 30 && onTurn.empty(); ++second) {
        Pass(1);
        WithRoom([&](const RummyRoom& room) {
            if (room.table().phase() == Phase::Playing) {
                onTurn = room.table().OnTurn();
            }
        });
    }
    ASSERT_FALSE(onTurn.empty());
    if (c.topUp > 0) {
        ASSERT_FALSE(ledger->Mint(account, c.topUp * server::kHundredthsPerChip, "test"));
    }
    // The dropper is whoever's turn it is: Asha drops on hers, or Ravi wins nothing off her.
    if (onTurn != "asha") {
        ravi->Send("PickCard");
        const auto pick = NextOf(*ravi, "PickCard", "ravi");
        ASSERT_TRUE(pick);
        ravi->Send("Discard", [&] {
            realtime::DataObject p;
            p.PutUtfString("card", pick->GetUtfString("card"));
            return p;
        }());
        ASSERT_TRUE(NextOf(*asha, "TurnStatus", "asha"));
    }
    asha->Send("Drop");
    ASSERT_TRUE(asha->Next("winner"));
    Pass(6);
    live.Settle();

    bool seated = false;
    server::Chips onTable = 0;
    WithRoom([&](const RummyRoom& room) {
        const auto names = room.table().Info().username;
        seated = std::find(names.begin(), names.end(), "asha") != names.end();
        onTable = seated ? room.table().ChipsOf("asha") : 0;
    });
    EXPECT_EQ(seated, c.sitsAgain);
    if (c.sitsAgain) {
        EXPECT_EQ(onTable, 700 + c.topUp);
        EXPECT_EQ(Own("asha"), 0);
    } else {
        EXPECT_EQ(Own("asha"), 700);
        std::optional<realtime::DataObject> refused;
        while (auto next = asha->Next("ActionRefused")) {
            if (next->GetUtfString("command") == "JoinRoom") {
                refused = next;
                break;
            }
        }
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->GetUtfString("message"),
                  "You need at least 800 chips to sit at this table");
    }
    ExpectAudited();
}

INSTANTIATE_TEST_SUITE_P(Balances, RummyLowChipsCases,
                         ::testing::Values(LowChipsCase{"TooLittleLeft", 0, false},
                                           LowChipsCase{"ToppedUp", 1000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
