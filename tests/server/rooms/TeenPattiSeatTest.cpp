/*
 * Drives a club's card tables through the requests a client sends and checks both the answers and
 * where the chips end up. The fixture opens two tables for one club; each test lets players enter
 * a room, sends a command and takes the next answer of a given name. Chips leave the club when a
 * player sits or tops up and become his stake at that table, so club chips and stake are checked
 * as a pair. The cases cover refusals, which must move nothing, as well as a table closed in the
 * middle of a hand, which must pay everything back.
 */
#include "rooms/TableFixture.h"

namespace {

using namespace testing_support;
using realtime::DataObject;
using server::rooms::GameRooms;
using server::rooms::teenpatti::TeenPattiRoom;

// The number given to Setup is the one Stake is later asked for, so the two tables' stakes are
// told apart by it even though they share a club.
constexpr std::int64_t kTable = 1;
constexpr std::int64_t kGpsTable = 2;

// Meera and Ravi are club members, while the outsider is signed in but belongs to no club. The
// players are members of this class, so they are destroyed before the base fixture is.
class TeenPattiSeat : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        meera = SignedIn("Meera");
        ravi = SignedIn("Ravi");
        outsider = SignedIn("Kiran");
        club = MakeClub("Meera", {"Meera", "Ravi"}, 300);
        OpenTable("Diwali Table", Setup(club, kTable));
        // Differs from the first table only in its number and two flags: gps makes a seat need a
        // location, and ip allows one seat per network address.
        auto gps = Setup(club, kGpsTable);
        gps.gps = true;
        gps.ip = true;
        OpenTable("Holi Table", gps);
    }

    std::unique_ptr<TablePlayer> meera;
    std::unique_ptr<TablePlayer> ravi;
    std::unique_ptr<TablePlayer> outsider;
    std::int64_t club = 0;
};

// Walks through the reasons a seat is refused, then shows that the same player gets one as soon as
// nothing stands in the way.
TEST_F(TeenPattiSeat, OnlyAProvedMemberWithTheChipsAndTheLocationSits) {
    // This login has a member's name but never signed in. The expected answer is the sign-in
    // refusal, so the name alone does not open the club's seats.
    auto guest = Guest("Meera");
    struct Case {
        const char* what;
        TablePlayer* player;
        const char* room;
        DataObject params;
        std::string message;
    };
    // Latitude defaults to a real position; passing 0.0 is how a case says the player sent no
    // location.
    const auto seat = [](int number, int buyIn, double latitude = 12.97) {
        DataObject params;
        params.PutInt("seat", number);
        params.PutInt("buyIn", buyIn);
        params.PutDouble("longitutde", 77.59);
        params.PutDouble("latitude", latitude);
        return params;
    };
    DataObject noSeat;
    noSeat.PutInt("buyIn", 200);
    // Each case is built to fail on one rule. 301 lies inside the table's 100 to 1000 but is one
    // above the club's 300 chips, and 50 is affordable but below the least buy-in. The case
    // without a location asks for Meera's own seat from her own address, yet expects the location
    // message, so that check has to come before the other two.
    const std::vector<Case> cases = {
        {"a second player from one network address", ravi.get(), "Holi Table", seat(1, 200),
         TeenPattiRoom::kSameAddress},
        {"a zone login under a member's name", guest.get(), "Diwali Table", seat(0, 200),
         TeenPattiRoom::kSignIn},
        {"a proved player of no club", outsider.get(), "Diwali Table", seat(0, 200),
         TeenPattiRoom::kNotMember},
        {"no location at a table that needs it", ravi.get(), "Holi Table", seat(0, 200, 0.0),
         TeenPattiRoom::kNeedsLocation},
        {"more than the club chips", ravi.get(), "Diwali Table", seat(0, 301), "Not enough chips"},
        {"below the table's buy-in", ravi.get(), "Diwali Table", seat(0, 50),
         "The buy-in must be between 100 and 1000"},
        {"a seat the table lacks", ravi.get(), "Diwali Table", seat(7, 200),
         "There is no seat 7 at this table"},
        {"no seat named", ravi.get(), "Diwali Table", noSeat,
         "key \"seat\": expected int but the key is missing"},
    };
    // Meera sits at the table of one seat per address: every client here comes from loopback.
    Enter(*meera, "Holi Table");
    // Her seat must be held through the whole loop, or the first case would find no other player
    // at its address.
    EXPECT_TRUE(Sit(*meera, 0, 100).GetBool("status"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(*c.player, c.room);
        c.player->Send("selectSeat", c.params);
        auto answer = c.player->Next("selectSeat");
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->GetBool("status"));
        EXPECT_EQ(answer->GetUtfString("message"), c.message);
        // Leaving after each case lets the same player enter a room afresh in the next one.
        c.player->probe.client.LeaveRoom(*c.player->room);
    }
    live.Settle();
    // After all the refusals Ravi's 300 chips are still in the club and no stake was opened for
    // him.
    EXPECT_EQ(ClubChips(club, "Ravi"), 300);
    EXPECT_EQ(Stake(kTable, "Ravi"), 0);

    // With his location Ravi sits at the table that needs it once Meera is gone; the seat shows
    // in "i".
    meera->probe.client.LeaveRoom(*meera->room);
    // The server has handled her leaving once it answers her next request.
    meera->probe.client.SendExtensionRequest("ClubDetails", {});
    ASSERT_TRUE(meera->Next("ClubDetails"));
    Enter(*ravi, "Holi Table");
    EXPECT_TRUE(Sit(*ravi, 2, 200).GetBool("status"));
    auto info = ravi->Next("i");
    ASSERT_TRUE(info);
    // The arrays in "i" are indexed by seat, so index 2 is the seat he took. His 300 chips split
    // into 200 on the table and 100 left in the club.
    EXPECT_EQ(info->GetUtfStringArray("u")[2], "Ravi");
    EXPECT_EQ(info->GetDoubleArray("a")[2], 200.0);
    EXPECT_EQ(info->GetDoubleArray("balance")[2], 100.0);
    EXPECT_TRUE(info->GetBool("gps"));
    EXPECT_TRUE(info->GetBool("ip"));
    EXPECT_EQ(ClubChips(club, "Ravi"), 100);
    EXPECT_EQ(Stake(kGpsTable, "Ravi"), 200);
    ExpectAudited();
}

