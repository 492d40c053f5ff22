/*
 * Checks the account store on real SQLite files, and beside it the rules and helpers that accounts
 * rely on: the balance sent to clients, field checks, password hashing and version comparison. The
 * store tests write a file, either through the store or as raw SQL of the first schema, then open
 * it with OpenStore, which migrates it, and read the accounts back. The other tests need no
 * database and mostly run a table of inputs against expected results.
 */
#include "server/accounts/FieldRules.h"
#include "server/accounts/PasswordHasher.h"
#include "server/accounts/SqliteAccountStore.h"
#include "server/accounts/UnicodeText.h"
#include "storage/StorageFixture.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using server::Chips;

// Adds an account store on top of the storage fixture's database file. Calling OpenStore again in
// one test stands for a server restart, since the file stays and the store is built anew.
class AccountStoreTest : public testing_support::StorageFixture {
protected:
    // The accounts of the database at `file`, opened (and migrated) afresh.
    std::unique_ptr<server::SqliteAccountStore> OpenStore() {
        // The previous database handle, if there is one, is released only when the new one is
        // assigned, so a reopen briefly holds both.
        db = Open(server::storage::Schema());
        if (!db) {
            return nullptr;
        }
        auto store = server::SqliteAccountStore::Open(db);
        // A failure here is recorded but does not stop the test, and the caller gets null; this is
        // why callers assert on the result before using it.
        EXPECT_TRUE(store) << store.error();
        return store ? std::move(store.value()) : nullptr;
    }

    // Kept beside the store so that tests can ask for the schema version and journal mode.
    std::shared_ptr<server::storage::Database> db;
};

// The inner block ends the first store's life before the second is opened, so what is found
// afterwards was read from the file.
TEST_F(AccountStoreTest, AccountsSurviveAReopenInAVersionedWalFile) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        // The version counts the applied schema steps, so a fresh file must end at the length of
        // the list, however many steps are added later.
        EXPECT_EQ(db->schemaVersion(), std::ssize(server::storage::Schema()));
        EXPECT_EQ(db->journalMode(), "wal");
        server::Account account;
        account.username = "Kiran";
        account.passwordHash = "hash";
        account.amount = 700;
        auto created = store->Create(account);
        ASSERT_TRUE(created);
        // Only the case differs from the stored "Kiran", which must be enough for a clash on the
        // name.
        account.username = "kIRAN";
        auto clash = store->Create(account);
        ASSERT_FALSE(clash);
        EXPECT_EQ(clash.error().kind, server::AccountStore::CreateError::Kind::NameTaken);
        // The quote belongs to the name being looked up. If it were pasted into the SQL text, the
        // condition would match every row and an account would come back.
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
    // The first value, 2147483648, is one more than a signed 32-bit number holds; the second also
    // has low bits set, so rounding would show; the third is the largest Chips value. Shifting
    // Chips{1} and not a plain 1 keeps the shift out of int.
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

// Balances are stored in hundredths of a chip. The record drops the fraction and then clamps to
// the 32-bit range, so a balance too large for the client shows as the limit and does not wrap
// round to a wrong or negative amount.
TEST(UserDetailJson, SendsTheBalanceInWholeChipsWithinTheThirtyTwoBitsTheClientReads) {
    using Wire = std::numeric_limits<std::int32_t>;
    struct Case {
        Chips stored;
        std::int64_t sent;
    };
    // 250099 becomes 2500 and -250099 becomes -2500, so the fraction is cut towards zero and not
    // rounded down. 2147483647 whole chips still fit exactly; one chip more is sent as the same
    // 2147483647.
    const Case cases[] = {
        {250000, 2500},
        {250099, 2500},
        {-250099, -2500},
        {Chips{Wire::max()} * 100, Wire::max()},
        {(Chips{Wire::max()} + 1) * 100, Wire::max()},
        {std::numeric_limits<Chips>::max(), Wire::max()},
        {(Chips{Wire::min()} - 1) * 100, Wire::min()},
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
constexpr const char* kFirstSchema = R"sql(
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
)sql";

// Leaves out the id, so SQLite numbers the rows 1, 2 and so on in the order of the VALUES that
// each test appends.
constexpr const char* kFirstColumns = R"sql(
INSERT INTO accounts (username, username_key, nickname, password_hash, email, phone_number,
    image, device_type, device_id, sign_up_type, social_id, referral_code, referred_by, amount,
    current_day, active_status, sign_up_time, last_login_time, bonus_collect_time)
)sql";

