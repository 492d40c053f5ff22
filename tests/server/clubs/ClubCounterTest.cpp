/*
 * Checks the manager's transfers between the club's bank and its members, and the trade record
 * they leave. Setup gives one club three members, the manager among them, and a bank of 1000.00
 * chips. Amounts cross the wire as doubles in chips while the ledger keeps whole hundredths, so
 * the tests compare the balance announced in an answer with the one held in the ledger. Rounding,
 * limits and refusals are tried at their edges, a hundredth either side where it matters.
 */
#include "clubs/ClubCommandsFixture.h"

#include <cmath>
#include <limits>

namespace {

using namespace testing_support;

class ClubCounter : public ClubCommandsFixture {
protected:
    void SetUp() override {
        ClubCommandsFixture::SetUp();
        manager = SignedIn("Meera");
        ravi = SignedIn("Ravi");
        asha = SignedIn("Asha");
        club = Create(*manager, "Diwali Club");
        id = std::stoll(club);
        Join(*manager, *ravi, "Ravi", club);
        Join(*manager, *asha, "Asha", club);
        // Needs the club's id, so it comes last. 100000 hundredths are 1000.00 chips.
        ASSERT_EQ(ledger->Mint(Place::ClubBank(id), 100000, "test bank"), std::nullopt);
    }

    // What the named player holds in this club, in hundredths.
    server::Chips Chips(const std::string& name) {
        return Held(Place::ClubMember(id, AccountOf(name)));
    }

    // The bank's balance the answer announces, or NaN without one.
    static double Announced(const DataObject& answer) {
        if (!answer.ContainsKey("clubDetail")) {
            // NaN equals nothing, itself included, so any EXPECT_EQ on the result fails when the
            // answer has no balance.
            return std::nan("");
        }
        const auto detail = nlohmann::json::parse(answer.GetUtfString("clubDetail"));
        // get<std::string> throws unless the id is a JSON string, so this line is a check of the
        // type.
        EXPECT_EQ(detail["ClubId"], detail["ClubId"].get<std::string>());
        return detail["clubAmount"];
    }

    std::unique_ptr<Probe> manager, ravi, asha;
    std::string club;
    std::int64_t id = 0;
};

TEST_F(ClubCounter, SendOutAndClaimBackMoveExactHundredthsBetweenTheBankAndTheTickedMembers) {
    const auto sent = Ask(*manager, "SendOut", Transfer(club, 12.345, {"Ravi", "Asha"}));
    ASSERT_TRUE(sent.GetBool("status")) << sent.GetUtfString("message");
    // 12.345 is rounded to 12.35 for each member before it is multiplied: 1000 - 2 x 12.35 =
    // 975.30. Rounding the sum of 24.69 instead would leave 975.31.
    EXPECT_EQ(Announced(sent), 975.30);
    EXPECT_EQ(Chips("Ravi"), 1235);
    EXPECT_EQ(Chips("Asha"), 1235);
    EXPECT_TRUE(Updated(*ravi)) << "a member whose chips changed hears of it";

    // 0.1 + 0.2 is no exact double, but three sends of 0.1 are exactly 0.30.
    for (int i = 0; i < 3; ++i) {
        // The manager is a member too and can send chips to herself.
        ASSERT_TRUE(Ask(*manager, "SendOut", Transfer(club, 0.1, {"Meera"})).GetBool("status"));
    }
    EXPECT_EQ(Chips("Meera"), 30);
    const auto claimed = Ask(*manager, "ClaimBack", Transfer(club, 0.01, {"Ravi"}));
    ASSERT_TRUE(claimed.GetBool("status")) << claimed.GetUtfString("message");
    // 975.30 less the three sends of 0.10 is 975.00, and the hundredth claimed back makes 975.01.
    EXPECT_EQ(Announced(claimed), 975.01);
    EXPECT_EQ(Chips("Ravi"), 1234);
    EXPECT_EQ(Held(Place::ClubBank(id)), 97501);

    const auto listed = Ask(*manager, "GetClubMemberDetail", ClubKey("clubId", club));
    EXPECT_EQ(listed.GetUtfStringArray("users"),
              (std::vector<std::string>{"Asha", "Meera", "Ravi"}));
    const auto data = Records(listed, "data");
    // The records follow the order of "users", by name, so index 1 is Meera and index 2 is Ravi.
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[2]["playerClubAmount"], 12.34);
    EXPECT_EQ(data[1]["playerClubAmount"], 0.3);
    EXPECT_TRUE(IsIsoUtc(data[2]["lastLogin"])) << data[2]["lastLogin"];
    ExpectAuditHolds();
}

