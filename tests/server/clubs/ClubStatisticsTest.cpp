/*
 * Checks the figures a manager is shown about his club: ClubData for a range of days,
 * GetClubMemberDetail for each member and ClubDetails for the lobby. SetUp gives three members
 * stakes at two tables. Hand then settles a pot and a fee between them and moves the hand to a
 * chosen time, and Between asks for a range and unpacks the answer. Amounts go into the ledger as
 * hundredths and come back as chips, in some fields cut to whole ones, so the expected numbers
 * differ from field to field.
 */
#include "clubs/ClubCommandsFixture.h"

namespace {

using namespace testing_support;
using server::economy::HandRef;
using server::economy::Movement;

// Hands settled at the club's tables the way a table settles them (one batch naming the table
// and the hand), dated by the test, read back as the manager's statistics.
class ClubStatistics : public ClubCommandsFixture {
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
        // The boot is in hundredths too: 1050 stands for 10.50 chips and 2000 for 20.
        Table(7, id, R"({"boot": 1050, "tableType": "Classic"})", "2026-12-01 09:00:00");
        Table(8, id, R"({"boot": 2000, "tableType": "NoLimit"})", "2026-12-05 11:00:00");
        // Hands are paid from stakes and not from club chips, so each member puts 20000 on either
        // table and keeps 60000 of his 100000.
        for (const auto& name : {"Meera", "Ravi", "Asha"}) {
            ASSERT_EQ(ledger->Mint(Place::ClubMember(id, AccountOf(name)), 100000, "test"),
                      std::nullopt);
            for (const std::int64_t table : {7, 8}) {
                ASSERT_EQ(ledger->Transfer(Place::ClubMember(id, AccountOf(name)),
                                           Stake(table, name), 20000, "buy-in"),
                          std::nullopt);
            }
        }
    }

    // A table's row as the tables' commands write it when it opens.
    void Table(std::int64_t table, std::int64_t ofClub, const std::string& settings,
               const std::string& opened) {
        auto row = database->Prepare("INSERT INTO club_tables (id, club_id, name, record, "
                                     "opened) VALUES (?1, ?2, ?3, ?4, ?5)");
        ASSERT_TRUE(row);
        row->Bind(1, table)
            .Bind(2, ofClub)
            .Bind(3, "table " + std::to_string(table))
            .Bind(4, settings)
            .Bind(5, opened);
        ASSERT_EQ(row->Run(), std::nullopt);
    }

    Place Stake(std::int64_t table, const std::string& name) {
        return Place::TableStake(table, AccountOf(name));
    }

    // One hand: `from` pays `to` and the club's fee.
    void Hand(std::int64_t table, std::int64_t hand, const std::string& time,
              const std::string& from, const std::string& to, server::Chips won, server::Chips fee,
              std::int64_t feeClub = 0) {
        // Both movements carry the same reference, and that makes them one hand: two rows are
        // counted as one game.
        const HandRef ref{table, hand};
        // The payer bears the fee on top of the pot: with 10000 won and a fee of 500 his stake
        // falls by 10500. A `feeClub` of 0 means the fixture's own club, so a hand at another
        // club's table must name that club.
        const std::vector<Movement> settled = {
            {Stake(table, from), Stake(table, to), won, "pot", ref},
            {Stake(table, from), Place::ClubFee(feeClub ? feeClub : id), fee, "fee", ref}};
        ASSERT_EQ(ledger->Apply(settled), std::nullopt);
        // The rows are dated after the ledger has written them and are found by table and hand. A
        // hand number may come back at another table, but used twice at the same one it would move
        // the earlier hand to the new time as well.
        auto dated = database->Prepare("UPDATE chip_ledger SET time = ?1 WHERE table_id = ?2 AND "
                                       "hand_id = ?3");
        ASSERT_TRUE(dated);
        dated->Bind(1, time).Bind(2, table).Bind(3, hand);
        ASSERT_EQ(dated->Run(), std::nullopt);
    }