// Each column of Meera's row has its own value, so a migration that mixed up two columns would
// show. Her 2147483647 whole chips become 214748364700 hundredths, which no longer fits in 32
// bits.
TEST_F(AccountStoreTest, AFileOfTheFirstSchemaOpensWithEveryAccount) {
    // The file must be written before OpenStore runs, so that the migration starts from version 1
    // and not from an empty file.
    Raw(std::string(kFirstSchema) + kFirstColumns + R"sql(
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
    // Her whole chips, counted in hundredths since the ledger came.
    EXPECT_EQ(meera->amount, 214748364700);
    EXPECT_EQ(meera->currentDay, 4);
    EXPECT_TRUE(meera->activeStatus);
    EXPECT_EQ(meera->signUpDateTime, "2024-01-02 03:04:05");
    EXPECT_EQ(meera->lastLoginTime, "2024-02-03 04:05:06");
    EXPECT_EQ(meera->bonusCollectTime, "2024-03-04 05:06:07");

    // Ravi has no password hash and is found by sign-up type and social id together. His status is
    // 0 in the file, the opposite of Meera's, so a migration that reset it to the default of 1
    // would be caught.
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
    // The two old rows hold ids 1 and 2, so the next id shows that numbering goes on from them.
    EXPECT_EQ(created->id, 3);
    EXPECT_EQ(store->FindByName("tara")->amount, Chips{1} << 33);
    // The name clashes with the migrated "Meera", so the old row's name key still guards against
    // duplicates.
    newcomer.username = "meera";
    EXPECT_FALSE(store->Create(newcomer));
    // A false result means that the login was recorded, as the time read back on the next line
    // shows.
    EXPECT_FALSE(store->RecordLogin(meera->id, "2024-06-07 08:09:10", "iOS"));
    EXPECT_EQ(store->FindByName("Meera")->lastLoginTime, "2024-06-07 08:09:10");
}

// Older files may hold several accounts with one e-mail address or phone number: each account
// stays, the oldest keeps the address or number, and no new account can take it.
TEST_F(AccountStoreTest, SharedContactsOfAnOldFileKeepEveryAccountAndTheOldestHoldsThem) {
    // Meera and Mira share an e-mail that differs only in case and a phone that differs only in
    // spaces. Ravi and Sita have neither, so two empty contacts must not count as shared.
    Raw(std::string(kFirstSchema) + kFirstColumns + R"sql(
VALUES ('Meera', 'meera', 'Meera', 'h1', 'm@example.test', '+91 98765 43210', '', '', '',
        'normal', NULL, 'AAAAAAAA', '', 1, 0, 1, '2024-01-01 00:00:00', '', ''),
       ('Mira', 'mira', 'Mira', 'h2', 'M@Example.TEST', '+919876543210', '', '', '',
        'normal', NULL, 'BBBBBBBB', '', 2, 0, 1, '2024-01-02 00:00:00', '', ''),
       ('Ravi', 'ravi', 'Ravi', '', '', '', '', '', '', 'facebook', '1000042', 'CCCCCCCC', '',
        3, 0, 1, '2024-01-03 00:00:00', '', ''),
       ('Sita', 'sita', 'Sita', '', '', '', '', '', '', 'facebook', '1000043', 'DDDDDDDD', '',
        4, 0, 1, '2024-01-04 00:00:00', '', '');
)sql");
    ASSERT_FALSE(HasFailure());
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (const char* name : {"Meera", "Mira", "Ravi", "Sita"}) {
        EXPECT_TRUE(store->FindByName(name)) << name;
    }
    // The key column is what reserves an address. Mira keeps her row but gets no key, and neither
    // do the accounts without an e-mail, so exactly one name comes back.
    EXPECT_EQ(Raw("SELECT group_concat(username) FROM accounts WHERE email_key IS NOT NULL"),
              "Meera");
    EXPECT_EQ(Raw("SELECT group_concat(username) FROM accounts WHERE phone_key IS NOT NULL"),
              "Meera");

    using Kind = server::AccountStore::CreateError::Kind;
    struct Case {
        const char* what;
        std::string email, phone;
        // Empty when the account should be accepted.
        std::optional<Kind> clash;
    };
    const Case cases[] = {
        {"the shared e-mail", "m@EXAMPLE.test", "", Kind::EmailTaken},
        {"the shared phone", "", "+91-98765-43210", Kind::PhoneTaken},
        {"neither, and no contact at all", "", "", std::nullopt},
        {"new ones", "tara@example.test", "+44 20 7946 0000", std::nullopt},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server::Account account;
        // The names Tara0 to Tara3 are all new, so a clash can come only from the contact details.
        account.username = "Tara" + std::to_string(n++);
        account.email = c.email;
        account.phoneNumber = c.phone;
        // FindClash and Create are given the same account and must agree, the first without
        // storing anything.
        EXPECT_EQ(store->FindClash(account), c.clash);
        const auto created = store->Create(account);
        EXPECT_EQ(created.has_value(), !c.clash);
        // The error may be read only if Create failed; if it succeeded against expectation, the
        // check above has already recorded that.
        if (c.clash && !created) {
            EXPECT_EQ(created.error().kind, *c.clash);
        }
    }
}

// Each rule returns a message for a bad value and nothing for a good one. The rules run while the
// table is being built; the loop only compares results.
TEST(FieldRules, CountCharactersAndRefuseWhatShowsNothing) {
    using server::FieldRules;
    struct Case {
        const char* what;
        std::optional<std::string> problem;
        std::optional<std::string> expected;
    };
    // Takes two bytes in UTF-8, so 128 of them make 256 bytes. Accepting those and refusing 129
    // shows that the limit counts characters and not bytes.
    const std::string e = "\u00E9";
    auto repeat = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) {
            out += text;
        }
        return out;
    };
    const Case cases[] = {
        {"128 two-byte characters", FieldRules::Password(repeat(e, 128)), std::nullopt},
        {"129 characters", FieldRules::Password(repeat(e, 129)),
         "Password must have at most 128 characters"},
        {"a name with a soft hyphen", FieldRules::UserName("Asha\u00AD"),
         "User name may not hold invisible characters"},
        {"a name with a Hangul filler", FieldRules::UserName("Asha\u3164"),
         "User name may not hold invisible characters"},
        {"a nickname of 40 accented letters", FieldRules::Nickname(repeat(e, 40)), std::nullopt},
        {"a nickname with a right-to-left override", FieldRules::Nickname("ab\u202Ecd"),
         "Nickname may not hold invisible characters"},
        {"an e-mail with a zero-width space", FieldRules::Email("a\u200B@example.test"),
         "Invalid e-mail address"},
        {"a device type with a C1 control", FieldRules::DeviceField("device type", "And\u0085"),
         "Invalid device type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.problem, c.expected);
    }
    // Full-width letters and digits fold to plain ASCII, which is how two spellings of a name can
    // be compared as one.
    EXPECT_EQ(server::Nfkc("\uFF21\uFF53\uFF48\uFF41\uFF11"), "Asha1");
    // A lone lead byte is not valid UTF-8, and the answer is nothing rather than a repaired text.
    EXPECT_EQ(server::Nfkc("\xC3"), std::nullopt);
}

