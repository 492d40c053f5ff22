/*
 * Checks, with no server and no scene, the steps that turn a server response into values a table
 * can use: decoding a command's parameters, parsing card codes and placing seats around the local
 * player. Most of it is one parameterised test fed by a list of cases. Each case builds a
 * DataObject and gives either a check on the decoded message or a fragment of the reason for
 * refusal. Info, Turn and Cards build complete payloads, and the failing cases usually start from
 * one of these and spoil a single key, so the refusal can only come from that key.
 */
#include "client/teenpatti/CardCode.h"
#include "client/teenpatti/SeatRotation.h"
#include "client/teenpatti/TableMessage.h"
#include "realtime/DataObject.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <variant>

namespace client {
namespace {

using realtime::DataObject;

// Builds an "i" payload that decodes as it stands, with every per-seat array as long as the list
// of names. Cases that expect a refusal change one key afterwards.
DataObject Info(std::vector<std::string> users) {
    DataObject p;
    // Taken before the names are moved into the object, because a moved-from vector no longer has
    // a dependable size. The arrays below and totalPlayer all rely on it.
    const std::size_t n = users.size();
    p.PutUtfStringArray("u", std::move(users));
    p.PutDoubleArray("a", std::vector<double>(n, 500));
    p.PutBoolArray("p", std::vector<bool>(n, true));
    p.PutDoubleArray("balance", std::vector<double>(n, 1000));
    p.PutBoolArray("sitOut", std::vector<bool>(n, false));
    p.PutBoolArray("isFolded", std::vector<bool>(n, false));
    p.PutInt("bootAmount", 10);
    p.PutInt("noOfBlind", 4);
    p.PutInt("maxChaal", 0);
    p.PutInt("maxPot", 1000);
    p.PutBool("isPrivate", true);
    p.PutBool("isGameStarted", false);
    p.PutUtfString("gameCode", "K9");
    p.PutUtfString("type", "classic");
    p.PutInt("minBuyIn", 100);
    p.PutInt("maxBuyIn", 900);
    p.PutInt("totalPlayer", static_cast<std::int32_t>(n));
    p.PutBool("gps", true);
    p.PutBool("ip", false);
    return p;
}

// Gives the two stakes and the counter different values (20, 40 and 12), so a decoder that mixed
// up their keys would be noticed. The flags alternate for the same purpose.
DataObject Turn() {
    DataObject p;
    p.PutUtfString("u", "ravi");
    p.PutInt("ba", 20);
    p.PutInt("mba", 40);
    p.PutBool("ib", true);
    p.PutBool("lb", false);
    p.PutInt("c", 12);
    p.PutBool("cs", true);
    p.PutBool("ss", false);
    return p;
}

// Does not compare the two lengths, which lets a case pass more hands than players.
DataObject Cards(std::vector<std::string> users, std::vector<std::string> hands) {
    DataObject p;
    p.PutUtfStringArray("u", std::move(users));
    p.PutUtfStringArray("pc", std::move(hands));
    return p;
}

// One response and what decoding it should give. The params are a function, so the object is built
// when the test runs and not while the cases are being registered.
struct DecodeCase {
    std::string name;
    std::string command;
    std::function<DataObject()> params;
    // Empty: the response decodes; otherwise a fragment of the reason it does not.
    std::string error;
    // Defaults to empty, so cases that expect an error can leave it out. The test calls it only
    // when it is set.
    std::function<void(const TableMessage&)> check = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DecodeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class TableDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// A message and an error exclude each other: a decoded response must leave the error empty, and a
// refused one must hold no message.
TEST_P(TableDecodeTest, ReadsTheCommandsKeysOrSaysWhyNot) {
    const DecodeCase& c = GetParam();
    const TableDecodeResult result = DecodeTableMessage(c.command, c.params());
    if (c.error.empty()) {
        // Has to be an ASSERT, because the check below dereferences the optional.
        ASSERT_TRUE(result.message.has_value()) << result.error;
        EXPECT_TRUE(result.error.empty());
        if (c.check)
            c.check(*result.message);
    } else {
        EXPECT_FALSE(result.message.has_value());
        // The reason must name the command in quotes as well as the detail the case expects, so
        // that a log line can be traced to its response.
        EXPECT_NE(result.error.find("\"" + c.command + "\""), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, TableDecodeTest,
    ::testing::Values(
        DecodeCase{"InfoWithEverySeat", "i",
                   [] {
                       // The empty name is a free seat. It keeps its place in the list, so "meena"
                       // is still at index 2 and all four seats are counted.
                       return Info({"ravi", "", "meena", "arun"});
                   },
                   "",
                   [](const TableMessage& m) {
                       // std::get throws if the variant holds another type, so each of these
                       // checks also proves that the command was decoded into the right struct.
                       const auto& r = std::get<LoadInfoData>(m);
                       EXPECT_EQ(r.username.size(), 4u);
                       EXPECT_EQ(r.username[2], "meena");
                       EXPECT_EQ(r.maxPot, 1000);
                       EXPECT_EQ(r.gameCode, "K9");
                       EXPECT_TRUE(r.isGpsRetricted);
                       EXPECT_FALSE(r.isIpRestricted);
                       EXPECT_EQ(r.totalPlayer, 4);
                   }},
        DecodeCase{"InfoWithAnArrayShort", "i",
                   [] {
                       DataObject p = Info({"ravi", "meena"});
                       // Leaves one amount for two names. The expected fragment holds both the key
                       // and the length found, 1.
                       p.PutDoubleArray("a", {500});
                       return p;
                   },
                   "\"a\" 1"},
        DecodeCase{"InfoWithoutItsGpsFlag", "i",
                   [] {
                       DataObject p = Info({"ravi"});
                       // A missing flag has to be refused. Reading it as false would quietly turn
                       // a restriction off.
                       p.Remove("gps");
                       return p;
                   },
                   "gps"},
        DecodeCase{"InfoWithTextForAnInt", "i",
                   [] {
                       DataObject p = Info({"ravi"});
                       // Replaces the valid 10 with text under the same key, so the key is present
                       // but has the wrong type.
                       p.PutUtfString("bootAmount", "ten");
                       return p;
                   },
                   "bootAmount"},
        DecodeCase{"Dealer", "d",
                   [] {
                       DataObject p;
                       p.PutUtfString("u", "meena");
                       return p;
                   },
                   "",
                   [](const TableMessage& m) {
                       EXPECT_EQ(std::get<LoadDealerData>(m).username, "meena");
                   }},
        DecodeCase{"BootCollection", "bc",
                   [] {
                       DataObject p;
                       p.PutUtfStringArray("u", {"ravi", "meena"});
                       p.PutInt("ba", 10);
                       return p;
                   },
                   "",
                   [](const TableMessage& m) {
                       EXPECT_EQ(std::get<LoadBootCollectionData>(m).bootAmount, 10);
                   }},
        DecodeCase{"DealWithOnlyTheOwnHand", "pc",
                   [] {
                       // An empty string is a valid entry in a deal: it marks a hand this client
                       // is not shown, and it must come through as empty and not as an error.
                       return Cards({"ravi", "meena"}, {"14_1,10_3,2_4", ""});
                   },
                   "",
                   [](const TableMessage& m) {
                       const auto& r = std::get<LoadDealtCards>(m);
                       EXPECT_EQ(r.playerCards[0], "14_1,10_3,2_4");
                       EXPECT_EQ(r.playerCards[1], "");
                   }},
        DecodeCase{"DealWithACardOfNoSuit", "pc", [] { return Cards({"ravi"}, {"14_1,10_7,2_4"}); },
                   "not a hand"},
        DecodeCase{"DealWithMoreHandsThanPlayers", "pc",
                   [] {
                       // Two hands for one name: the second would belong to nobody, so the lengths
                       // have to agree.
                       return Cards({"ravi"}, {"14_1,10_3,2_4", "3_3,4_4,5_1"});
                   },
                   "\"pc\" 2"},
        DecodeCase{"RevealedHands", "UPlayerCard",
                   [] {
                       // Has the same keys as the deal "pc" but decodes into a type of its own, so
                       // the table can tell revealed hands from dealt ones.
                       return Cards({"ravi", "meena"}, {"14_1,10_3,2_4", "3_3,4_4,5_1"});
                   },
                   "",
                   [](const TableMessage& m) {
                       EXPECT_EQ(std::get<LoadRevealedCards>(m).playerCards[1], "3_3,4_4,5_1");
                   }},
        DecodeCase{"RevealedHandOfWords", "UPlayerCard",
                   [] { return Cards({"meena"}, {"ace of spades"}); }, "not a hand"},
        DecodeCase{"TurnStatus", "ts", Turn, "",
                   [](const TableMessage& m) {
                       const auto& r = std::get<LoadTurnStatusData>(m);
                       EXPECT_EQ(r.username, "ravi");
                       EXPECT_EQ(r.betamount, 20);
                       EXPECT_EQ(r.maxBetAmount, 40);
                       EXPECT_TRUE(r.isblind);
                       EXPECT_EQ(r.counter, 12);
                       EXPECT_TRUE(r.canShow);
                       EXPECT_FALSE(r.canSideShow);
                   }},
        DecodeCase{"TurnStatusWithADoubleStake", "ts",
                   [] {
                       DataObject p = Turn();
                       // Stakes are whole numbers. A double of 20.5 under "ba" is refused and not
                       // cut down to 20.
                       p.PutDouble("ba", 20.5);
                       return p;
                   },
                   "ba"},
        DecodeCase{
            "BetPlacedPack", "bp",
            [] {
                // A pack arrives as a bet with a stake of 0 and "ip" set, so a zero stake must not
                // be taken for an error.
                DataObject p;
                p.PutUtfString("u", "meena");
                p.PutInt("ba", 0);
                p.PutBool("ip", true);
                p.PutBool("is", false);
                p.PutBool("ss", false);
                return p;
            },
            "", [](const TableMessage& m) { EXPECT_TRUE(std::get<LoadBetPlacedData>(m).isPack); }},
        DecodeCase{"PotWithAmountsOfOtherLength", "pa",
                   [] {
                       // Two names against one amount, as in the short array above, but here the
                       // fragment is the part of the reason that gives the length of the names.
                       DataObject p;
                       p.PutUtfStringArray("u", {"ravi", "meena"});
                       p.PutDoubleArray("a", {480});
                       p.PutInt("pa", 40);
                       return p;
                   },
                   "\"u\" holds 2"},
        DecodeCase{"SideShowWinner", "ssw",
                   [] {
                       DataObject p;
                       // The two names have different roles: "u" is the winner and "f" is read
                       // into foldusername. Swapping them would fold the wrong player.
                       p.PutUtfString("u", "ravi");
                       p.PutUtfString("f", "meena");
                       return p;
                   },
                   "",
                   [](const TableMessage& m) {
                       EXPECT_EQ(std::get<LoadSideShowWinnerData>(m).foldusername, "meena");
                   }},
        DecodeCase{"WinnerWithAnIntAmount", "w",
                   [] {
                       DataObject p;
                       p.PutUtfString("u", "ravi");
                       // The amount is expected as a double, and an int is not widened to fit. The
                       // fragment includes the quotes because a bare letter a would match almost
                       // any text.
                       p.PutInt("a", 40);
                       return p;
                   },
                   "\"a\""},
        DecodeCase{
            "RestartReadsNothing", "r", [] { return DataObject{}; }, "",
            [](const TableMessage& m) { EXPECT_TRUE(std::holds_alternative<LoadRestartData>(m)); }},
        DecodeCase{"VariationStatus", "VariationStatus",
                   [] {
                       DataObject p;
                       p.PutUtfString("username", "meena");
                       p.PutInt("counter", 9);
                       return p;
                   },
                   "",
                   [](const TableMessage& m) {
                       EXPECT_EQ(std::get<LoadVariationStatusData>(m).counter, 9);
                   }},
        DecodeCase{"PlayerBalance", "PlayerBalance",
                   [] {
                       DataObject p;
                       p.PutBool("isBuy", true);
                       // The half shows that a balance keeps its fraction, unlike the whole-number
                       // stakes.
                       p.PutDouble("balance", 2500.5);
                       return p;
                   },
                   "",
                   [](const TableMessage& m) {
                       EXPECT_DOUBLE_EQ(std::get<LoadPlayerBalanceData>(m).balance, 2500.5);
                   }},
        DecodeCase{"SeatRefused", "selectSeat",
                   [] {
                       DataObject p;
                       // A refusal is still a well-formed response: status false decodes normally
                       // and brings its message along, so the error field stays empty.
                       p.PutBool("status", false);
                       p.PutUtfString("message", "Seat taken");
                       return p;
                   },
                   "",
                   [](const TableMessage& m) {
                       EXPECT_EQ(std::get<LoadSelectSeatData>(m).message, "Seat taken");
                   }},
        DecodeCase{"ActionRefused", "ActionRefused",
                   [] {
                       DataObject p;
                       p.PutBool("status", false);
                       // Names the request that was refused, which lets the table tell which of
                       // its actions failed.
                       p.PutUtfString("command", "bp");
                       p.PutUtfString("message", "It is not your turn");
                       return p;
                   },
                   "",
                   [](const TableMessage& m) {
                       const auto& r = std::get<LoadActionRefusedData>(m);
                       EXPECT_EQ(r.command, "bp");
                       EXPECT_EQ(r.message, "It is not your turn");
                   }},
        DecodeCase{"RemoveUserWithoutItsList", "RemoveUser", [] { return DataObject{}; }, "users"},
        DecodeCase{"AutoExtensionNotify", "AutoExtensionNotify",
                   [] {
                       DataObject p;
                       p.PutInt("remainingTime", 5);
                       return p;
                   },
                   "",
                   [](const TableMessage& m) {
                       EXPECT_EQ(std::get<LoadAutoExtensionNotifyData>(m).remainingTime, 5);
                   }}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// The third outcome, with neither message nor error, means that the command is not one for a
// table. A caller therefore has to look at both fields, as an absent message alone does not mean a
// bad response.
TEST(TableDecode, ACommandOfNoTableIsNeitherReadNorRefused) {
    const TableDecodeResult result = DecodeTableMessage("GetRunningTables", DataObject{});
    EXPECT_FALSE(result.message.has_value());
    EXPECT_TRUE(result.error.empty());
}

// A code is the number, an underscore and the suit, so 14_1 gives number 14 and suit 1. Cards are
// separated by commas.
TEST(CardCode, ReadsNumberThenSuit) {
    const auto hand = CardCode::ParseHand("14_1,10_3,2_4");
    ASSERT_TRUE(hand.has_value());
    ASSERT_EQ(hand->size(), 3u);
    EXPECT_EQ((*hand)[0].number, 14);
    EXPECT_EQ((*hand)[0].suit, 1);
    EXPECT_EQ((*hand)[2].number, 2);
    EXPECT_EQ((*hand)[2].suit, 4);
    // The first four lie just outside the accepted ranges: 1 and 15 for the number, 0 and 5 for
    // the suit. The rest break the form with a wrong separator, a trailing comma, a missing number
    // and an extra character. One bad card refuses the whole hand.
    for (const char* bad : {"1_1", "15_2", "3_0", "3_5", "3-1", "3_1,", "_1", "3_1x"})
        EXPECT_FALSE(CardCode::ParseHand(bad).has_value()) << bad;
    // Empty text is a hand with no cards, which is different from no hand at all. This is what
    // lets a deal leave the other players' entries blank.
    EXPECT_TRUE(CardCode::ParseHand("")->empty());
}

// Here positions[k] is the place on screen expected for server seat k.
struct RotationCase {
    int seats;
    int localSeat;
    std::vector<int> positions; // of server seats 0 .. seats-1
};

// The expected places follow (k - localSeat + seats) % seats. With 4 seats and the local player at
// 2, seat 2 goes to place 0, seat 3 to 1, seat 0 to 2 and seat 1 to 3. A local seat of -1 means
// the player is not seated, and the seats then keep their own numbers.
TEST(SeatRotation, PutsTheLocalPlayerAtTheBottomAndTheOthersInSeatOrder) {
    const RotationCase cases[] = {
        {4, 2, {2, 3, 0, 1}},       {5, 3, {2, 3, 4, 0, 1}},  {6, 0, {0, 1, 2, 3, 4, 5}},
        {6, 5, {1, 2, 3, 4, 5, 0}}, {5, -1, {0, 1, 2, 3, 4}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.seats) + " seats, local at " + std::to_string(c.localSeat));
        for (int k = 0; k < c.seats; ++k)
            EXPECT_EQ(SeatRotation::Position(k, c.localSeat, c.seats), c.positions[k]) << k;
    }
}

} // namespace
} // namespace client
