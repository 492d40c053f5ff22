/*
 * Checks how the SQLite layer opens a file, brings its schema up to date and runs statements with
 * bound values. Opening takes a list of steps and stores the number completed in user_version, so
 * a later open continues from there. A file that cannot be used must be refused without being
 * changed. The expectations are mostly read back from the file with Raw, so they rest on what was
 * stored and not on what the Database object reports.
 */
#include "StorageFixture.h"

#include <fstream>
#include <iterator>
#include <limits>

namespace {

using server::storage::Database;
using server::storage::Migration;
using server::storage::Statement;
using testing_support::StorageFixture;

// Each step needs the one before it, so steps run out of order or twice would fail or show.
const Migration kSteps[] = {
    {"ledger", "CREATE TABLE ledger (id INTEGER PRIMARY KEY, note TEXT NOT NULL);"},
    {"ledger amounts", "ALTER TABLE ledger ADD COLUMN amount INTEGER NOT NULL DEFAULT 0;"},
    {"opening entry", "INSERT INTO ledger (note, amount) VALUES ('opening', 5);"},
};

using DatabaseTest = StorageFixture;

TEST_F(DatabaseTest, MigrationsRunInOrderEachOnceAcrossReopens) {
    {
        // Stands for a server that knew only the first two steps. The block closes the file before
        // the longer list opens it.
        auto db = Open(std::span(kSteps).first(2));
        ASSERT_TRUE(db);
        EXPECT_EQ(db->schemaVersion(), 2);
    }
    // The first pass runs the one step still due, and the second finds nothing to do.
    for (int open = 0; open < 2; ++open) {
        auto db = Open(kSteps);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->schemaVersion(), 3);
    }
    // One row with the sum 5 shows the insert ran once; a repeat would give "2 10".
    EXPECT_EQ(Raw("SELECT count(*) || ' ' || sum(amount) FROM ledger"), "1 5");
    EXPECT_EQ(Raw("PRAGMA user_version"), "3");
}

TEST_F(DatabaseTest, AFailedStepLeavesTheFileAtTheVersionBefore) {
    // The second step creates a table and only then fails, so there is something to undo.
    const Migration steps[] = {
        kSteps[0],
        {"broken", "CREATE TABLE half (x); INSERT INTO missing VALUES (1);"},
    };
    auto db = Database::Open(file, steps);
    ASSERT_FALSE(db);
    // Steps are counted from one in messages, which matches the version each step leads to.
    EXPECT_NE(db.error().find("migration 2 (broken) failed: no such table: missing"),
              std::string::npos)
        << db.error();
    EXPECT_EQ(Raw("PRAGMA user_version"), "1");
    // The table made earlier in the failed step is gone, so a step takes effect whole or not at
    // all, while the step before it stays.
    EXPECT_EQ(Raw("SELECT count(*) FROM sqlite_master WHERE name = 'half'"), "0");
    // The step fixed, the same file goes on from where it stopped.
    const Migration fixed[] = {kSteps[0], kSteps[1]};
    EXPECT_TRUE(Open(fixed));
}

TEST_F(DatabaseTest, AFileOfANewerSchemaIsRefusedUntouched) {
    Raw("CREATE TABLE later (x); PRAGMA user_version = 99");
    auto db = Database::Open(file);
    ASSERT_FALSE(db);
    EXPECT_NE(db.error().find("schema version 99 is newer"), std::string::npos) << db.error();
    EXPECT_NE(db.error().find(file.string()), std::string::npos) << db.error();
    EXPECT_EQ(Raw("PRAGMA user_version"), "99");
    // Switching to WAL is recorded in the file itself, so finding the old mode shows the version
    // was checked before that switch.
    EXPECT_EQ(Raw("PRAGMA journal_mode"), "delete");
}

