#include "server/accounts/FieldRules.h"
#include "server/accounts/PasswordHasher.h"
#include "server/accounts/SqliteAccountStore.h"
#include "storage/StorageFixture.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using server::Chips;

class AccountStoreTest : public testing_support::StorageFixture {
protected:
    // The accounts of the database at `file`, opened (and migrated) afresh.
    std::unique_ptr<server::SqliteAccountStore> OpenStore() {
        db = Open(server::storage::Schema());
        if (!db) {
            return nullptr;
        }
        auto store = server::SqliteAccountStore::Open(db);
        EXPECT_TRUE(store) << store.error();
        return store ? std::move(store.value()) : nullptr;
    }

    std::shared_ptr<server::storage::Database> db;
};

TEST_F(AccountStoreTest, AccountsSurviveAReopenInAVersionedWalFile) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(db->schemaVersion(), std::ssize(server::storage::Schema()));
        EXPECT_EQ(db->journalMode(), "wal");
        server::Account account;
        account.username = "Kiran";
        account.passwordHash = "hash";
        account.amount = 700;
        auto created = store->Create(account);
        ASSERT_TRUE(created);
        account.username = "kIRAN";
        auto clash = store->Create(account);
        ASSERT_FALSE(clash);
        EXPECT_EQ(clash.error().kind, server::AccountStore::CreateError::Kind::NameTaken);
        EXPECT_FALSE(store->FindByName("kiran' OR '1'='1"));
    }
    auto reopened = OpenStore();
    ASSERT_TRUE(reopened);
    auto found = reopened->FindByName("KIRAN");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->username, "Kiran");
    EXPECT_EQ(found->amount, 700);
    EXPECT_TRUE(reopened->ReferralCodeExists(found->referralCode));
}

TEST_F(AccountStoreTest, BalancesBeyondThirtyTwoBitsSurviveAReopen) {
    const Chips balances[] = {Chips{1} << 31, (Chips{1} << 40) + 7,
                              std::numeric_limits<Chips>::max()};
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (std::size_t i = 0; i < std::size(balances); ++i) {
            server::Account account;
            account.username = "rich" + std::to_string(i);
            account.amount = balances[i];
            ASSERT_TRUE(store->Create(account));
        }
    }
    auto reopened = OpenStore();
    ASSERT_TRUE(reopened);
    for (std::size_t i = 0; i < std::size(balances); ++i) {
        auto found = reopened->FindByName("rich" + std::to_string(i));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->amount, balances[i]);
    }
}

