/*
 * Checks that a storage transaction keeps its rows only after a commit, whether it is cut short by
 * an exception or simply leaves its scope. The tests write through the fixture's own connection
 * and count through Raw(), whose second connection to the same file sees nothing that is still
 * uncommitted.
 */
#include "server/storage/Transaction.h"

#include "StorageFixture.h"

#include <stdexcept>

namespace {

using server::storage::Migration;
using server::storage::Transaction;
using testing_support::StorageFixture;

const Migration kSteps[] = {{"entries", "CREATE TABLE entries (note TEXT NOT NULL);"}};

class TransactionTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        db = Open(kSteps);
        ASSERT_TRUE(db);
    }

    // A failed ASSERT here leaves only this helper; the calling test runs on.
    void Add(const std::string& note) {
        auto insert = db->Prepare("INSERT INTO entries (note) VALUES (?1)");
        ASSERT_TRUE(insert) << insert.error();
        insert->Bind(1, note);
        ASSERT_EQ(insert->Run(), std::nullopt);
    }

    std::string Count() { return Raw("SELECT count(*) FROM entries"); }

    std::shared_ptr<server::storage::Database> db;
};

TEST_F(TransactionTest, AnExceptionRollsBackEverythingSinceBegin) {
    try {
        auto transaction = Transaction::Begin(*db);
        ASSERT_TRUE(transaction) << transaction.error();
        Add("first");
        Add("second");
        throw std::runtime_error("the move went wrong half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(Count(), "0");
}

TEST_F(TransactionTest, OnlyACommitKeepsTheChanges) {
    struct Case {
        bool commit;
        const char* count;
    };
    // Both cases share one file, so the dropped one has to leave 0 rows for the committed one to
    // count 1.
    const Case cases[] = {{false, "0"}, {true, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commit ? "committed" : "dropped");
        {
            auto transaction = Transaction::Begin(*db);
            ASSERT_TRUE(transaction) << transaction.error();
            Add("entry");
            if (c.commit) {
                EXPECT_EQ(transaction->Commit(), std::nullopt);
            }
        }
        EXPECT_EQ(Count(), c.count);
    }
    // Gives up the fixture's connection first: the row must outlive it.
    db.reset();
    EXPECT_EQ(Count(), "1");
}

TEST_F(TransactionTest, TransactionsDoNotNestAndEndOnce) {
    auto outer = Transaction::Begin(*db);
    ASSERT_TRUE(outer) << outer.error();
    auto inner = Transaction::Begin(*db);
    ASSERT_FALSE(inner);
    EXPECT_EQ(inner.error(), "a transaction is already open");
    Add("outer");
    ASSERT_EQ(outer->Commit(), std::nullopt);
    EXPECT_EQ(outer->Commit(), "the transaction is over");
    // This transaction is a temporary, dropped uncommitted at the end of the statement, so the
    // next count is still 1.
    EXPECT_TRUE(Transaction::Begin(*db));
    EXPECT_EQ(Count(), "1");
}

} // namespace
