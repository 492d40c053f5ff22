#pragma once

// The ledger on a real SQLite file of the server's schema, with accounts made as sign-up makes
// them (their balance minted by the database as they are inserted), and a look at the file from
// a plain connection behind the ledger's back.

#include "server/economy/Ledger.h"
#include "storage/StorageFixture.h"

#include <string>

namespace testing_support {

class LedgerFixture : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        db = Open(server::storage::Schema());
        ASSERT_TRUE(db);
        ledger.emplace(db, kCeiling);
    }

    // A new account holding `amount` hundredths; its id.
    std::int64_t AddAccount(const std::string& name, server::Chips amount) {
        auto insert = db->Prepare(
            "INSERT INTO accounts (username, username_key, nickname, password_hash, email, "
            "phone_number, image, device_type, device_id, sign_up_type, referral_code, "
            "referred_by, amount, sign_up_time) VALUES (?1, ?1, ?1, '', '', '', '', 'iOS', 'd', "
            "'normal', ?1, '', ?2, '2026-01-01 00:00:00')");
        EXPECT_TRUE(insert);
        if (!insert) {
            return 0;
        }
        insert->Bind(1, name).Bind(2, amount);
        const auto error = insert->Run();
        EXPECT_FALSE(error) << *error;
        return db->lastInsertId();
    }

    server::Chips BalanceOf(const server::economy::Place& place) {
        auto balance = ledger->Balance(place);
        EXPECT_TRUE(balance) << balance.error().message;
        return balance ? *balance : -1;
    }

    // Every row of the ledger and every balance, as one text: equal texts, nothing written.
    std::string Snapshot() {
        return Raw("SELECT (SELECT group_concat(id || ':' || amount || ':' || reason, ',') "
                   "FROM chip_ledger) || '|' || (SELECT group_concat(id || '=' || amount, ',') "
                   "FROM accounts) || '|' || coalesce((SELECT group_concat(kind || owner || '/' "
                   "|| member || '=' || balance, ',') FROM chip_places), '')");
    }

    void ExpectAuditOk() {
        auto audit = ledger->Audit();
        ASSERT_TRUE(audit) << audit.error();
        EXPECT_TRUE(audit->ok()) << audit->Summary();
    }

    static constexpr server::Chips kCeiling = 1'000'000'00;

    std::shared_ptr<server::storage::Database> db;
    std::optional<server::economy::Ledger> ledger;
};

} // namespace testing_support
