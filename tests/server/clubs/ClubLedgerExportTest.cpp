/*
 * Runs the ClubLedger command end to end: chips are moved in the ledger directly or over the wire,
 * and the export the manager gets back is compared with what was moved. SetUp leaves one club with
 * a manager and one member, which the three tests share. Range builds a request, and Export
 * repeats it with the cursor of the page before until an answer brings no further one. A test
 * about particular days writes its rows first and then moves them there with Backdate.
 */
#include "clubs/ClubCommandsFixture.h"

#include <ctime>
#include <set>

namespace {

using namespace testing_support;

class ClubLedgerExport : public ClubCommandsFixture {
protected:
    // The base fixture is set up first, because signing players in and creating the club are its
    // helpers.
    void SetUp() override {
        ClubCommandsFixture::SetUp();
        manager = SignedIn("Meera");
        ravi = SignedIn("Ravi");
        club = Create(*manager, "Diwali Club");
        // Commands carry the club's id as text while the ledger's places take a number, so both
        // forms are kept.
        id = std::stoll(club);
        Join(*manager, *ravi, "Ravi", club);
    }

    // An empty `after` leaves the key out altogether, which asks for the first page. Both days
    // belong to the range, so the same day twice means that one day.
    DataObject Range(const std::string& from, const std::string& to, const std::string& after,
                     int utcOffset = 0) {
        DataObject params = ClubKey("clubId", club);
        params.PutUtfString("from", from);
        params.PutUtfString("to", to);
        params.PutInt("utcOffset", utcOffset);
        if (!after.empty()) {
            params.PutUtfString("after", after);
        }
        return params;
    }

    // Every row of the range, page after page; the pages' sizes go to `pages`.
    std::vector<nlohmann::json> Export(const std::string& from, const std::string& to,
                                       std::vector<std::size_t>* pages = nullptr,
                                       int utcOffset = 0) {
        std::vector<nlohmann::json> rows;
        std::string after;
        // The bound makes a cursor that never runs out fail the test instead of hanging it. At 500
        // rows a page there is room for 5000, far above the 702 of the largest export here.
        for (int page = 0; page < 10; ++page) {
            const auto answer = Ask(*manager, "ClubLedger", Range(from, to, after, utcOffset));
            // These are EXPECTs because a fatal assertion needs a function returning void, and
            // this one returns the rows.
            EXPECT_TRUE(answer.GetBool("status")) << answer.GetUtfString("message");
            EXPECT_EQ(answer.GetUtfString("clubId"), club);
            const auto got = Records(answer, "rows");
            rows.insert(rows.end(), got.begin(), got.end());
            if (pages) {
                pages->push_back(got.size());
            }
            // A missing `next` and an empty one are both taken as the last page.
            after = answer.ContainsKey("next") ? answer.GetUtfString("next") : "";
            if (after.empty()) {
                return rows;
            }
        }
        ADD_FAILURE() << "no last page";
        return rows;
    }

    // Sets the time the ledger wrote on the rows of `reason`.
    void Backdate(const std::string& reason, const std::string& time) {
        // Each row with this reason is moved, whatever its club, so a movement to be dated needs a
        // reason of its own. The time is written as the ledger keeps it, "2026-01-10 23:30:00",
        // without the T and Z of the export.
        auto statement = database->Prepare("UPDATE chip_ledger SET time = ?2 WHERE reason = ?1");
        ASSERT_TRUE(statement);
        statement->Bind(1, reason).Bind(2, time);
        ASSERT_EQ(statement->Run(), std::nullopt);
    }

    // Today in UTC as "2026/12/24".
    static std::string Today() {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        // The ten characters of a day and the closing null fit.
        char text[16];
        std::strftime(text, sizeof text, "%Y/%m/%d", &utc);
        return text;
    }

