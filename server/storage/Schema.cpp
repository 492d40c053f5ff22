#include "server/storage/Schema.h"

#include <array>

namespace server::storage {
namespace {

// Files in use are at one of these versions, so a step that has shipped is never edited: a
// change is a new step at the end. Clubs, the ledger, tables and hands are appended here as
// they arrive. Chips columns are INTEGER, which SQLite stores as 64-bit.
constexpr std::array kSteps = {
    Migration{"accounts", R"sql(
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
)sql"},
    // One e-mail address and one phone number per account, compared by the keys the accounts
    // service makes (ASCII letters in lower case; the number without spaces and dashes). Where
    // a file already holds several accounts with the same one, the oldest keeps it and the
    // others keep theirs as written without its key: no account is lost, and no new one can
    // take it.
    Migration{"unique e-mail and phone", R"sql(
ALTER TABLE accounts ADD COLUMN email_key TEXT;
ALTER TABLE accounts ADD COLUMN phone_key TEXT;
UPDATE accounts SET email_key = lower(email)
    WHERE id IN (SELECT min(id) FROM accounts WHERE email <> '' GROUP BY lower(email));
UPDATE accounts SET phone_key = replace(replace(phone_number, ' ', ''), '-', '')
    WHERE id IN (SELECT min(id) FROM accounts WHERE phone_number <> ''
                 GROUP BY replace(replace(phone_number, ' ', ''), '-', ''));
CREATE UNIQUE INDEX accounts_email ON accounts (email_key);
CREATE UNIQUE INDEX accounts_phone ON accounts (phone_key);
)sql"},
    // Sign-in sessions: the hash of each session token (never the token), its account, and when
    // it was made and last used, in seconds since 1970 (UTC), for the idle expiry.
    Migration{"sessions", R"sql(
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts (id),
    created    INTEGER NOT NULL,
    last_used  INTEGER NOT NULL
);
CREATE INDEX sessions_account ON sessions (account_id, last_used);
CREATE INDEX sessions_last_used ON sessions (last_used);
)sql"},
};

} // namespace

std::span<const Migration> Schema() {
    return kSteps;
}

} // namespace server::storage
