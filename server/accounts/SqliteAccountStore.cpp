/*
 * Reads and writes account rows. Create lets the table's unique indexes decide whether a name,
 * social id, email or phone number is free, and turns their errors into the matching kind;
 * FindClash asks the same questions beforehand but reserves nothing. The lookups go through
 * FindOne, which selects kColumns for ReadAccount to read by position. Names, emails and phone
 * numbers are matched on derived key columns, so writing and searching must derive the keys with
 * the same functions.
 */
#include "server/accounts/SqliteAccountStore.h"

#include "server/accounts/FieldRules.h"

#include <sodium.h>
#include <sqlite3.h>
#include <utility>

namespace server {
namespace {

// The order is a contract with ReadAccount: a column added or moved here shifts the positions
// there.
constexpr const char* kColumns =
    "id, username, nickname, password_hash, email, phone_number, image, device_type, device_id, "
    "sign_up_type, social_id, referral_code, referred_by, amount, current_day, active_status, "
    "sign_up_time, last_login_time, bonus_collect_time";

// The statement must stand on a row. Columns count from 0 here, while bound parameters count from
// 1.
Account ReadAccount(const storage::Statement& row) {
    Account account;
    account.id = row.Int(0);
    account.username = row.Text(1);
    account.nickname = row.Text(2);
    account.passwordHash = row.Text(3);
    account.email = row.Text(4);
    account.phoneNumber = row.Text(5);
    account.image = row.Text(6);
    account.deviceType = row.Text(7);
    account.deviceId = row.Text(8);
    // Any text but "facebook" reads as Normal, so a further sign-up type needs its own case here.
    account.signUpType = row.Text(9) == "facebook" ? SignUpType::Facebook : SignUpType::Normal;
    account.socialId = row.Text(10);
    account.referralCode = row.Text(11);
    account.referredBy = row.Text(12);
    account.amount = row.Int(13);
    account.currentDay = static_cast<std::int32_t>(row.Int(14));
    account.activeStatus = row.Int(15) != 0;
    account.signUpDateTime = row.Text(16);
    account.lastLoginTime = row.Text(17);
    account.bonusCollectTime = row.Text(18);
    return account;
}

// The columns of the unique indexes, as SQLite names them in a constraint error.
constexpr std::pair<const char*, AccountStore::CreateError::Kind> kUniqueColumns[] = {
    {"username_key", AccountStore::CreateError::Kind::NameTaken},
    {"social_id", AccountStore::CreateError::Kind::SocialIdTaken},
    {"email_key", AccountStore::CreateError::Kind::EmailTaken},
    {"phone_key", AccountStore::CreateError::Kind::PhoneTaken},
};

// Eight characters without look-alikes (no 0/O, 1/I), from the system's CSPRNG.
std::string NewReferralCode() {
    static constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string code(8, ' ');
    for (char& c : code) {
        // randombytes_uniform keeps the characters equally likely even if the alphabet's length
        // stops being a power of two, where a plain remainder would favour some.
        c = kAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kAlphabet.size()))];
    }
    return code;
}

} // namespace

realtime::Expected<std::unique_ptr<SqliteAccountStore>, std::string>
SqliteAccountStore::Open(std::shared_ptr<storage::Database> db) {
    // Referral codes come from libsodium's generator.
    if (sodium_init() < 0) {
        return realtime::MakeUnexpected(std::string("libsodium cannot start"));
    }
    // The constructor is private, out of reach of make_unique, so a store exists only after
    // libsodium has started.
    return std::unique_ptr<SqliteAccountStore>(new SqliteAccountStore(std::move(db)));
}