    std::unique_ptr<Probe> manager, ravi;
    std::string club;
    std::int64_t id = 0;
};

// The ledger counts hundredths and the export answers in chips: 100000 minted reads 1000.0 and a
// movement of 1 reads 0.01. One mint, 700 sends and one send-out make 702 rows, a full page of 500
// and a second of 202.
TEST_F(ClubLedgerExport, PagesThroughEveryMovementOfTheClubOnceAndNoOtherClubs) {
    ASSERT_EQ(ledger->Mint(Place::ClubBank(id), 100000, "test bank"), std::nullopt);
    const auto ravisChips = Place::ClubMember(id, AccountOf("Ravi"));
    // The 700 movements are alike, so a row lost or repeated between pages shows in the number of
    // rows, not in their contents.
    std::vector<server::economy::Movement> sends(
        700, {Place::ClubBank(id), ravisChips, 1, "sent out", {}});
    ASSERT_EQ(ledger->Apply(sends), std::nullopt);
    // Another club's chips stay out of this club's export.
    auto asha = SignedIn("Asha");
    const auto other = std::stoll(Create(*asha, "Holi Club"));
    // These rows even share the reason "sent out", so nothing but the club tells them from the
    // wanted ones.
    ASSERT_EQ(ledger->Mint(Place::ClubBank(other), 500, "other bank"), std::nullopt);
    ASSERT_EQ(ledger->Transfer(Place::ClubBank(other), Place::ClubMember(other, AccountOf("Asha")),
                               100, "sent out"),
              std::nullopt);
    // A send-out over the wire, last.
    ASSERT_TRUE(Ask(*manager, "SendOut", Transfer(club, 2.5, {"Meera"})).GetBool("status"));

    std::vector<std::size_t> pages;
    const auto rows = Export(Today(), Today(), &pages);
    EXPECT_EQ(pages, (std::vector<std::size_t>{500, 202}));
    ASSERT_EQ(rows.size(), 702u);
    // The row's own time is copied into the expected value, so this compares the other fields; the
    // form of the time is checked next.
    EXPECT_EQ(rows[0], (nlohmann::json{{"time", rows[0]["time"]},
                                       {"from", "minted"},
                                       {"to", "bank"},
                                       {"amount", 1000.0},
                                       {"reason", "test bank"},
                                       {"table", ""},
                                       {"hand", 0}}));
    EXPECT_TRUE(IsIsoUtc(rows[0]["time"])) << rows[0]["time"];
    EXPECT_EQ(rows[1]["from"], "bank");
    EXPECT_EQ(rows[1]["to"], "Ravi");
    EXPECT_EQ(rows[1]["amount"], 0.01);
    // Row 0 is the mint and rows 1 to 700 are the sends, so index 500 opens the second page.
    EXPECT_EQ(rows[500]["reason"], "sent out") << "the row after the page boundary";
    EXPECT_EQ(rows.back()["to"], "Meera");
    EXPECT_EQ(rows.back()["amount"], 2.5);
    // Asha's transfer would add a fourth pair here. Her bank's mint would look like this club's,
    // and the count of 702 is what rules it out.
    std::set<std::string> sides;
    for (const auto& row : rows) {
        sides.insert(row["from"].get<std::string>() + " > " + row["to"].get<std::string>());
    }
    EXPECT_EQ(sides, (std::set<std::string>{"minted > bank", "bank > Ravi", "bank > Meera"}));

    // A cursor that is no row number.
    const auto wrong = Ask(*manager, "ClubLedger", Range(Today(), Today(), "row 5"));
    EXPECT_FALSE(wrong.GetBool("status"));
    EXPECT_EQ(wrong.GetUtfString("message"), "\"after\" is the \"next\" of the page before");
    ExpectAuditHolds();
}

// The rows lie around two midnights: half an hour before and after the 11th begins, and on the
// very second the 12th begins.
TEST_F(ClubLedgerExport, TheDaysAreTheDevicesAndCheckedAsForTheStatistics) {
    ASSERT_EQ(ledger->Mint(Place::ClubBank(id), 1000, "late on the 10th"), std::nullopt);
    ASSERT_EQ(ledger->Mint(Place::ClubBank(id), 2000, "early on the 11th"), std::nullopt);
    ASSERT_EQ(ledger->Mint(Place::ClubBank(id), 3000, "on the 12th"), std::nullopt);
    Backdate("late on the 10th", "2026-01-10 23:30:00");
    Backdate("early on the 11th", "2026-01-11 00:30:00");
    Backdate("on the 12th", "2026-01-12 00:00:00");

    auto reasons = [](const std::vector<nlohmann::json>& rows) {
        std::vector<std::string> all;
        for (const auto& row : rows) {
            all.push_back(row["reason"]);
        }
        return all;
    };
    // The row at 00:00:00 on the 12th stays out, because a day ends just before the next midnight.
    EXPECT_EQ(reasons(Export("2026/01/11", "2026/01/11")),
              (std::vector<std::string>{"early on the 11th"}));
    // An hour east of UTC the 11th starts at 23:00 UTC on the 10th and ends before 23:00 UTC.
    EXPECT_EQ(reasons(Export("2026/01/11", "2026/01/11", nullptr, 60)),
              (std::vector<std::string>{"late on the 10th", "early on the 11th"}));
    EXPECT_EQ(reasons(Export("2026/01/10", "2026/01/12")),
              (std::vector<std::string>{"late on the 10th", "early on the 11th", "on the 12th"}));
    const auto rows = Export("2026/01/12", "2026/01/12");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["time"], "2026-01-12T00:00:00Z");

