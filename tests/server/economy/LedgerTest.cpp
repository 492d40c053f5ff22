/*
 * Exercises the ledger on a real SQLite file: mints, transfers, burns and batches, their refusals,
 * and the audit that compares balances with the recorded movements. Amounts are in hundredths of a
 * chip, written as 500'00 for 500.00. Tests of refusals take a Snapshot first and expect the same
 * text afterwards. The audit tests edit the tables directly, past the ledger, and expect the
 * places touched to be named.
 */
#include "economy/LedgerFixture.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

using server::Chips;
using server::economy::HandRef;
using server::economy::LedgerError;
using server::economy::Movement;
using server::economy::Place;

class LedgerTest : public testing_support::LedgerFixture {};

// The kind is checked besides the text, so an error of another kind does not pass for a refusal.
// The assertion leaves this helper alone; the calling test goes on.
void ExpectRefused(const std::optional<LedgerError>& error, const std::string& message) {
    ASSERT_TRUE(error) << "expected the refusal \"" << message << "\"";
    EXPECT_EQ(error->kind, LedgerError::Kind::Refused);
    EXPECT_EQ(error->message, message);
}

TEST_F(LedgerTest, AScriptedDayOfMovementsKeepsEveryChipAccountedFor) {
    const auto asha = AddAccount("asha", 10000'00);
    const auto bilal = AddAccount("bilal", 500'00);
    const Place ashaOwn = Place::Player(asha);
    const Place bilalOwn = Place::Player(bilal);
    const Place bank = Place::ClubBank(7);
    const Place ashaInClub = Place::ClubMember(7, asha);
    const Place ashaStake = Place::TableStake(31, asha);
    const Place bilalStake = Place::TableStake(31, bilal);
    const Place clubFee = Place::ClubFee(7);
    const Place house = Place::HouseFee();

    EXPECT_FALSE(ledger->Mint(bank, 2000'00, "club founded"));
    EXPECT_FALSE(ledger->Transfer(ashaOwn, ashaInClub, 3000'50, "chips into the club"));
    // The last argument names table 31 and leaves the hand empty, since a buy-in belongs to no
    // hand.
    EXPECT_FALSE(ledger->Transfer(ashaInClub, ashaStake, 1000'00, "buy-in", {31, {}}));
    EXPECT_FALSE(ledger->Transfer(bilalOwn, bilalStake, 400'00, "buy-in", {31, {}}));
    // Bilal has 500.00 less the 400.00 buy-in, so 100.01 is a single hundredth too much. The
    // refusals that follow must leave no trace either, as the balances and the row count below
    // show.
    ExpectRefused(ledger->Transfer(bilalOwn, bilalStake, 100'01, "top-up"), "Not enough chips");
    ExpectRefused(ledger->Transfer(bank, house, 0, "fee"), "Amount must be more than zero");
    ExpectRefused(ledger->Mint(bank, kCeiling + 1, "gift"),
                  "Amount is above the limit of 1000000.00 chips");
    ExpectRefused(ledger->Transfer(Place::Player(999), bank, 1, "gift"), "No such player");
    ExpectRefused(ledger->Transfer(bank, bank, 1, "loop"),
                  "Chips must move between two different places");
    ExpectRefused(ledger->Burn(house, 1, "expired"), "Not enough chips");
    // A hand: bilal loses 300.00 to asha, the club and the house take a fee of the pot.
    const HandRef hand{31, 4001};
    // Asha's stake goes from 1000.00 to 1300.00 with the pot, then to 1285.00 and 1282.00 after
    // the two fees. The cash-out below takes exactly that and empties the stake.
    const std::vector<Movement> settlement = {
        {bilalStake, ashaStake, 300'00, "pot", hand},
        {ashaStake, clubFee, 15'00, "club fee", hand},
        {ashaStake, house, 3'00, "house fee", hand},
    };
    EXPECT_FALSE(ledger->Apply(settlement));
    EXPECT_FALSE(ledger->Transfer(ashaStake, ashaInClub, 1282'00, "cash-out", {31, {}}));
    EXPECT_FALSE(ledger->Burn(bank, 250'00, "club closed a promotion"));

    struct Expected {
        Place place;
        Chips balance;
    };
    // Asha's club chips, for example, are 3000.50 in, 1000.00 out to the table and 1282.00 back,
    // which makes 3282.50. The bank has 2000.00 less the 250.00 burned.
    const Expected expected[] = {
        {ashaOwn, 6999'50}, {bilalOwn, 100'00},   {bank, 1750'00},  {ashaInClub, 3282'50},
        {ashaStake, 0},     {bilalStake, 100'00}, {clubFee, 15'00}, {house, 3'00},
    };
    Chips total = 0;
    for (const auto& e : expected) {
        SCOPED_TRACE(Describe(e.place));
        EXPECT_EQ(BalanceOf(e.place), e.balance);
        total += e.balance;
    }
    auto audit = ledger->Audit();
    ASSERT_TRUE(audit) << audit.error();
    EXPECT_TRUE(audit->ok()) << audit->Summary();
    // The first part is the two sign-up balances, 10000.00 and 500.00, which count as mints too.
    // Less the 250.00 burned, 12250.00 must be held, the sum of the places above.
    EXPECT_EQ(audit->minted, 10500'00 + 2000'00);
    EXPECT_EQ(audit->burned, 250'00);
    EXPECT_EQ(audit->held, total);
    // Two sign-up mints and nine accepted movements, each with its row; the hand's rows name it.
    EXPECT_EQ(Raw("SELECT count(*) FROM chip_ledger"), "11");
    EXPECT_EQ(Raw("SELECT group_concat(reason, ',') FROM chip_ledger WHERE table_id = 31 AND "
                  "hand_id = 4001"),
              "pot,club fee,house fee");
    // An emptied place keeps no row.
    EXPECT_EQ(Raw("SELECT count(*) FROM chip_places WHERE kind = 'stake' AND member = " +
                  std::to_string(asha)),
              "0");
}

TEST_F(LedgerTest, AnOverdraftIsRefusedWithNothingWritten) {
    const auto meena = AddAccount("meena", 50'00);
    ASSERT_FALSE(ledger->Mint(Place::ClubBank(3), 20'00, "club founded"));
    const std::string before = Snapshot();
    struct Case {
        Place from;
        Chips amount;
    };
    // The first two ask for one hundredth more than the place holds. The third draws on a place
    // that has had no chips at all, which must read as a balance of zero and not as another kind
    // of error.
    const Case cases[] = {
        {Place::Player(meena), 50'01},
        {Place::ClubBank(3), 20'01},
        {Place::ClubMember(3, meena), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.from));
        ExpectRefused(ledger->Transfer(c.from, Place::HouseFee(), c.amount, "fee"),
                      "Not enough chips");
        ExpectRefused(ledger->Burn(c.from, c.amount, "expired"), "Not enough chips");
        EXPECT_EQ(Snapshot(), before);
        // A refusal must also close its transaction, or later writes on this connection would
        // become part of it.
        EXPECT_FALSE(db->inTransaction());
    }
}

TEST_F(LedgerTest, TwoServersOnOneFileCannotSpendTheSameChipsTwice) {
    // The bank holds 60 hundredths and the two threads together try to take 100, one at a time. So
    // 60 tries must succeed and 40 be refused, however the threads interleave.
    ASSERT_FALSE(ledger->Mint(Place::ClubBank(1), 60, "club founded"));
    constexpr int kTries = 50;
    std::atomic<int> moved = 0;
    std::atomic<int> refused = 0;
    // Each thread has its own connection and its own Ledger, as two servers would. They share just
    // the file, so nothing in memory can keep them from spending the same chips.
    const auto spend = [&](std::int64_t table) {
        auto own = server::storage::Database::Open(file);
        ASSERT_TRUE(own) << own.error();
        server::economy::Ledger mine(own.value());
        for (int i = 0; i < kTries; ++i) {
            const auto error =
                mine.Transfer(Place::ClubBank(1), Place::TableStake(table, 1), 1, "buy-in");
            if (!error) {
                ++moved;
            } else if (error->message == "Not enough chips") {
                ++refused;
            } else {
                // Another error, such as a locked database, is a failure and must not be counted
                // as a refusal.
                ADD_FAILURE() << error->message;
            }
        }
    };
    std::thread first(spend, 1);
    std::thread second(spend, 2);
    first.join();
    second.join();
    EXPECT_EQ(moved, 60);
    EXPECT_EQ(refused, 2 * kTries - 60);
    EXPECT_EQ(BalanceOf(Place::ClubBank(1)), 0);
    // The threads pay into different tables, and the two stakes together must hold what left the
    // bank. More than 60 here would mean chips were made, less that some were lost.
    EXPECT_EQ(BalanceOf(Place::TableStake(1, 1)) + BalanceOf(Place::TableStake(2, 1)), 60);
    ExpectAuditOk();
}

TEST_F(LedgerTest, ABatchWithOneBadMovementWritesNothing) {
    const auto dev = AddAccount("dev", 100'00);
    const auto isha = AddAccount("isha", 100'00);
    const Place devStake = Place::TableStake(9, dev);
    const Place ishaStake = Place::TableStake(9, isha);
    ASSERT_FALSE(ledger->Transfer(Place::Player(dev), devStake, 60'00, "buy-in"));
    ASSERT_FALSE(ledger->Transfer(Place::Player(isha), ishaStake, 60'00, "buy-in"));
    const std::string before = Snapshot();
    // Valid by itself: it moves the whole 60.00 of dev's stake to isha. Any trace of it after a
    // refusal would show that the batch was applied in part.
    const Movement good = {devStake, ishaStake, 60'00, "pot", {9, 1}};
    struct Case {
        const char* what;
        Movement bad;
        const char* refusal;
    };
    const Case cases[] = {
        // The good movement before it emptied dev's stake.
        {"overdraft after the first",
         {devStake, Place::HouseFee(), 1, "fee", {9, 1}},
         "Not enough chips"},
        {"unknown player",
         {ishaStake, Place::Player(404), 1, "cash-out", {9, 1}},
         "No such player"},
        {"zero", {ishaStake, Place::HouseFee(), 0, "fee", {9, 1}}, "Amount must be more than zero"},
        {"negative", {ishaStake, devStake, -5, "pot", {9, 1}}, "Amount must be more than zero"},
        {"no reason",
         {ishaStake, Place::HouseFee(), 1, "", {9, 1}},
         "A movement of chips needs a reason"},
        {"nowhere",
         {std::nullopt, std::nullopt, 1, "void", {}},
         "Chips must come from a place or go to one"},
        {"a bank with a member",
         {Place{server::economy::PlaceKind::ClubBank, 9, 2}, devStake, 1, "gift", {}},
         "No such place: club 9"},
    };
    // The same good movement can lead each batch because the one before it was undone; had it
    // stayed, dev's stake would be empty and the refusal a different one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Movement> batch = {good, c.bad};
        ExpectRefused(ledger->Apply(batch), c.refusal);
        EXPECT_EQ(Snapshot(), before);
    }
    ExpectAuditOk();
}

TEST_F(LedgerTest, TheAuditFindsABalanceChangedBehindTheLedgersBack) {
    const auto ravi = AddAccount("ravi", 80'00);
    ASSERT_FALSE(ledger->Transfer(Place::Player(ravi), Place::ClubMember(5, ravi), 30'00, "join"));
    ExpectAuditOk();
    struct Case {
        const char* edit;
        const char* undo;
        bool totalsAgree;
        std::vector<std::string> places;
    };
    // The file has one account, left with 5000 hundredths, and one place row with 3000, so the
    // updates need no WHERE. In the third case 5700 and 2300 still add up to 8000, so just the
    // check place by place can find it. Deleting the join row likewise leaves the totals right, as
    // a transfer is neither minted nor burned.
    const Case cases[] = {
        {"UPDATE accounts SET amount = amount + 1",
         "UPDATE accounts SET amount = amount - 1",
         false,
         {"player 1"}},
        {"UPDATE chip_places SET balance = 0",
         "UPDATE chip_places SET balance = 3000",
         false,
         {"member 5/1"}},
        // Chips moved without a row: the sum is right, both places are not.
        {"UPDATE accounts SET amount = amount + 700; UPDATE chip_places SET balance = 2300",
         "UPDATE accounts SET amount = amount - 700; UPDATE chip_places SET balance = 3000",
         true,
         {"member 5/1", "player 1"}},
        {"INSERT INTO chip_places VALUES ('fee', 0, 0, 1)",
         "DELETE FROM chip_places WHERE "
         "kind = 'fee'",
         false,
         {"fee 0"}},
        {"DELETE FROM chip_ledger WHERE reason = 'join'",
         "INSERT INTO chip_ledger (from_kind, from_owner, from_member, to_kind, to_owner, "
         "to_member, amount, reason, time) VALUES ('player', 1, 0, 'member', 5, 1, 3000, "
         "'join', '')",
         true,
         {"member 5/1", "player 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        Raw(c.edit);
        auto audit = ledger->Audit();
        ASSERT_TRUE(audit) << audit.error();
        EXPECT_FALSE(audit->ok());
        // Agreement of the totals is checked apart from ok(), which must be false even where the
        // sums match.
        EXPECT_EQ(audit->held == audit->minted - audit->burned, c.totalsAgree) << audit->Summary();
        std::vector<std::string> found;
        for (const auto& wrong : audit->discrepancies) {
            found.push_back(Describe(wrong.place));
        }
        // The order counts too: the member place is expected before the player.
        EXPECT_EQ(found, c.places) << audit->Summary();
        // The undo must restore the exact amounts, since the next case starts from this same file.
        Raw(c.undo);
        ExpectAuditOk();
    }
}

TEST_F(LedgerTest, TheAuditSaysWhatIsWrong) {
    const auto tara = AddAccount("tara", 12'34);
    // Takes 34 hundredths from the balance and leaves the sign-up mint of 12.34 as it was. The
    // unexplained part is held less minted plus burned: 12.00 - 12.34 + 0.00 = -0.34.
    Raw("UPDATE accounts SET amount = 1200 WHERE id = " + std::to_string(tara));
    auto audit = ledger->Audit();
    ASSERT_TRUE(audit) << audit.error();
    EXPECT_EQ(audit->Summary(), "discrepancy: 12.00 chips held, 12.34 minted, 0.00 burned, "
                                "-0.34 unexplained; player 1 holds 12.00, its ledger says 12.34");
}

} // namespace