// A balance request serves two pop-ups, told apart by isBuyIn. A refusal comes back under the name
// of the pop-up that asked, not under GetBalance.
TEST_F(TeenPattiSeat, TheBalanceAndTopUpAnswerTheirOwnPopUps) {
    Enter(*ravi, "Diwali Table");
    Enter(*outsider, "Diwali Table");
    DataObject buyIn;
    buyIn.PutBool("isBuyIn", true);
    DataObject topUp;
    topUp.PutBool("isBuyIn", false);

    ravi->Send("GetBalance", buyIn);
    auto balance = ravi->Next("PlayerBalance");
    ASSERT_TRUE(balance);
    // The answer's isBuy repeats the request's isBuyIn; before he sits, the balance is all of his
    // 300 club chips.
    EXPECT_TRUE(balance->GetBool("isBuy"));
    EXPECT_EQ(balance->GetDouble("balance"), 300.0);

    struct Case {
        const char* what;
        TablePlayer* player;
        const char* command;
        DataObject params;
        const char* answer;
        std::string message;
    };
    DataObject amount;
    amount.PutInt("buyIn", 50);
    // The answer column is what matters here: a refused buy-in balance arrives as "selectSeat" and
    // a refused top-up balance as "TopUp", so waiting for "PlayerBalance" would find nothing.
    const std::vector<Case> cases = {
        {"an outsider's buy-in balance", outsider.get(), "GetBalance", buyIn, "selectSeat",
         TeenPattiRoom::kNotMember},
        {"a top-up balance before sitting", ravi.get(), "GetBalance", topUp, "TopUp",
         TeenPattiRoom::kNotSeated},
        {"a top-up before sitting", ravi.get(), "TopUp", amount, "TopUp",
         TeenPattiRoom::kNotSeated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.player->Send(c.command, c.params);
        auto answer = c.player->Next(c.answer);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->GetBool("status"));
        EXPECT_EQ(answer->GetUtfString("message"), c.message);
    }

    EXPECT_TRUE(Sit(*ravi, 0, 150).GetBool("status"));
    ravi->Send("GetBalance", topUp);
    balance = ravi->Next("PlayerBalance");
    ASSERT_TRUE(balance);
    EXPECT_FALSE(balance->GetBool("isBuy"));
    // What a top-up can draw on is what the buy-in left in the club: 300 - 150 = 150.
    EXPECT_EQ(balance->GetDouble("balance"), 150.0);
    ravi->Send("TopUp", amount);
    auto topped = ravi->Next("TopUp");
    ASSERT_TRUE(topped);
    EXPECT_TRUE(topped->GetBool("status")) << topped->GetUtfString("message");
    auto chips = ravi->Next("UpdatedAmount");
    ASSERT_TRUE(chips);
    // The new stake, 150 + 50 = 200, is sent as an array of exactly one element.
    EXPECT_EQ(chips->GetDoubleArray("a"), std::vector<double>{200.0});
    // Above the table's most, the top-up is refused and its chips stay in the club.
    DataObject tooMuch;
    tooMuch.PutInt("buyIn", 900);
    ravi->Send("TopUp", tooMuch);
    topped = ravi->Next("TopUp");
    ASSERT_TRUE(topped);
    EXPECT_FALSE(topped->GetBool("status"));
    // After 150 and 50 the club holds 100 of his chips, so 900 is more than he has, and that is
    // the message expected. It would also lift his stake to 1100.
    EXPECT_EQ(topped->GetUtfString("message"), "Not enough chips");
    live.Settle();
    // The refused 900 left no trace: 100 in the club and 200 at the table still add up to the 300
    // he began with.
    EXPECT_EQ(ClubChips(club, "Ravi"), 100);
    EXPECT_EQ(Stake(kTable, "Ravi"), 200);
    ExpectAudited();
}

