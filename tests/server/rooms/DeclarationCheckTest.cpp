// The declaration check against the table's own rules on a table of hands, and its limits on
// the live server.
#include "server/rooms/rummy/DeclarationCheck.h"

#include "rooms/RummyFixture.h"
#include "rummy/RummyRules.h"

namespace {

using namespace testing_support;
using server::games::Hand;
using server::games::ParseHand;
using server::games::RummyRules;
using server::rooms::rummy::CheckAllowance;
using server::rooms::rummy::CheckGroups;

// One declaration: the groups as the player lays them out, the card he puts on the pile (empty for
// none), and the verdict expected. Cards are written rank first, then suit, so "2_1,3_1,4_1" is a
// run in one suit.
struct Case {
    const char* name;
    std::vector<std::string> groups;
    std::string card;
    bool valid;
};

// Rank 5 of whatever suit is the joker here, which is why "7_2,8_2,5_3" counts as a sequence
// although 5_3 is of another suit.
constexpr int kWild = 5;
constexpr int kMaxPoints = 80;

// Builds the hand that exactly matches a declaration: the cards of all groups in order, then the
// pile card if there is one. A non-empty card must be parseable, since its result is used
// directly.
Hand HandOf(const std::vector<std::string>& groups, const std::string& card) {
    Hand hand;
    for (const auto& group : groups) {
        const auto cards = ParseHand(group);
        EXPECT_TRUE(cards) << group;
        hand.insert(hand.end(), cards->begin(), cards->end());
    }
    if (!card.empty()) {
        hand.push_back(*server::games::Card::Parse(card));
    }
    return hand;
}

TEST(DeclarationCheck, AgreesWithTheTablesRulesOnATableOfHands) {
    // The groups of a full declaration hold 3 + 3 + 3 + 4 = 13 cards. With "13_4" for the pile the
    // hand has 14, yet 13 are kept, so that case stays valid; in the last case the same card is a
    // group of its own and 14 are kept.
    const std::vector<Case> cases = {
        {"pure, impure with a joker and two sets",
         {"2_1,3_1,4_1", "7_2,8_2,5_3", "9_1,9_2,9_3", "10_1,10_2,10_3,10_4"},
         "",
         true},
        {"the same before the card goes to the pile",
         {"2_1,3_1,4_1", "7_2,8_2,5_3", "9_1,9_2,9_3", "10_1,10_2,10_3,10_4"},
         "13_4",
         true},
        {"two sequences, neither pure",
         {"2_1,3_1,5_4", "7_2,8_2,5_3", "9_1,9_2,9_3", "10_1,10_2,10_3,10_4"},
         "",
         false},
        {"a pure sequence but no second one",
         {"2_1,3_1,4_1", "7_2,7_3,7_4", "9_1,9_2,9_3", "10_1,10_2,10_3,10_4"},
         "",
         false},
        {"an unmatched group",
         {"2_1,3_1,4_1", "7_2,8_2,5_3", "9_1,9_2,9_3", "10_1,12_2,13_3,14_4"},
         "",
         false},
        {"one group of everything",
         {"2_1,3_1,4_1,7_2,8_2,5_3,9_1,9_2,9_3,10_1,12_2,13_3,14_4"},
         "",
         false},
        {"fourteen cards kept",
         {"2_1,3_1,4_1", "7_2,8_2,5_3", "9_1,9_2,9_3", "10_1,10_2,10_3,10_4", "13_4"},
         "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto verdict =
            CheckGroups(HandOf(c.groups, c.card), c.groups, c.card, kWild, kMaxPoints);
        // A declaration that breaks the rules still gets a verdict, with valid false and its
        // points. An error is kept for cards that do not match the hand, which cannot happen here
        // because the hand is built from the groups.
        ASSERT_TRUE(verdict) << verdict.error();
        std::vector<Hand> groups;
        for (const auto& group : c.groups) {
            groups.push_back(*ParseHand(group));
        }
        EXPECT_EQ(verdict->valid, c.valid);
        // The rules judge the groups and the count is checked beside them, on the groups alone:
        // the pile card must not count towards the 13.
        EXPECT_EQ(verdict->valid, RummyRules::IsValidDeclaration(groups, kWild) &&
                                      HandOf(c.groups, "").size() == 13);
        // Points from the groups are capped, so a layout worth more than 80 is reported as 80.
        EXPECT_EQ(verdict->points, std::min(RummyRules::GroupPoints(groups, kWild), kMaxPoints));
    }
}

TEST(DeclarationCheck, RefusesCardsThePlayerDoesNotHold) {
    const Hand hand = HandOf({"2_1,3_1,4_1"}, "");
    // In turn: a card of the wrong suit, a held card left out, a pile card not in the hand, and
    // text that is no card. Each must give an error, not an invalid verdict.
    EXPECT_FALSE(CheckGroups(hand, {"2_1,3_1,4_2"}, "", kWild, kMaxPoints));
    EXPECT_FALSE(CheckGroups(hand, {"2_1,3_1"}, "", kWild, kMaxPoints));
    EXPECT_FALSE(CheckGroups(hand, {"2_1,3_1,4_1"}, "9_9", kWild, kMaxPoints));
    EXPECT_FALSE(CheckGroups(hand, {"2_1,3_1,x"}, "", kWild, kMaxPoints));
    // Two grouped cards and the pile card together account for all three held. Success means only
    // that a verdict was given, not that the declaration is valid.
    EXPECT_TRUE(CheckGroups(hand, {"2_1,3_1"}, "4_1", kWild, kMaxPoints));
}

TEST(DeclarationCheck, AllowsAFewChecksInEachSecondOfTheRoomsClock) {
    CheckAllowance allowance;
    for (int i = 0; i < CheckAllowance::kPerSecond; ++i) {
        EXPECT_TRUE(allowance.Take("asha"));
    }
    EXPECT_FALSE(allowance.Take("asha"));
    // The count is kept per name, so asha's spent allowance leaves ravi's untouched.
    EXPECT_TRUE(allowance.Take("ravi"));
    // Half a second is not enough to be allowed again; the two halves add up to exactly one
    // second, and then asha may ask once more.
    allowance.Advance(0.5);
    EXPECT_FALSE(allowance.Take("asha"));
    allowance.Advance(0.5);
    EXPECT_TRUE(allowance.Take("asha"));
}

class LiveDeclarationCheck : public RummyFixture {};

TEST_F(LiveDeclarationCheck, AnswersThePlayerDealtInAndNoOneElse) {
    auto asha = SignedIn("asha");
    auto ravi = SignedIn("ravi");
    auto kiran = SignedIn("kiran");
    Enter(*asha);
    Enter(*ravi);
    std::string hand;
    // Passes time one second at a time and stops at the first deal, so the game is still young
    // when kiran enters. The hand is read from the room's table itself, to be sent back as the
    // declaration.
    for (int second = 0; second < 10 && hand.empty(); ++second) {
        Pass(1);
        WithRoom([&](const RummyRoom& room) {
            if (room.table().IsDealtIn("asha")) {
                hand = server::games::FormatHand(room.table().HandOf("asha"));
            }
        });
    }
    ASSERT_FALSE(hand.empty());
    Enter(*kiran); // after the deal: seated for the next game, holding no cards
    // No time is passed inside this loop, so all the requests fall within one second of the room's
    // clock and use up the allowance.
    for (int i = 0; i < CheckAllowance::kPerSecond; ++i) {
        asha->Send("CheckDeclaration", [&] {
            realtime::DataObject params;
            params.PutUtfStringArray("cards", {hand});
            return params;
        }());
        const auto verdict = asha->Next("DeclarationCheck");
        ASSERT_TRUE(verdict);
        // The whole hand is sent as a single group, which accounts for every card but forms no
        // valid declaration: an answer comes, with points against her.
        EXPECT_FALSE(verdict->GetBool("valid"));
        EXPECT_GT(verdict->GetInt("points"), 0);
    }
    realtime::DataObject params;
    params.PutUtfStringArray("cards", {hand});
    asha->Send("CheckDeclaration", params);
    auto refused = asha->Next(RummyRoom::kRefused);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->GetUtfString("message"), RummyRoom::kTooOften);
    // One second on the room's clock renews the allowance, and the very request just refused is
    // answered.
    Pass(1);
    asha->Send("CheckDeclaration", params);
    EXPECT_TRUE(asha->Next("DeclarationCheck"));

    // The parameters still hold asha's cards. Kiran has none of his own, so he is told that, and
    // not that the cards differ.
    kiran->Send("CheckDeclaration", params);
    refused = kiran->Next(RummyRoom::kRefused);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->GetUtfString("message"), RummyRoom::kNoCards);
    // Ravi was dealt in but does not hold these cards. He gets the mismatch message and no
    // verdict, so nothing is learned about another player's hand.
    ravi->Send("CheckDeclaration", params);
    refused = ravi->Next(RummyRoom::kRefused);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->GetUtfString("message"), "The groups must hold exactly the cards you keep");
}

} // namespace