TEST(UserDetailJson, SendsTheBalanceWithinTheThirtyTwoBitsTheClientReads) {
    using Wire = std::numeric_limits<std::int32_t>;
    struct Case {
        Chips stored;
        std::int64_t sent;
    };
    const Case cases[] = {
        {2500, 2500},
        {Wire::max(), Wire::max()},
        {Chips{Wire::max()} + 1, Wire::max()},
        {std::numeric_limits<Chips>::max(), Wire::max()},
        {Chips{Wire::min()} - 1, Wire::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        server::Account account;
        account.amount = c.stored;
        const auto record = nlohmann::json::parse(account.UserDetailJson(0));
        EXPECT_EQ(record["amount"].get<std::int64_t>(), c.sent);
    }
}

// A file as the server wrote it before the storage layer: schema version 1, WAL, the accounts
// table of that version. Frozen here on purpose: the server must keep reading such files.
TEST_F(AccountStoreTest, AFileOfTheFirstSchemaOpensWithEveryAccount) {
    Raw(R"sql(
PRAGMA journal_mode=WAL;
BEGIN IMMEDIATE;
CREATE TABLE accounts (
    id                 INTEGER PRIMARY KEY,
    username           TEXT NOT NULL,
    username_key       TEXT NOT NULL UNIQUE,
    nickname           TEXT NOT NULL,
    password_hash      TEXT NOT NULL,
    email              TEXT NOT NULL,
    phone_number       TEXT NOT NULL,
    image              TEXT NOT NULL,
    device_type        TEXT NOT NULL,
    device_id          TEXT NOT NULL,
    sign_up_type       TEXT NOT NULL,
    social_id          TEXT,
    referral_code      TEXT NOT NULL UNIQUE,
    referred_by        TEXT NOT NULL,
    amount             INTEGER NOT NULL,
    current_day        INTEGER NOT NULL DEFAULT 0,
    active_status      INTEGER NOT NULL DEFAULT 1,
    sign_up_time       TEXT NOT NULL,
    last_login_time    TEXT NOT NULL DEFAULT '',
    bonus_collect_time TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX accounts_social ON accounts (sign_up_type, social_id)
    WHERE social_id IS NOT NULL;
PRAGMA user_version = 1; COMMIT;
INSERT INTO accounts (username, username_key, nickname, password_hash, email, phone_number,
    image, device_type, device_id, sign_up_type, social_id, referral_code, referred_by, amount,
    current_day, active_status, sign_up_time, last_login_time, bonus_collect_time)
VALUES ('Meera', 'meera', 'Mee', '$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA', 'm@example.test',
        '+919876543210', 'avatar-3', 'Android', 'device-9', 'normal', NULL, 'ABCDEFGH', '',
        2147483647, 4, 1, '2024-01-02 03:04:05', '2024-02-03 04:05:06', '2024-03-04 05:06:07'),
       ('Ravi', 'ravi', 'Ravi', '', '', '', '', 'iOS', 'device-7', 'facebook', '1000042',
        'JKLMNPQR', 'ABCDEFGH', 0, 0, 0, '2024-05-06 07:08:09', '', '');
)sql");
    ASSERT_FALSE(HasFailure());

    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(db->schemaVersion(), std::ssize(server::storage::Schema()));
    auto meera = store->FindByName("MEERA");
    ASSERT_TRUE(meera);
    EXPECT_EQ(meera->id, 1);
    EXPECT_EQ(meera->username, "Meera");
    EXPECT_EQ(meera->nickname, "Mee");
    EXPECT_EQ(meera->passwordHash, "$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA");
    EXPECT_EQ(meera->email, "m@example.test");
    EXPECT_EQ(meera->phoneNumber, "+919876543210");
    EXPECT_EQ(meera->image, "avatar-3");
    EXPECT_EQ(meera->deviceType, "Android");
    EXPECT_EQ(meera->deviceId, "device-9");
    EXPECT_EQ(meera->signUpType, server::SignUpType::Normal);
    EXPECT_EQ(meera->referralCode, "ABCDEFGH");
    EXPECT_EQ(meera->amount, 2147483647);
    EXPECT_EQ(meera->currentDay, 4);
    EXPECT_TRUE(meera->activeStatus);
    EXPECT_EQ(meera->signUpDateTime, "2024-01-02 03:04:05");
    EXPECT_EQ(meera->lastLoginTime, "2024-02-03 04:05:06");
    EXPECT_EQ(meera->bonusCollectTime, "2024-03-04 05:06:07");

    auto ravi = store->FindBySocialId(server::SignUpType::Facebook, "1000042");
    ASSERT_TRUE(ravi);
    EXPECT_EQ(ravi->username, "Ravi");
    EXPECT_EQ(ravi->referredBy, "ABCDEFGH");
    EXPECT_FALSE(ravi->activeStatus);

    // The old file takes new accounts, with balances past the old 32-bit limit.
    server::Account newcomer;
    newcomer.username = "Tara";
    newcomer.amount = Chips{1} << 33;
    auto created = store->Create(newcomer);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->id, 3);
    EXPECT_EQ(store->FindByName("tara")->amount, Chips{1} << 33);
    newcomer.username = "meera";
    EXPECT_FALSE(store->Create(newcomer));
    EXPECT_FALSE(store->RecordLogin(meera->id, "2024-06-07 08:09:10", "iOS"));
    EXPECT_EQ(store->FindByName("Meera")->lastLoginTime, "2024-06-07 08:09:10");
}

TEST(PasswordHasher, HashesAreArgon2idAndVerifyOnlyTheirPassword) {
    server::PasswordHasher hasher(server::PasswordHasher::Strength::Minimum);
    auto hash = hasher.Hash("open sesame");
    ASSERT_TRUE(hash);
    EXPECT_TRUE(hash->starts_with("$argon2id$"));
    EXPECT_EQ(hash->find("open sesame"), std::string::npos);
    EXPECT_TRUE(hasher.Verify(*hash, "open sesame"));
    EXPECT_FALSE(hasher.Verify(*hash, "open sesame "));
    EXPECT_FALSE(hasher.Verify("", ""));
    EXPECT_NE(*hasher.Hash("open sesame"), *hash);
}

TEST(IsVersionBelow, ComparesDottedNumbers) {
    struct Case {
        const char* version;
        const char* minimum;
        std::optional<bool> below;
    };
    const Case cases[] = {
        {"1.2.9", "1.2.10", true},  {"1.10", "1.9", false},      {"1.2", "1.2.0", false},
        {"1.2", "1.2.1", true},     {"2", "1.99.99", false},     {"", "1", std::nullopt},
        {"1.a", "1", std::nullopt}, {"1..2", "1", std::nullopt}, {"1.2", "x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " vs " + c.minimum);
        EXPECT_EQ(server::IsVersionBelow(c.version, c.minimum), c.below);
    }
}

} // namespace
