#include "server/accounts/AccountStore.h"

#include "server/accounts/FieldRules.h"
#include "server/accounts/PasswordHasher.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

namespace {

class AccountStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/marigolds-store-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
        file = dir / "accounts.sqlite3";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::filesystem::path dir;
    std::filesystem::path file;
};

TEST_F(AccountStoreTest, AccountsSurviveAReopenInAVersionedWalFile) {
    {
        auto store = server::AccountStore::Open(file);
        ASSERT_TRUE(store) << store.error();
        EXPECT_EQ((*store)->schemaVersion(), server::AccountStore::kSchemaVersion);
        EXPECT_EQ((*store)->journalMode(), "wal");
        server::Account account;
        account.username = "Kiran";
        account.passwordHash = "hash";
        account.amount = 700;
        auto created = (*store)->Create(account);
        ASSERT_TRUE(created);
        account.username = "kIRAN";
        auto clash = (*store)->Create(account);
        ASSERT_FALSE(clash);
        EXPECT_EQ(clash.error().kind, server::AccountStore::CreateError::Kind::NameTaken);
        EXPECT_FALSE((*store)->FindByName("kiran' OR '1'='1"));
    }
    auto reopened = server::AccountStore::Open(file);
    ASSERT_TRUE(reopened) << reopened.error();
    auto found = (*reopened)->FindByName("KIRAN");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->username, "Kiran");
    EXPECT_EQ(found->amount, 700);
    EXPECT_TRUE((*reopened)->ReferralCodeExists(found->referralCode));
}

TEST_F(AccountStoreTest, AFileOfANewerSchemaIsRefusedUntouched) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    auto store = server::AccountStore::Open(file);
    ASSERT_FALSE(store);
    EXPECT_NE(store.error().find("schema version 99 is newer"), std::string::npos) << store.error();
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