    // Without an offset the key is left out, which is a request of its own and not the same as
    // sending 0.
    nlohmann::json Between(const std::string& from, const std::string& to,
                           std::optional<int> utcOffset = std::nullopt) {
        DataObject params = ClubKey("clubId", club);
        params.PutUtfString("from", from);
        params.PutUtfString("to", to);
        if (utcOffset) {
            params.PutInt("utcOffset", *utcOffset);
        }
        const auto answer = Ask(*manager, "ClubData", params);
        EXPECT_TRUE(answer.GetBool("status")) << answer.GetUtfString("message");
        // `data` is a string that holds JSON, so it needs parsing of its own.
        return answer.ContainsKey("data") ? nlohmann::json::parse(answer.GetUtfString("data"))
                                          : nlohmann::json();
    }

    std::unique_ptr<Probe> manager, ravi, asha;
    std::string club;
    std::int64_t id = 0;
};

TEST_F(ClubStatistics, TheRangeOfDaysCountsTheHandsWinningsAndFeesTheLedgerSettled) {
    // The first two hands stand on the first second of December 1 and the last of December 3, so
    // the range from one to the other must take in both of its ends.
    Hand(7, 1, "2026-12-01 00:00:00", "Asha", "Ravi", 10000, 500);
    Hand(7, 2, "2026-12-03 23:59:59", "Ravi", "Asha", 2050, 125);
    Hand(8, 1, "2026-12-05 12:00:00", "Meera", "Ravi", 1, 1);
    // Another club's table and a hand outside every range below are no part of them.
    const auto other = std::stoll(Create(*asha, "Holi Club"));
    Table(9, other, "{}", "2026-12-01 09:00:00");
    ASSERT_EQ(ledger->Mint(Place::TableStake(9, AccountOf("Asha")), 5000, "test"), std::nullopt);
    // Asha and Ravi both play this hand and its fee goes to Asha's club. Were it counted here,
    // each of them would show 4 hands below instead of 3.
    Hand(9, 1, "2026-12-02 10:00:00", "Asha", "Ravi", 100, 100, other);
    // It still counts for the members and the lobby, whose figures have no range of days.
    Hand(7, 3, "2026-11-30 23:59:59", "Asha", "Meera", 300, 10);

    const auto first = Between("2026/12/01", "2026/12/03");
    EXPECT_EQ(first["gamePlayed"], 2);
    // The pots of 10000 and 2050 make 120.5 chips, and the fees of 500 and 125 make 6.25.
    EXPECT_EQ(first["totalPlayerWinning"], 120.5);
    EXPECT_EQ(first["fee"], 6.25);
    // A table's own line is cut to whole chips, the fee from 6.25 to 6 and the boot from 10.50 to
    // 10, while the totals above keep their hundredths.
    EXPECT_EQ(first["gameData"], nlohmann::json::parse(R"([{"fee": 6, "bootAmount": 10,
        "type": "Classic", "hands": 2, "createdTime": "2026-12-01T09:00:00Z"}])"));

    // Starting a day later drops the first hand: pots of 2050 and 1 give 20.51, and fees of 125
    // and 1 give 1.26.
    const auto second = Between("2026/12/02", "2026/12/05");
    EXPECT_EQ(second["gamePlayed"], 2);
    EXPECT_EQ(second["totalPlayerWinning"], 20.51);
    EXPECT_EQ(second["fee"], 1.26);
    ASSERT_EQ(second["gameData"].size(), 2u);
    // The fee of 0.01 is cut to 0, yet the table is listed for the one hand played there.
    EXPECT_EQ(second["gameData"][1], nlohmann::json::parse(R"({"fee": 0, "bootAmount": 20,
        "type": "NoLimit", "hands": 1, "createdTime": "2026-12-05T11:00:00Z"})"));

    // Days without a hand are answered with zeros and an empty list, not with a refusal.
    const auto none = Between("2026/12/24", "2026/12/24");
    EXPECT_EQ(none["gamePlayed"], 0);
    EXPECT_EQ(none["totalPlayerWinning"], 0.0);
    EXPECT_TRUE(none["gameData"].empty());

    // Each member's figures add up all of the club's hands.
    const auto listed = Ask(*manager, "GetClubMemberDetail", ClubKey("clubId", club));
    ASSERT_EQ(listed.GetUtfStringArray("users"),
              (std::vector<std::string>{"Asha", "Meera", "Ravi"}));
    // The entries follow the names above: 0 is Asha, 1 is Meera and 2 is Ravi.
    const auto data = Records(listed, "data");
    // Ravi: won 100.00 and 0.01, lost 20.50, paid 1.25; whole chips in the member record.
    EXPECT_EQ(data[2]["hands"], 3);
    EXPECT_EQ(data[2]["winnings"], 79);
    EXPECT_EQ(data[2]["fee"], 1);
    EXPECT_EQ(data[2]["lastPlayed"], "2026-12-05T12:00:00Z");
    EXPECT_EQ(data[0]["hands"], 3);
    // Asha: lost 100.00 and 3.00 (before the ranges), won 20.50: -82.50, cut to whole chips.
    EXPECT_EQ(data[0]["winnings"], -82);
    // She paid 5.00 on the first hand and 0.10 on the one before the ranges, 5.10 together.
    EXPECT_EQ(data[0]["fee"], 5);
    EXPECT_EQ(data[0]["lastPlayed"], "2026-12-03T23:59:59Z");
    // A hand settled after the figures were read adds to them.
    Hand(8, 2, "2026-12-06 08:00:00", "Asha", "Ravi", 100, 1);
    const auto later =
        Records(Ask(*manager, "GetClubMemberDetail", ClubKey("clubId", club)), "data");
    // Ravi's 79.51 grow by the 1.00 just won to 80.51, which is cut to 80.
    EXPECT_EQ(later[2]["hands"], 4);
    EXPECT_EQ(later[2]["winnings"], 80);
    EXPECT_EQ(later[2]["lastPlayed"], "2026-12-06T08:00:00Z");
    EXPECT_EQ(later[0]["hands"], 4);
    // The lobby's record shows the same, in hundredths.
    const auto details = Records(Ask(*manager, "ClubDetails", {}), "clubDetails");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0]["gamePlayed"], 5);
    // The pots of the club's five hands are 100.00, 20.50, 0.01, 3.00 and 1.00. This total is
    // text, while the members' figures below it are numbers.
    EXPECT_EQ(details[0]["totalPlayerWinning"], "124.51");
    EXPECT_EQ(details[0]["joinedPlayer"]["Ravi"]["winnings"], 80.51);
    EXPECT_EQ(details[0]["joinedPlayer"]["Ravi"]["fee"], 1.25);
    ExpectAuditHolds();
}

