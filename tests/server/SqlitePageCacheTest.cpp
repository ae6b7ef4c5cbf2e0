// The layer over SQLite's page cache keeps every page where SQLite put it: a database whose
// index is rebalanced many times, that grows, rolls back and shrinks, keeps what was committed.
#include "SqlitePageCache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "TempDir.h"

namespace {

class Database {
public:
    explicit Database(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~Database() { sqlite3_close(db_); }

    void exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    std::string text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
        std::string value;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

// Rows with keys in no order, so an index's pages split in the middle and SQLite rebalances
// them (which parks pages under the lock page's number), in transactions of 200.
std::string insertRows(int first, int count) {
    return "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) +
           " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(first + count - 1) +
           ") INSERT INTO t (k, v) SELECT hex(randomblob(16)) || i, zeroblob(300) FROM n";
}

TEST(SqlitePageCache, KeepsWhatWasCommittedThroughGrowthShrinkingAndRollback) {
    if (!useSqlitePageCache()) {
        GTEST_SKIP() << "SQLite started in this process before the layer could be put in place";
    }
    TempDir dir;
    Database db(dir.path() + "cache.db");
    db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536");
    db.exec("CREATE TABLE t (k TEXT NOT NULL, v BLOB NOT NULL); CREATE UNIQUE INDEX t_k ON t (k)");
    for (int batch = 0; batch < 20; ++batch) {
        db.exec("BEGIN; " + insertRows(batch * 200, 200) + "; COMMIT");
    }
    const std::string grown = db.text("PRAGMA page_count");
    // Pages made in a transaction that is rolled back must not come back from the cache.
    db.exec("BEGIN; " + insertRows(100000, 2000) +
            "; CREATE TABLE u (x); INSERT INTO u VALUES (1); ROLLBACK");
    EXPECT_EQ(db.text("PRAGMA page_count"), grown);
    // The file shrinks, then grows again over the page numbers it gave up.
    db.exec("DELETE FROM t WHERE rowid % 4 != 0; VACUUM");
    EXPECT_LT(std::stoi(db.text("PRAGMA page_count")), std::stoi(grown));
    for (int batch = 0; batch < 10; ++batch) {
        db.exec("BEGIN; " + insertRows(200000 + batch * 200, 200) + "; COMMIT");
    }
    db.exec("CREATE TABLE u (x); INSERT INTO u VALUES (2)");
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(db.text("SELECT COUNT(*) FROM t"), std::to_string(4000 / 4 + 2000));
    EXPECT_EQ(db.text("SELECT group_concat(x) FROM u"), "2");
}

}  // namespace