    struct Case {
        DataObject params;
        std::string refusal;
    };
    // Range has already put 0 under this key, and the case relies on the second PutInt replacing
    // it. 900 minutes are 15 hours, one more than the limit of 840 allows.
    DataObject notAnOffset = Range("2026/01/11", "2026/01/11", "");
    notAnOffset.PutInt("utcOffset", 900);
    // Range leaves `after` out when it is empty, so the int is the one value under the key.
    DataObject wrongKind = Range("2026/01/11", "2026/01/11", "");
    wrongKind.PutInt("after", 5);
    // February 30 has the right form but is no day of the calendar, while the second case is a
    // real day in the wrong form.
    const std::vector<Case> cases = {
        {Range("2026/02/30", "2026/03/01", ""), "Days read YYYY/MM/DD, as 2026/12/24"},
        {Range("2026-01-11", "2026/01/11", ""), "Days read YYYY/MM/DD, as 2026/12/24"},
        {Range("2026/01/12", "2026/01/11", ""), "The first day comes after the last"},
        {notAnOffset, "\"utcOffset\" is the device's minutes from UTC, from -840 to 840"},
        {wrongKind, "key \"after\": expected utf_string but the value is int"},
    };
    for (const auto& wrong : cases) {
        const auto answer = Ask(*manager, "ClubLedger", wrong.params);
        EXPECT_FALSE(answer.GetBool("status"));
        EXPECT_EQ(answer.GetUtfString("message"), wrong.refusal);
    }
}

// Ravi belongs to the club without managing it, Asha manages a different one, and Meera, a manager
// herself, asks for Asha's. Managing some club is therefore not enough.
TEST_F(ClubLedgerExport, OnlyTheManagerExportsAndOnlyHisClub) {
    ASSERT_EQ(ledger->Mint(Place::ClubBank(id), 1000, "test bank"), std::nullopt);
    auto asha = SignedIn("Asha");
    const std::string others = Create(*asha, "Holi Club");
    struct Case {
        Probe* asker;
        std::string club;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {ravi.get(), club, "Only the club's manager can do this"},
        {asha.get(), club, "You are not a member of this club"},
        {manager.get(), others, "You are not a member of this club"},
    };
    for (const auto& wrong : cases) {
        // Built by hand, because Range puts in the fixture's own club.
        DataObject params = ClubKey("clubId", wrong.club);
        params.PutUtfString("from", Today());
        params.PutUtfString("to", Today());
        const auto answer = Ask(*wrong.asker, "ClubLedger", params);
        EXPECT_FALSE(answer.GetBool("status"));
        EXPECT_EQ(answer.GetUtfString("message"), wrong.refusal);
        // The two keys are `status` and `message`, so a refusal carries neither rows nor a cursor.
        EXPECT_EQ(answer.GetKeys().size(), 2u);
    }
}

} // namespace