// Ravi is in two rooms at once and seated in one. A command is judged by the room it is sent to,
// so his seat elsewhere must not receive it.
TEST_F(TeenPattiSeat, ARequestReachesOnlyTheTableOfTheRoomItIsSentTo) {
    // This room is created without OpenTable, so no table runs in it.
    live.CreateRoom(kZone, "Empty Table");
    Enter(*ravi, "Diwali Table");
    EXPECT_TRUE(Sit(*ravi, 0, 150).GetBool("status"));
    auto empty = ravi->probe.Join("Empty Table");
    ASSERT_TRUE(empty);

    DataObject seat;
    seat.PutInt("seat", 1);
    seat.PutInt("buyIn", 100);
    for (const auto& [command, params] :
         std::vector<std::pair<std::string, DataObject>>{{"bp", Bet(10)}, {"StandUp", {}}}) {
        SCOPED_TRACE(command);
        ravi->SendTo(empty, command, params);
        auto refused = ravi->Next("ActionRefused");
        ASSERT_TRUE(refused);
        // The refusal names the command it answers, since "ActionRefused" is shared by different
        // commands.
        EXPECT_EQ(refused->GetUtfString("command"), command);
        EXPECT_EQ(refused->GetUtfString("message"), GameRooms::kNotRunning);
    }
    live.Settle();
    // Had StandUp reached the other table, his 150 would have gone back to the club.
    EXPECT_EQ(Stake(kTable, "Ravi"), 150);
}

// Closing in the middle of a hand must first finish the hand and then return both stakes to the
// club.
TEST_F(TeenPattiSeat, ClosingTheRoomOrStoppingTheServerInAHandGivesTheStakesBack) {
    struct Case {
        const char* what;
        std::function<void()> close;
    };
    const std::vector<Case> cases = {
        {"the room is removed",
         [this] {
             live.game().Run([](server::World& world) {
                 world.RemoveRoom(world.FindRoom(kZone, "Teej Table"));
             });
             Pass(1);
         }},
        // Last: the server does not come back.
        {"the server stops", [this] { live.Stop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case already moved chips between the two players, so each case measures from
        // its own starting balances.
        const auto meeraBefore = ClubChips(club, "Meera");
        const auto raviBefore = ClubChips(club, "Ravi");
        const auto feeBefore = Balance(Place::ClubFee(club));
        OpenTable("Teej Table", Setup(club, kTable));
        Enter(*meera, "Teej Table");
        Enter(*ravi, "Teej Table");
        EXPECT_TRUE(Sit(*meera, 0, 100).GetBool("status"));
        EXPECT_TRUE(Sit(*ravi, 1, 150).GetBool("status"));
        Pass(3);
        // The close has to fall inside a hand; waiting for this message three seconds in makes
        // sure it does.
        ASSERT_TRUE(ravi->Next("pc"));
        // Meera stands up first and packs: Ravi takes the boots less the fee.
        c.close();
        // Both buy-ins come back whole apart from the hand. Each boot is 10, so Meera is down 10;
        // Ravi takes the pot of 20 less a fee of 2, which is 8 more than he had.
        EXPECT_EQ(ClubChips(club, "Meera"), meeraBefore - 10);
        EXPECT_EQ(ClubChips(club, "Ravi"), raviBefore + 10 - 2);
        EXPECT_EQ(Stake(kTable, "Meera"), 0);
        EXPECT_EQ(Stake(kTable, "Ravi"), 0);
        // The fee account is counted in hundredths of a chip, unlike the club chips above, hence
        // the factor. The 2 chips here are the ones missing from Ravi's win.
        EXPECT_EQ(Balance(Place::ClubFee(club)), feeBefore + 2 * server::kHundredthsPerChip);
    }
}

// The command carries no parameter: each one flips the state the seat is in.
TEST_F(TeenPattiSeat, SitOutSwitchesTheSeatOutAndBackIn) {
    Enter(*ravi, "Diwali Table");
    ravi->Send("SitOut");
    auto refused = ravi->Next("ActionRefused");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->GetUtfString("message"), TeenPattiRoom::kNotSeated);

    EXPECT_TRUE(Sit(*ravi, 1, 100).GetBool("status"));
    // Takes the "i" that sitting down caused, so the loop reads the ones its own commands cause.
    ASSERT_TRUE(ravi->Next("i"));
    for (const bool out : {true, false}) {
        SCOPED_TRACE(out);
        ravi->Send("SitOut");
        auto info = ravi->Next("i");
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetBoolArray("sitOut")[1], out);
    }
}

} // namespace