// The account is a copy that gains its referral code and id and is handed back. A referral code
// set by the caller is overwritten.
realtime::Expected<Account, AccountStore::CreateError> SqliteAccountStore::Create(Account account) {
    const auto fail = [](CreateError::Kind kind, std::string detail) {
        return realtime::MakeUnexpected(CreateError{kind, std::move(detail)});
    };
    // A clash of referral codes is rare (32^8 codes); a few fresh draws settle it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        account.referralCode = NewReferralCode();
        auto statement = db_->Prepare(
            "INSERT INTO accounts (username, username_key, nickname, password_hash, email, "
            "phone_number, image, device_type, device_id, sign_up_type, social_id, "
            "referral_code, referred_by, amount, current_day, active_status, sign_up_time, "
            "email_key, phone_key) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
            "?13, ?14, ?15, ?16, ?17, ?18, ?19)");
        if (!statement) {
            return fail(CreateError::Kind::Storage, statement.error());
        }
        // The name, email and phone number are stored as given, with their keys in separate
        // columns. Positions 11, 18 and 19 are missing from this chain because they are bound only
        // under the conditions below.
        statement->Bind(1, account.username)
            .Bind(2, FoldUserName(account.username))
            .Bind(3, account.nickname)
            .Bind(4, account.passwordHash)
            .Bind(5, account.email)
            .Bind(6, account.phoneNumber)
            .Bind(7, account.image)
            .Bind(8, account.deviceType)
            .Bind(9, account.deviceId)
            .Bind(10, SignUpTypeName(account.signUpType))
            .Bind(12, account.referralCode)
            .Bind(13, account.referredBy)
            .Bind(14, account.amount)
            .Bind(15, std::int64_t{account.currentDay})
            .Bind(16, std::int64_t{account.activeStatus ? 1 : 0})
            .Bind(17, account.signUpDateTime);
        // Unset positions are NULL, which the unique indexes let many accounts share.
        if (account.signUpType != SignUpType::Normal) {
            statement->Bind(11, account.socialId);
        }
        if (!account.email.empty()) {
            statement->Bind(18, EmailKey(account.email));
        }
        if (!account.phoneNumber.empty()) {
            statement->Bind(19, PhoneKey(account.phoneNumber));
        }
        const auto error = statement->Run();
        if (!error) {
            // The id is that of the latest insert on this connection, so it must be read before
            // another insert runs.
            account.id = db_->lastInsertId();
            return account;
        }
        // This is one of SQLite's extended codes. Other constraint failures, such as a NOT NULL
        // one, are no clash between accounts and go out as storage errors.
        if (statement->errorCode() != SQLITE_CONSTRAINT_UNIQUE) {
            return fail(CreateError::Kind::Storage, *error);
        }
        // The error text names the column: "UNIQUE constraint failed: accounts.email_key" gives
        // EmailTaken. The referral code is left out of the table on purpose of the loop: its clash
        // matches no entry, so the next attempt draws a new code. An entry for it would end the
        // retries.
        for (const auto& [column, kind] : kUniqueColumns) {
            if (error->find(column) != std::string::npos) {
                return fail(kind, *error);
            }
        }
    }
    // Reached when five inserts in a row broke a unique index that kUniqueColumns does not list.
    return fail(CreateError::Kind::Storage, "no free referral code");
}

// The first hit is the answer, so an account whose name and email are both taken reports
// NameTaken. A row may still be added between this check and the insert; Create then reports the
// clash from the index.
std::optional<AccountStore::CreateError::Kind>
SqliteAccountStore::FindClash(const Account& account) {
    using Kind = CreateError::Kind;
    if (FindByName(account.username)) {
        return Kind::NameTaken;
    }
    // The social id of a normal account, an empty email and an empty phone number are stored as
    // NULL and clash with nobody, so they are not looked up.
    if (account.signUpType != SignUpType::Normal &&
        FindBySocialId(account.signUpType, account.socialId)) {
        return Kind::SocialIdTaken;
    }
    if (!account.email.empty() && FindOne("email_key = ?1", EmailKey(account.email))) {
        return Kind::EmailTaken;
    }
    if (!account.phoneNumber.empty() && FindOne("phone_key = ?1", PhoneKey(account.phoneNumber))) {
        return Kind::PhoneTaken;
    }
    return std::nullopt;
}

// The condition becomes part of the SQL text, so it must be a fixed string from this class, with
// values passed only through ?1 and ?2. No match and an SQLite error both give nothing, so an
// empty result alone does not prove that the row is absent. Only the first matching row is read.
std::optional<Account> SqliteAccountStore::FindOne(const std::string& where,
                                                   const std::string& first,
                                                   const std::string& second) {
    auto statement =
        db_->Prepare(std::string("SELECT ") + kColumns + " FROM accounts WHERE " + where);
    if (!statement) {
        return std::nullopt;
    }
    statement->Bind(1, first);
    // An empty second value stays unbound, which SQLite takes as NULL. A comparison with NULL is
    // never true, so a lookup by an empty social id finds no account.
    if (!second.empty()) {
        statement->Bind(2, second);
    }
    if (statement->Next() != storage::Statement::Step::Row) {
        return std::nullopt;
    }
    return ReadAccount(*statement);
}

std::optional<Account> SqliteAccountStore::FindByName(const std::string& username) {
    // The name is folded just as Create folds it, so the search meets the key that the unique
    // index guards.
    return FindOne("username_key = ?1", FoldUserName(username));
}

std::optional<Account> SqliteAccountStore::FindBySocialId(SignUpType type,
                                                          const std::string& socialId) {
    // The type is part of the condition: the same social id under another sign-up type does not
    // match.
    return FindOne("sign_up_type = ?1 AND social_id = ?2", SignUpTypeName(type), socialId);
}

bool SqliteAccountStore::ReferralCodeExists(const std::string& code) {
    return FindOne("referral_code = ?1", code).has_value();
}

// An id without a row changes nothing and still counts as success. The device type is overwritten
// too, so the row holds that of the latest recorded login rather than the one given at sign-up.
std::optional<std::string> SqliteAccountStore::RecordLogin(std::int64_t id, const std::string& time,
                                                           const std::string& deviceType) {
    auto statement =
        db_->Prepare("UPDATE accounts SET last_login_time = ?1, device_type = ?2 WHERE id = ?3");
    if (!statement) {
        return statement.error();
    }
    statement->Bind(1, time).Bind(2, deviceType).Bind(3, id);
    return statement->Run();
}

} // namespace server