TEST_F(DatabaseTest, AFileThatIsNoDatabaseIsRefusedUntouched) {
    const std::string text = "a note, not a database\n";
    std::ofstream(file) << text;
    auto db = Database::Open(file);
    ASSERT_FALSE(db);
    EXPECT_NE(db.error().find("not a database"), std::string::npos) << db.error();
    std::ifstream in(file);
    // Comparing the whole text proves that opening wrote neither a header nor a schema into the
    // file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

TEST_F(DatabaseTest, TheServerSchemaOpensInWalWithABusyTimeout) {
    auto db = Database::Open(file);
    ASSERT_TRUE(db) << db.error();
    // Without a list of steps, Open uses the server's own schema, whose version is simply the
    // number of its steps.
    EXPECT_EQ((*db)->schemaVersion(), std::ssize(server::storage::Schema()));
    EXPECT_EQ((*db)->journalMode(), "wal");
    auto timeout = (*db)->Prepare("PRAGMA busy_timeout");
    ASSERT_TRUE(timeout);
    ASSERT_EQ(timeout->Next(), Statement::Step::Row);
    EXPECT_EQ(timeout->Int(0), Database::kBusyTimeout.count());
}

TEST_F(DatabaseTest, TheFileIsTheServersAloneAndACommitIsOnDiskWhenItReturns) {
    namespace fs = std::filesystem;
    const auto ownerFile = fs::perms::owner_read | fs::perms::owner_write;
    const auto mode = [](const fs::path& path) { return fs::status(path).permissions(); };
    {
        // A new file in a new folder.
        const fs::path fresh = dir / "data" / "server.sqlite3";
        auto db = Database::Open(fresh, kSteps);
        ASSERT_TRUE(db) << db.error();
        // In WAL mode only FULL or stricter syncs the log at each commit; with NORMAL a power cut
        // could lose the last commits.
        EXPECT_EQ((*db)->synchronous(), 2) << "FULL";
        ASSERT_EQ((*db)->Execute("INSERT INTO ledger (note) VALUES ('written')"), std::nullopt);
        // A folder needs the execute right to be entered, so the owner has all three rights here,
        // against read and write on the files.
        EXPECT_EQ(mode(dir / "data"), fs::perms::owner_all);
        for (const char* name : {"server.sqlite3", "server.sqlite3-wal", "server.sqlite3-shm"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(fs::exists(dir / "data" / name));
            EXPECT_EQ(mode(dir / "data" / name), ownerFile);
        }
    }
    // A file of an older server, readable by everyone, with its WAL.
    Raw("PRAGMA journal_mode=WAL; CREATE TABLE kept (x); INSERT INTO kept VALUES (1)");
    const auto everyone = ownerFile | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file, everyone);
    // Opening in append mode creates the -wal file if closing the connection removed it, and
    // leaves its content alone if it is there.
    std::ofstream(file.string() + "-wal", std::ios::app).flush();
    fs::permissions(file.string() + "-wal", everyone);
    auto db = Open(kSteps);
    ASSERT_TRUE(db);
    // Opening narrows the rights of files that already exist, not only of those it creates, and
    // the data in them survives.
    EXPECT_EQ(mode(file), ownerFile);
    EXPECT_EQ(mode(file.string() + "-wal"), ownerFile);
    EXPECT_EQ(Raw("SELECT count(*) FROM kept"), "1");
}

TEST_F(DatabaseTest, BoundValuesStayDataAndKeepTheirFullRange) {
    auto db = Open(kSteps);
    ASSERT_TRUE(db);
    struct Case {
        std::string note;
        std::int64_t amount;
    };
    // The first note would end the statement if it were pasted into the SQL. The second needs its
    // explicit length of 10, since a plain literal would stop at the zero byte after three
    // characters. The empty note must arrive as empty text, because a NULL would break the
    // column's NOT NULL rule.
    const Case cases[] = {
        {"x'); DROP TABLE ledger; --", std::numeric_limits<std::int64_t>::max()},
        {std::string("nul\0inside", 10), std::numeric_limits<std::int64_t>::min()},
        {"", -1},
    };
    for (const auto& c : cases) {
        auto insert = db->Prepare("INSERT INTO ledger (note, amount) VALUES (?1, ?2)");
        ASSERT_TRUE(insert) << insert.error();
        insert->Bind(1, c.note).Bind(2, c.amount);
        ASSERT_EQ(insert->Run(), std::nullopt);
        auto read = db->Prepare("SELECT note, amount FROM ledger WHERE id = ?1");
        ASSERT_TRUE(read);
        read->Bind(1, db->lastInsertId());
        ASSERT_EQ(read->Next(), Statement::Step::Row);
        EXPECT_EQ(read->Text(0), c.note);
        EXPECT_EQ(read->Int(1), c.amount);
    }
    // The opening entry and three inserts; the count also shows that the table was not dropped.
    EXPECT_EQ(Raw("SELECT count(*) FROM ledger"), "4");
}

TEST_F(DatabaseTest, ABindToAPositionTheStatementLacksFailsTheStatement) {
    auto db = Open(kSteps);
    ASSERT_TRUE(db);
    auto insert = db->Prepare("INSERT INTO ledger (note) VALUES (?1)");
    ASSERT_TRUE(insert);
    // The statement has one position, so the second bind fails. Bind returns the statement for
    // chaining, so the error is held until Run reports it.
    insert->Bind(1, "kept out").Bind(2, std::int64_t{7});
    const auto error = insert->Run();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("cannot bind"), std::string::npos) << *error;
    // The first value was bound correctly, yet the statement must not run with only some of its
    // values.
    EXPECT_EQ(Raw("SELECT count(*) FROM ledger WHERE note = 'kept out'"), "0");
}

// A reset statement runs again as freshly prepared: the values bound before and a failed bind
// are gone.
TEST_F(DatabaseTest, AResetStatementRunsAgainWithOnlyItsNewValues) {
    auto db = Open(kSteps);
    ASSERT_TRUE(db);
    auto insert = db->Prepare("INSERT INTO ledger (note, amount) VALUES (?1, ?2)");
    ASSERT_TRUE(insert);
    insert->Bind(1, "first").Bind(2, std::int64_t{7});
    ASSERT_EQ(insert->Run(), std::nullopt);
    // If the 7 from the first run were still bound, this insert would succeed. An unbound position
    // counts as NULL, and an explicit NULL does not fall back on the column's default of 0.
    insert->Reset().Bind(1, "no amount");
    const auto unbound = insert->Run();
    ASSERT_TRUE(unbound);
    EXPECT_NE(unbound->find("NOT NULL"), std::string::npos) << *unbound;
    insert->Reset().Bind(1, "bad bind").Bind(3, std::int64_t{1});
    ASSERT_TRUE(insert->Run());
    // This run also proves that the bind failure just before does not stick to the statement after
    // a reset.
    insert->Reset().Bind(1, "second").Bind(2, std::int64_t{8});
    ASSERT_EQ(insert->Run(), std::nullopt);
    // Only the two complete inserts joined the opening entry; neither failed run left a row.
    EXPECT_EQ(Raw("SELECT group_concat(note || '=' || amount, ' ') FROM ledger"),
              "opening=5 first=7 second=8");
}

} // namespace
