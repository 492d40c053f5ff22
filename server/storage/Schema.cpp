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
    // The chip ledger. Balances count hundredths of a chip from here on, so the accounts'
    // whole chips are scaled (a file whose balance would not fit is refused, left at the version
    // before); what they hold enters the ledger as an opening mint, and so does the balance a
    // new account is created with, so that the audit holds on every file.
    Migration{"chip ledger", R"sql(
CREATE TABLE ledger_scale_guard (
    too_large INTEGER CONSTRAINT "a balance too large to count in hundredths" CHECK (too_large = 0)
);
INSERT INTO ledger_scale_guard
    SELECT count(*) FROM accounts WHERE amount > 92233720368547758 OR amount < -92233720368547758;
DROP TABLE ledger_scale_guard;
UPDATE accounts SET amount = amount * 100;
CREATE TABLE chip_places (
    kind    TEXT NOT NULL CHECK (kind IN ('member', 'club', 'stake', 'fee')),
    owner   INTEGER NOT NULL,
    member  INTEGER NOT NULL,
    balance INTEGER NOT NULL CHECK (balance >= 0),
    PRIMARY KEY (kind, owner, member)
) WITHOUT ROWID;
CREATE TABLE chip_ledger (
    id          INTEGER PRIMARY KEY,
    from_kind   TEXT,
    from_owner  INTEGER,
    from_member INTEGER,
    to_kind     TEXT,
    to_owner    INTEGER,
    to_member   INTEGER,
    amount      INTEGER NOT NULL CHECK (amount > 0),
    reason      TEXT NOT NULL,
    time        TEXT NOT NULL,
    table_id    INTEGER,
    hand_id     INTEGER,
    CHECK (from_kind IS NOT NULL OR to_kind IS NOT NULL)
);
INSERT INTO chip_ledger (to_kind, to_owner, to_member, amount, reason, time)
    SELECT 'player', id, 0, amount, 'opening balance', datetime('now')
    FROM accounts WHERE amount > 0 ORDER BY id;
CREATE TRIGGER accounts_sign_up_mint AFTER INSERT ON accounts WHEN NEW.amount > 0
BEGIN
    INSERT INTO chip_ledger (to_kind, to_owner, to_member, amount, reason, time)
        VALUES ('player', NEW.id, 0, NEW.amount, 'sign-up balance', datetime('now'));
END;
)sql"},
    // Clubs and who belongs to them. A member's chips stay in the ledger (a club-member place),
    // the bank's in the club's place; a membership carries only what hands add up for it
    // (hands, winnings and fees in hundredths, the last hand's time), written as hands settle.
    Migration{"clubs", R"sql(
CREATE TABLE clubs (
    id           INTEGER PRIMARY KEY,
    name         TEXT NOT NULL,
    description  TEXT NOT NULL,
    manager_id   INTEGER NOT NULL REFERENCES accounts (id),
    created      TEXT NOT NULL,
    games_played INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX clubs_manager ON clubs (manager_id);
CREATE TABLE club_members (
    club_id     INTEGER NOT NULL REFERENCES clubs (id),
    account_id  INTEGER NOT NULL REFERENCES accounts (id),
    role        TEXT NOT NULL CHECK (role IN ('manager', 'member')),
    status      TEXT NOT NULL CHECK (status IN ('active', 'left')),
    joined      TEXT NOT NULL,
    hands       INTEGER NOT NULL DEFAULT 0,
    winnings    INTEGER NOT NULL DEFAULT 0,
    fee         INTEGER NOT NULL DEFAULT 0,
    last_played TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (club_id, account_id)
) WITHOUT ROWID;
CREATE INDEX club_members_account ON club_members (account_id, status);
)sql"},
    // The tables opened in clubs, kept as records after they close. A running table (no closing
    // time) has a name no other running table has, as its room's name is unique in the zone; the
    // record is the table's settings as JSON (server/tables/README.md).
    Migration{"club tables", R"sql(
CREATE TABLE club_tables (
    id      INTEGER PRIMARY KEY,
    club_id INTEGER NOT NULL REFERENCES clubs (id),
    name    TEXT NOT NULL,
    record  TEXT NOT NULL,
    opened  TEXT NOT NULL,
    closed  TEXT
);
CREATE UNIQUE INDEX club_tables_running_name ON club_tables (name) WHERE closed IS NULL;
CREATE INDEX club_tables_club ON club_tables (club_id, closed);
)sql"},
    // Club commands: a disbanded club keeps its row (its ledger rows name it) with the time it
    // stopped; join requests wait for the manager, listed in the order they came (their rowid);
    // chip requests wait for the administrator.
    // The ledger is read by place (a club's trades, a member's chips) and by table (what hands
    // added up), so both get an index instead of a scan of every movement. What hands add up
    // is read from the ledger's rows, so the memberships' and clubs' own counts of it go.
    Migration{"club commands", R"sql(
ALTER TABLE clubs ADD COLUMN disbanded TEXT;
CREATE TABLE club_join_requests (
    club_id    INTEGER NOT NULL REFERENCES clubs (id),
    account_id INTEGER NOT NULL REFERENCES accounts (id),
    time       TEXT NOT NULL,
    PRIMARY KEY (club_id, account_id)
);
CREATE INDEX club_join_requests_account ON club_join_requests (account_id);
CREATE TABLE club_chip_requests (
    id         INTEGER PRIMARY KEY,
    club_id    INTEGER NOT NULL REFERENCES clubs (id),
    account_id INTEGER NOT NULL REFERENCES accounts (id),
    amount     INTEGER NOT NULL CHECK (amount > 0),
    time       TEXT NOT NULL
);
CREATE INDEX club_chip_requests_club ON club_chip_requests (club_id, time);
CREATE INDEX chip_ledger_from ON chip_ledger (from_kind, from_owner, from_member);
CREATE INDEX chip_ledger_to ON chip_ledger (to_kind, to_owner, to_member);
CREATE INDEX chip_ledger_table ON chip_ledger (table_id, time) WHERE table_id IS NOT NULL;
ALTER TABLE club_members DROP COLUMN hands;
ALTER TABLE club_members DROP COLUMN winnings;
ALTER TABLE club_members DROP COLUMN fee;
ALTER TABLE club_members DROP COLUMN last_played;
ALTER TABLE clubs DROP COLUMN games_played;
)sql"},
    // The demo club (server/demo): which club and house account it is, one row at most, so that
    // no start makes a second one. Its bank is minted once and each member gets his starting
    // chips once, whichever server process on the file gets there first: the indexes refuse a
    // second such ledger row.
    Migration{"demo club", R"sql(
CREATE TABLE demo_club (
    id       INTEGER PRIMARY KEY CHECK (id = 1),
    club_id  INTEGER NOT NULL REFERENCES clubs (id),
    house_id INTEGER NOT NULL REFERENCES accounts (id)
);
CREATE UNIQUE INDEX chip_ledger_demo_bank ON chip_ledger (to_owner)
    WHERE reason = 'demo club bank';
CREATE UNIQUE INDEX chip_ledger_demo_member ON chip_ledger (to_owner, to_member)
    WHERE reason = 'demo starting chips';
)sql"},
    // A table's settings name who made it (who may remove it) and how many seats bots may fill.
    // Only a club's manager made tables before, so he is the maker of the older ones; they had
    // no bots.
    Migration{"table makers and bot seats", R"sql(
UPDATE club_tables SET record = json_set(record,
    '$.creator', (SELECT manager_id FROM clubs WHERE clubs.id = club_tables.club_id),
    '$.botSeats', 0);
)sql"},
    // Chip requests are decided once, by the administrator or the demo's at-once approval: one
    // decision row per request at most (who decided, when, the reason a refusal gives); a
    // request without one waits.
    Migration{"chip request decisions", R"sql(
CREATE TABLE IF NOT EXISTS club_chip_decisions (
    request_id INTEGER PRIMARY KEY REFERENCES club_chip_requests (id),
    status     TEXT NOT NULL CHECK (status IN ('approved', 'refused')),
    decided    TEXT NOT NULL,
    decided_by TEXT NOT NULL,
    reason     TEXT NOT NULL
);
)sql"},
};

} // namespace

std::span<const Migration> Schema() {
    return kSteps;
}

} // namespace server::storage