TEST_F(ClubCounter, RefusedTransfersMoveNothingAndSayWhy) {
    // Leaves 987.66 in the bank and 12.34 with Ravi, the figures that the messages and balances
    // below are built on.
    ASSERT_TRUE(Ask(*manager, "SendOut", Transfer(club, 12.34, {"Ravi"})).GetBool("status"));
    // An account that exists but belongs to no club, so the refusal is about membership and not
    // about an unknown name.
    SignedIn("Kiran");
    DataObject wrongKind;
    // An int where the command expects a double; the other keys are right, so the kind is the one
    // thing to refuse.
    wrongKind.PutInt("amount", 5);
    wrongKind.PutUtfString("clubId", club);
    wrongKind.PutUtfStringArray("users", {"Ravi"});
    struct Case {
        const char* what;
        const char* command;
        DataObject params;
        std::string message;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Amounts sit just past their limits. 0.004 rounds to zero hundredths; 493.84 for two is
    // 987.68, 0.02 more than the bank holds; 12.35 is one hundredth more than Ravi holds. Where
    // one of two names cannot be served, the whole transfer is refused: Ravi could pay 1 chip, but
    // Asha has none.
    const std::vector<Case> cases = {
        {"NaN", "SendOut", Transfer(club, std::nan(""), {"Ravi"}), "Amount is not a number"},
        {"negative", "SendOut", Transfer(club, -1, {"Ravi"}), "Amount must not be negative"},
        {"minus infinity", "ClaimBack", Transfer(club, -inf, {"Ravi"}),
         "Amount must not be negative"},
        {"zero", "SendOut", Transfer(club, 0, {"Ravi"}), "Amount must be more than zero"},
        {"below a hundredth", "ClaimBack", Transfer(club, 0.004, {"Ravi"}),
         "Amount must be more than zero"},
        {"above the ceiling", "SendOut", Transfer(club, 1e10 + 1, {"Ravi"}),
         "Amount is above the limit of 10000000000.00 chips"},
        {"infinity", "SendOut", Transfer(club, inf, {"Ravi"}),
         "Amount is above the limit of 10000000000.00 chips"},
        {"more than the bank holds for all", "SendOut", Transfer(club, 493.84, {"Ravi", "Asha"}),
         "The club's bank holds only 987.66 chips"},
        {"more than the member holds", "ClaimBack", Transfer(club, 12.35, {"Ravi"}),
         "Ravi holds only 12.34 chips in the club"},
        {"one of two holds too little", "ClaimBack", Transfer(club, 1, {"Ravi", "Asha"}),
         "Asha holds only 0.00 chips in the club"},
        {"no member ticked", "SendOut", Transfer(club, 1, {}), "Pick at least one member"},
        {"a player of no club", "SendOut", Transfer(club, 1, {"Ravi", "Kiran"}),
         "Kiran is not a member of this club"},
        {"a name twice", "SendOut", Transfer(club, 1, {"Ravi", "Ravi"}), "Ravi is named twice"},
        {"an amount of another kind", "SendOut", wrongKind,
         "key \"amount\": expected double but the value is int"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = Ask(*manager, c.command, c.params);
        EXPECT_FALSE(answer.GetBool("status"));
        EXPECT_EQ(answer.GetUtfString("message"), c.message);
        EXPECT_FALSE(answer.ContainsKey("clubDetail"));
        // Read after every case, so a transfer that moved chips is reported under its own name and
        // not at the end.
        EXPECT_EQ(Held(Place::ClubBank(id)), 98766);
        EXPECT_EQ(Chips("Ravi"), 1234);
        EXPECT_EQ(Chips("Asha"), 0);
    }
    // Exactly what the bank holds is not too much.
    EXPECT_EQ(Announced(Ask(*manager, "SendOut", Transfer(club, 493.83, {"Ravi", "Asha"}))), 0);
    // The send above emptied the bank to the hundredth: 2 x 493.83 = 987.66.
    ExpectAuditHolds();
}

// The record holds one trade for each member named, not one for each command.
TEST_F(ClubCounter, TheTradeRecordListsTransfersInOrderWithIsoDates) {
    ASSERT_TRUE(Ask(*manager, "SendOut", Transfer(club, 25.5, {"Ravi", "Asha"})).GetBool("status"));
    ASSERT_TRUE(Ask(*manager, "ClaimBack", Transfer(club, 2, {"Asha"})).GetBool("status"));
    // A movement of the table's or another place is no trade of the club.
    ASSERT_EQ(ledger->Transfer(Place::ClubMember(id, AccountOf("Ravi")), Place::TableStake(7, 2),
                               500, "buy-in"),
              std::nullopt);

    const auto trades = Records(Ask(*manager, "TradeRecord", ClubKey("clubId", club)), "data");
    // Two from the send to Ravi and Asha and one from the claim. The 5 chips Ravi took to a table
    // are left out, though they came from his club balance.
    ASSERT_EQ(trades.size(), 3u);
    // Member, direction and amount. "from" stays the club and "to" the member even when chips are
    // claimed back, so isSendOut alone tells the direction.
    const std::vector<std::tuple<std::string, bool, double>> expected = {
        {"Ravi", true, 25.5}, {"Asha", true, 25.5}, {"Asha", false, 2.0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(trades[i]["from"], "Diwali Club");
        EXPECT_EQ(trades[i]["to"], std::get<0>(expected[i]));
        EXPECT_EQ(trades[i]["isSendOut"], std::get<1>(expected[i]));
        EXPECT_EQ(trades[i]["amount"], std::get<2>(expected[i]));
        EXPECT_TRUE(IsIsoUtc(trades[i]["date"])) << trades[i]["date"];
    }
    // A member reads his own trades alone; the lobby's record carries the same dates.
    const auto own = Records(Ask(*asha, "TradeRecord", ClubKey("clubId", club)), "data");
    // Asha's 25.5 received and 2 claimed back, oldest first, which makes index 1 the claim.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[1]["isSendOut"], false);
    const auto details = Records(Ask(*manager, "ClubDetails", {}), "clubDetails");
    ASSERT_EQ(details.size(), 1u);
    for (const auto& trade : details[0]["clubTradeData"]) {
        EXPECT_TRUE(IsIsoUtc(trade["date"])) << trade["date"];
    }
    // joinedPlayer is walked by key and value, the key being used just to name a member in a
    // failure.
    for (const auto& [name, member] : details[0]["joinedPlayer"].items()) {
        EXPECT_TRUE(IsIsoUtc(member["lastLogin"])) << name << ": " << member["lastLogin"];
    }
}

} // namespace