// The three hands lie close around 18:30 UTC: one second before it, exactly on it and an hour and
// a half later. The same hands then fall on different days depending on the offset alone.
TEST_F(ClubStatistics, TheDaysAreTheDevicesOwnWhenItSendsItsOffsetFromUtc) {
    Hand(7, 1, "2026-12-24 20:00:00", "Asha", "Ravi", 10000, 500);
    Hand(7, 2, "2026-12-24 18:29:59", "Ravi", "Asha", 100, 10);
    Hand(8, 1, "2026-12-24 18:30:00", "Meera", "Ravi", 100, 10);
    struct Case {
        const char* day;
        std::optional<int> utcOffset;
        int hands;
    };
    // A day begins at its midnight less the offset. At -300 December 24 runs from 05:00 UTC that
    // day to 05:00 UTC on the 25th, and at 840 December 25 begins at 10:00 UTC on the 24th, so
    // both take in all three hands.
    const std::vector<Case> cases = {
        // India, +05:30: its Dec 25 began at 18:30 UTC on Dec 24.
        {"2026/12/25", 330, 2},
        {"2026/12/24", 330, 1},
        // Without an offset the days are UTC days.
        {"2026/12/24", std::nullopt, 3},
        {"2026/12/25", std::nullopt, 0},
        {"2026/12/24", 0, 3},
        // New York, -05:00: all three were on its Dec 24, the first at 15:00.
        {"2026/12/24", -300, 3},
        {"2026/12/25", -300, 0},
        // The ends of the range: Kiribati at +14:00, Baker Island at -12:00.
        {"2026/12/25", 840, 3},
        {"2026/12/24", -720, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.day) + " at " +
                     (c.utcOffset ? std::to_string(*c.utcOffset) : "no offset"));
        EXPECT_EQ(Between(c.day, c.day, c.utcOffset)["gamePlayed"], c.hands);
    }
    // A range's last day ends at the device's midnight too.
    EXPECT_EQ(Between("2026/12/20", "2026/12/24", 330)["gamePlayed"], 1);
    // The two hands from 18:30 on had pots of 10000 and 100, which make 101.0 chips.
    EXPECT_EQ(Between("2026/12/25", "2026/12/26", 330)["totalPlayerWinning"], 101.0);
}

