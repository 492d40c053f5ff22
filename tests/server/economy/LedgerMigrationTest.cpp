/*
 * Checks the step that brings the chip ledger to a file which already holds accounts. A file is
 * first written with the schema cut off before that step, then opened with the full schema. One
 * test follows the balances into the ledger, the other has the step fail and looks for an
 * unchanged file.
 */
#include "economy/LedgerFixture.h"

#include <algorithm>

namespace {

using server::economy::Place;

// The schema before the ledger, as files in use have it.
std::span<const server::storage::Migration> BeforeTheLedger() {
    // Steps are kept in order, so cutting at the named one gives a true earlier schema. If no step
    // had that name, the whole schema would be returned.
    const auto steps = server::storage::Schema();
    const auto ledger = std::find_if(steps.begin(), steps.end(),
                                     [](const auto& step) { return step.name == "chip ledger"; });
    return steps.first(static_cast<std::size_t>(ledger - steps.begin()));
}

class LedgerMigrationTest : public testing_support::StorageFixture {
protected:
    // The amounts are a comma-separated list, spliced into a JSON array that json_each turns into
    // one account per element. The value also forms the user name and referral code, so the
    // amounts should differ.
    void WriteOldFile(const std::string& amounts) {
        auto old = Open(BeforeTheLedger());
        ASSERT_TRUE(old);
        ASSERT_FALSE(old->Execute(
            "INSERT INTO accounts (username, username_key, nickname, password_hash, email, "
            "phone_number, image, device_type, device_id, sign_up_type, referral_code, "
            "referred_by, amount, sign_up_time) SELECT 'p' || value, 'p' || value, 'p', '', '', "
            "'', '', 'iOS', 'd', 'normal', 'R' || value, '', value, '2024-01-01 00:00:00' "
            "FROM json_each('[" +
            amounts + "]')"));
    }
};

TEST_F(LedgerMigrationTest, AnOldFilesBalancesBecomeOpeningMintsInHundredths) {
    WriteOldFile("700, 0, 2147483647");
    auto db = Open(server::storage::Schema());
    ASSERT_TRUE(db);
    server::economy::Ledger ledger(db);
    struct Case {
        std::int64_t account;
        server::Chips balance;
    };
    const Case cases[] = {{1, 700'00}, {2, 0}, {3, 2147483647'00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        EXPECT_EQ(*ledger.Balance(Place::Player(c.account)), c.balance);
    }
    // Account 2 held nothing and so has no opening row. A row without a from_kind is a mint.
    EXPECT_EQ(Raw("SELECT group_concat(to_owner || ':' || amount || ':' || reason, ',') "
                  "FROM chip_ledger WHERE from_kind IS NULL"),
              "1:70000:opening balance,3:214748364700:opening balance");
    auto audit = ledger.Audit();
    ASSERT_TRUE(audit) << audit.error();
    EXPECT_TRUE(audit->ok()) << audit->Summary();
    EXPECT_EQ(audit->minted, 700'00 + 2147483647'00);
    // The migrated file goes on: its chips move.
    EXPECT_FALSE(ledger.Transfer(Place::Player(1), Place::Player(2), 1'00, "gift"));
    EXPECT_TRUE(ledger.Audit()->ok());
}

TEST_F(LedgerMigrationTest, AFileWithABalanceTooLargeForHundredthsStaysAsItWas) {
    // 92233720368547759 times 100 is 9223372036854775900, just above the 64-bit maximum of
    // 9223372036854775807; one chip less would still fit.
    WriteOldFile("5, 92233720368547759");
    auto db = server::storage::Database::Open(file);
    ASSERT_FALSE(db);
    EXPECT_NE(db.error().find("a balance too large to count in hundredths"), std::string::npos)
        << db.error();
    // The version still counts just the old steps, and the 5 was not left as 500, so the failed
    // step was undone as a whole.
    EXPECT_EQ(Raw("PRAGMA user_version"), std::to_string(BeforeTheLedger().size()));
    EXPECT_EQ(Raw("SELECT group_concat(amount, ',') FROM accounts"), "5,92233720368547759");
}

} // namespace
