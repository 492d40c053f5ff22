/*
 * Checks how a table places its players on the screen and how the local player takes a seat, with
 * the server's messages delivered by hand. An "i" message lists the names by seat number, and the
 * table turns them so that the local player comes to position 0. The remaining tests follow the
 * way into a seat: a click on a free seat asks for the balance, the balance opens the buy-in
 * pop-up, and confirming it sends "selectSeat". Each step needs the one before it, so a test has
 * to deliver "i" before it clicks.
 */
#include "TableFixture.h"
#include "client/session/MyInfo.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/Player.h"
#include "client/teenpatti/Table.h"
#include "client/teenpatti/TableTexts.h"
#include "client/teenpatti/TakeSeat.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

namespace client {
namespace {

// The index in users is the seat number at the server and an empty name is a free seat; positions
// holds the places after turning, and a player left out of it is not checked.
struct SeatingCase {
    std::string name;
    std::vector<std::string> users;
    // The screen position at which each listed player stands.
    std::vector<std::pair<std::string, int>> positions;
    std::size_t layoutSeats;
    // The table's seat count as the server says it; -1: the number of names.
    int totalPlayer = -1;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const SeatingCase& c, std::ostream* os) {
    *os << c.name;
}

class TableSeatingTest : public TableFixture, public ::testing::WithParamInterface<SeatingCase> {};

// With the local player at seat s of n, seat i goes to position (i - s + n) % n. In the first case
// ravi sits at 2 of 4, so arun at seat 0 comes to (0 - 2 + 4) % 4 = 2.
TEST_P(TableSeatingTest, TurnsTheTableSoTheLocalPlayerSitsAtTheBottom) {
    const SeatingCase& c = GetParam();
    Table* table = OpenTable("T1");
    ASSERT_NE(table, nullptr);
    realtime::DataObject info = Info(c.users);
    // Zero has to pass this test, since a count of 0 is a case of its own; -1 leaves the count
    // that Info wrote.
    if (c.totalPlayer >= 0)
        info.PutInt("totalPlayer", c.totalPlayer);
    Deliver("T1", "i", info);
    GameManager& game = Game(table);
    EXPECT_EQ(game.player.size(), c.layoutSeats);
    for (const auto& [name, position] : c.positions) {
        SCOPED_TRACE(name);
        Player* seat = SeatOf(table, name);
        ASSERT_NE(seat, nullptr);
        EXPECT_TRUE(seat->gameObject()->activeSelf());
        EXPECT_EQ(seat->seatIndex(), position);
        // The number alone is not enough: the seat's object must also stand at the coordinates the
        // layout holds for that position.
        const auto& place = game.playerPos[static_cast<std::size_t>(position)];
        EXPECT_EQ(place.index, position);
        EXPECT_FLOAT_EQ(seat->gameObject()->position().x, place.pos.x);
        EXPECT_FLOAT_EQ(seat->gameObject()->position().y, place.pos.y);
    }
}

// Counts of 7 and 0 both give the layout of five, and the turning then works with 5: ravi at seat
// 1 sends arun from seat 0 to (0 - 1 + 5) % 5 = 4. Without the local name in the list nothing
// turns, as the watcher's case shows.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TableSeatingTest,
    ::testing::Values(
        SeatingCase{"FourSeatsLocalAtTwo",
                    {"arun", "meena", "ravi", "sita"},
                    {{"ravi", 0}, {"sita", 1}, {"arun", 2}, {"meena", 3}},
                    4},
        SeatingCase{"FiveSeatsLocalAtThree",
                    {"arun", "meena", "", "ravi", "sita"},
                    {{"ravi", 0}, {"sita", 1}, {"arun", 2}, {"meena", 3}},
                    5},
        SeatingCase{"SixSeatsLocalAtZero",
                    {"ravi", "arun", "meena", "", "sita", "dev"},
                    {{"ravi", 0}, {"arun", 1}, {"meena", 2}, {"sita", 4}, {"dev", 5}},
                    6},
        SeatingCase{"SixSeatsLocalAtFive",
                    {"arun", "", "", "", "meena", "ravi"},
                    {{"ravi", 0}, {"arun", 1}, {"meena", 5}},
                    6},
        SeatingCase{"WatcherSeesEachSeatAtItsNumber",
                    {"arun", "", "meena", "sita", ""},
                    {{"arun", 0}, {"meena", 2}, {"sita", 3}},
                    5},
        SeatingCase{"SevenSeatsReadAsFive",
                    {"arun", "ravi", "", "", "meena"},
                    {{"ravi", 0}, {"arun", 4}, {"meena", 3}},
                    5,
                    7},
        SeatingCase{"NoSeatCountReadsAsFive", {"arun", "ravi", "", "", ""}, {{"ravi", 0}}, 5, 0}),
    [](const ::testing::TestParamInfo<SeatingCase>& info) { return info.param.name; });

class TableSeatTakingTest : public TableFixture {};

TEST_F(TableSeatTakingTest, LaterInformationKeepsTheFirstLayoutAndTheSeatsShown) {
    Table* table = OpenTable("T1");
    Deliver("T1", "i", Info({"arun", "ravi", "", ""}));
    Player* arun = SeatOf(table, "arun");
    ASSERT_NE(arun, nullptr);
    arun->playerBalance(123);
    // Six names arrive, yet the layout stays at four places. The local player is at seat 1, so
    // meena at seat 2 appears at position 1.
    Deliver("T1", "i", Info({"arun", "ravi", "meena", "", "", ""}));
    EXPECT_EQ(Game(table).player.size(), 4u);
    EXPECT_EQ(arun->playerBalance(), 123) << "a player already shown keeps what his seat shows";
    ASSERT_NE(SeatOf(table, "meena"), nullptr);
    EXPECT_EQ(SeatOf(table, "meena")->seatIndex(), 1);
}

TEST_F(TableSeatTakingTest, ASeatedPlayerSeesNoTakeSeatButtonsUntilHeStandsUp) {
    Table* table = OpenTable("T1");
    GameManager& game = Game(table);
    // Counts the buttons' own active flags, whatever state their parents are in.
    const auto shownButtons = [&] {
        int shown = 0;
        for (const LoadPlayer& entry : game.player)
            shown += entry.takeSeat->gameObject()->activeSelf() ? 1 : 0;
        return shown;
    };
    Deliver("T1", "i", Info({"arun", "", "", ""}));
    EXPECT_EQ(shownButtons(), 3);
    // Two seats are still free here, but the buttons go because the local player is among the
    // names; the next message without him brings them back.
    Deliver("T1", "i", Info({"arun", "", kMe, ""}));
    EXPECT_EQ(shownButtons(), 0);
    Deliver("T1", "i", Info({"arun", "", "", ""}));
    EXPECT_EQ(shownButtons(), 3);
    EXPECT_EQ(SeatOf(table, kMe), nullptr);
}

TEST_F(TableSeatTakingTest, ALocationTableTellsADesktopWithoutLocationWhyItCannotSit) {
    // Zero for both coordinates counts as having no location, and the table below is the kind that
    // asks for one.
    MyInfo::longitude = 0;
    MyInfo::latitude = 0;
    Table* table = OpenTable("T1");
    Deliver("T1", "i", Info({"arun", "", "", ""}, false, true));
    TakeSeat* take = Game(table).player[1].takeSeat.get();
    ASSERT_TRUE(take && take->gameObject()->activeInHierarchy());
    ASSERT_TRUE(Click(take->gameObject()));
    EXPECT_EQ(WarningShown(), table_texts::kLocationNeeded);
    EXPECT_TRUE(Logged("unable to get your co-orninates"));
    // That a request was not sent can be told only after one would have had time to arrive.
    Settle();
    EXPECT_TRUE(Received("GetBalance").empty());
}

TEST_F(TableSeatTakingTest, ATableWithoutTheRestrictionSeatsADesktopWithoutLocation) {
    MyInfo::longitude = 0;
    MyInfo::latitude = 0;
    Table* table = OpenTable("T1");
    Deliver("T1", "i", Info({"arun", "", "", ""}));
    ASSERT_TRUE(Click(Game(table).player[2].takeSeat->gameObject()));
    EXPECT_EQ(WarningShown(), "");
    ASSERT_TRUE(WaitForRequests("GetBalance", 1));
    EXPECT_TRUE(Received("GetBalance")[0].GetBool("isBuyIn"));
    // The chosen seat is kept at the table while the balance is fetched, because the buy-in that
    // follows has to name it.
    EXPECT_EQ(Game(table).seatNumber, 2);
}

TEST_F(TableSeatTakingTest, TheBuyInSendsTheChosenSeatAmountAndLocation) {
    MyInfo::longitude = 77.2;
    MyInfo::latitude = 28.6;
    Table* table = OpenTable("T1");
    Deliver("T1", "i", Info({"arun", "", "", ""}, false, true));
    ASSERT_TRUE(Click(Game(table).player[3].takeSeat->gameObject()));
    realtime::DataObject balance;
    // This flag marks the balance as the answer for a buy-in, which opens the pop-up.
    balance.PutBool("isBuy", true);
    balance.PutDouble("balance", 2500.5);
    Deliver("T1", "PlayerBalance", balance);
    GameManager& game = Game(table);
    ASSERT_TRUE(game.buyInObject->activeSelf());
    EXPECT_EQ(game.buyBalanceText->text, "Balance: 2500.5");
    // Moving the slider rewrites the label at once, and the same value is what the confirm button
    // sends as the buy-in.
    game.buyInSlider->value(450);
    EXPECT_EQ(game.buyInText->text, "Buy-In: 450");
    ASSERT_TRUE(Press(table, "BuyInPopUp/Box/ConfirmButton"));
    ASSERT_TRUE(WaitForRequests("selectSeat", 1));
    const realtime::DataObject sent = Received("selectSeat")[0];
    EXPECT_EQ(sent.GetInt("seat"), 3);
    EXPECT_EQ(sent.GetInt("buyIn"), 450);
    EXPECT_DOUBLE_EQ(sent.GetDouble("longitutde"), 77.2);
    EXPECT_DOUBLE_EQ(sent.GetDouble("latitude"), 28.6);

    // A refusal comes back under the same command with a false status, and its message is shown to
    // the player word for word.
    realtime::DataObject refused;
    refused.PutBool("status", false);
    refused.PutUtfString("message", "Seat already taken");
    Deliver("T1", "selectSeat", refused);
    EXPECT_EQ(WarningShown(), "Seat already taken");
}

} // namespace
} // namespace client