TEST_F(ClubStatistics, DaysMustBeRealAndInOrder) {
    const std::string offsetRefusal =
        "\"utcOffset\" is the device's minutes from UTC, from -840 to 840";
    struct Case {
        const char* from;
        const char* to;
        std::optional<int> utcOffset;
        std::string message;
    };
    // "2026/1/01" names a real day but lacks a digit. 841 and -841 are one minute past either
    // limit, and 1 << 30 minutes would not fit in a 32-bit int if turned into seconds.
    const std::vector<Case> cases = {
        {"2026-12-01", "2026/12/03", {}, "Days read YYYY/MM/DD, as 2026/12/24"},
        {"2026/12/01", "2026/02/30", {}, "Days read YYYY/MM/DD, as 2026/12/24"},
        {"2026/1/01", "2026/12/03", {}, "Days read YYYY/MM/DD, as 2026/12/24"},
        {"", "2026/12/03", {}, "Days read YYYY/MM/DD, as 2026/12/24"},
        {"2026/12/04", "2026/12/03", {}, "The first day comes after the last"},
        {"2026/12/01", "2026/12/03", 841, offsetRefusal},
        {"2026/12/01", "2026/12/03", -841, offsetRefusal},
        {"2026/12/01", "2026/12/03", 1 << 30, offsetRefusal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " - " + c.to);
        DataObject params = ClubKey("clubId", club);
        params.PutUtfString("from", c.from);
        params.PutUtfString("to", c.to);
        if (c.utcOffset) {
            params.PutInt("utcOffset", *c.utcOffset);
        }
        // Asked directly, because Between expects the command to succeed.
        const auto answer = Ask(*manager, "ClubData", params);
        EXPECT_FALSE(answer.GetBool("status"));
        EXPECT_EQ(answer.GetUtfString("message"), c.message);
        EXPECT_FALSE(answer.ContainsKey("data"));
    }
    // An offset of another kind is refused as any such key.
    DataObject typed = ClubKey("clubId", club);
    typed.PutUtfString("from", "2026/12/01");
    typed.PutUtfString("to", "2026/12/03");
    typed.PutUtfString("utcOffset", "+05:30");
    const auto answer = Ask(*manager, "ClubData", typed);
    EXPECT_FALSE(answer.GetBool("status"));
    EXPECT_EQ(answer.GetUtfString("message"),
              "key \"utcOffset\": expected int but the value is utf_string");
    // A leap day is a day.
    EXPECT_EQ(Between("2024/02/29", "2024/03/01")["gamePlayed"], 0);
}

} // namespace
