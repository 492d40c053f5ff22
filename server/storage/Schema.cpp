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
};

} // namespace

std::span<const Migration> Schema() {
    return kSteps;
}

} // namespace server::storage