TEST(PasswordHasher, HashesAreArgon2idAndVerifyOnlyTheirPassword) {
    server::PasswordHasher hasher(server::PasswordHasher::Strength::Minimum);
    auto hash = hasher.Hash("open sesame");
    ASSERT_TRUE(hash);
    EXPECT_TRUE(hash->starts_with("$argon2id$"));
    EXPECT_EQ(hash->find("open sesame"), std::string::npos);
    EXPECT_TRUE(hasher.Verify(*hash, "open sesame"));
    // One trailing space makes it another password; nothing is trimmed before the comparison.
    EXPECT_FALSE(hasher.Verify(*hash, "open sesame "));
    // Accounts that sign in socially can be stored with an empty hash, as Ravi is above, so an
    // empty password must not match it.
    EXPECT_FALSE(hasher.Verify("", ""));
    // Each hash gets its own random salt, so equal passwords give different texts. A password can
    // be checked only through Verify, not by comparing hashes.
    EXPECT_NE(*hasher.Hash("open sesame"), *hash);
}

// Parts compare as numbers: 1.2.9 is below 1.2.10 because 9 is less than 10, though as text it
// would sort after it. Missing parts count as zero, so 1.2 equals 1.2.0 but is below 1.2.1.
TEST(IsVersionBelow, ComparesDottedNumbers) {
    struct Case {
        const char* version;
        const char* minimum;
        // Empty when either version cannot be read. Callers must tell this apart from false:
        // testing the optional itself only says whether there is an answer, not what it is.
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
