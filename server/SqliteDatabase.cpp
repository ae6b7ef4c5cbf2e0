#include "SqliteDatabase.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "ServerLog.h"
#include "SqliteLogWrites.h"
#include "SqlitePageCache.h"
#include "StatusAggregates.h"

namespace {

const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS event (
    id INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT NOT NULL, version TEXT NOT NULL,
    time TEXT NOT NULL, type TEXT NOT NULL, data TEXT NOT NULL, received INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS level_stat (
    id INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT NOT NULL, version TEXT NOT NULL,
    number INTEGER NOT NULL, time REAL NOT NULL, stars INTEGER NOT NULL, score INTEGER NOT NULL,
    attempts INTEGER NOT NULL, wins INTEGER NOT NULL, received INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS test_device (
    device_id TEXT PRIMARY KEY, first_seen INTEGER NOT NULL, last_seen INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS player (
    id INTEGER PRIMARY KEY AUTOINCREMENT, login TEXT NOT NULL UNIQUE,
    first_name TEXT NOT NULL DEFAULT '', last_name TEXT NOT NULL DEFAULT '',
    level INTEGER NOT NULL DEFAULT 0, data TEXT NOT NULL DEFAULT '', data_hash TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS notification (
    id INTEGER PRIMARY KEY AUTOINCREMENT, from_player INTEGER NOT NULL, to_login TEXT NOT NULL,
    type TEXT NOT NULL, accepted INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS notification_pending ON notification (to_login, accepted);
-- An upload retried after its answer was lost is the same event: device, time, type and data.
-- Copies stored before the index existed are dropped once, when it is made.
DELETE FROM event WHERE NOT EXISTS (SELECT 1 FROM sqlite_master WHERE name = 'event_once')
    AND id NOT IN (SELECT min(id) FROM event GROUP BY device_id, time, type, data);
CREATE UNIQUE INDEX IF NOT EXISTS event_once ON event (device_id, time, type, data);
)";

/// The server's statements number their parameters $1, $2, …; SQLite writes the same ?1, ?2, ….
std::string sqliteText(const char* sql) {
    std::string text = sql;
    for (char& c : text) {
        if (c == '$') {
            c = '?';
        }
    }
    return text;
}

class SqliteSession : public SqlSession {
public:
    explicit SqliteSession(sqlite3* db) : db_(db) {}
    ~SqliteSession() override {
        for (auto& [name, statement] : statements_) {
            sqlite3_finalize(statement);
        }
    }

    // In the server's own process a statement costs no round trip, and gathering rows costs the
    // one writer time (measured slower).
    bool gathersRows() const override { return false; }

    SqlResult run(const SqlStatement& statement, const std::vector<std::string>& parameters) override {
        sqlite3_stmt* prepared = preparedFor(statement);
        // The parameters outlive the statement's run, so SQLite reads them where they are; the
        // bindings are cleared before the run ends.
        for (size_t i = 0; i < parameters.size(); ++i) {
            sqlite3_bind_text(prepared, static_cast<int>(i + 1), parameters[i].data(),
                              static_cast<int>(parameters[i].size()), SQLITE_STATIC);
        }
        const ClearedAfterRun cleared{prepared};
        SqlResult result;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int column = 0; column < sqlite3_column_count(prepared); ++column) {
                const auto* text = sqlite3_column_text(prepared, column);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                                 static_cast<size_t>(sqlite3_column_bytes(prepared, column)));
            }
            result.rows.push_back(std::move(row));
        }
        if (step != SQLITE_DONE) {
            throw std::runtime_error(std::string(statement.name) + ": " + sqlite3_errmsg(db_));
        }
        result.changedRows = sqlite3_changes(db_);
        return result;
    }

    void exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw std::runtime_error(text);
        }
    }

private:
    /// Resets a statement and drops its bindings however its run ends, so no binding outlives
    /// the parameters it points at.
    struct ClearedAfterRun {
        sqlite3_stmt* statement;
        ~ClearedAfterRun() {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    };

    sqlite3_stmt* preparedFor(const SqlStatement& statement) {
        auto found = statements_.find(statement.name);
        if (found != statements_.end()) {
            return found->second;
        }
        sqlite3_stmt* prepared = nullptr;
        const std::string text = sqliteText(statement.sql);
        if (sqlite3_prepare_v2(db_, text.c_str(), -1, &prepared, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string(statement.name) + ": " + sqlite3_errmsg(db_));
        }
        statements_.emplace(statement.name, prepared);
        return prepared;
    }

    sqlite3* db_;
    std::map<std::string, sqlite3_stmt*> statements_;
};

/// A connection of its own and its prepared statements, closed together.
class SqliteConnection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db), session_(std::make_unique<SqliteSession>(db)) {}
    ~SqliteConnection() {
        // The prepared statements go before their connection.
        session_.reset();
        sqlite3_close(db_);
    }

    /// The work in one transaction begun with this statement, committed; false when it failed.
    bool transact(const char* begin, const SqlDatabase::Work& work) {
        try {
            session_->exec(begin);
        } catch (const std::exception& e) {
            serverLog("storage: cannot begin a transaction: %s", e.what());
            return false;
        }
        try {
            work(*session_);
            session_->runAtCommit();
            session_->exec("COMMIT");
            return true;
        } catch (const std::exception& e) {
            serverLog("storage: %s", e.what());
        }
        session_->forgetAtCommit();
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    SqliteSession& session() { return *session_; }
    sqlite3* handle() { return db_; }

private:
    sqlite3* db_;
    std::unique_ptr<SqliteSession> session_;
};

/// Opens the file for this server, or null with the reason in error.
std::unique_ptr<SqliteConnection> connectTo(const std::string& path, std::string& error) {
    useSqlitePageCache();
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, sqliteLogWritesLayer()) != SQLITE_OK) {
        error = std::string("cannot open ") + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // A second process on the same file waits for the lock instead of failing at once.
    sqlite3_busy_timeout(db, 10000);
    return std::make_unique<SqliteConnection>(db);
}

/// One connection writes, under a lock; reads take connections of their own, which in WAL mode
/// see the last commit and never wait for the writer.
class SqliteDatabase : public SqlDatabase {
public:
    SqliteDatabase(std::string path, std::unique_ptr<SqliteConnection> writer)
        : path_(std::move(path)), writer_(std::move(writer)) {}

    bool transact(const Work& work) override {
        std::lock_guard<std::mutex> lock(writerMutex_);
        return writer_->transact("BEGIN IMMEDIATE", work);
    }

    bool read(const Work& work) override {
        std::unique_ptr<SqliteConnection> reader = takeReader();
        if (!reader) {
            return false;
        }
        const bool read = reader->transact("BEGIN", work);
        std::lock_guard<std::mutex> lock(readersMutex_);
        idleReaders_.push_back(std::move(reader));
        return read;
    }

    int writers() const override { return 1; }
    const char* kind() const override { return "sqlite"; }

    // One transaction, so the counters are filled from the rows exactly once.
    void createSchema() {
        writer_->session().exec("BEGIN IMMEDIATE");
        writer_->session().exec(kSchema);
        writer_->session().exec(statusAggregates::kTables);
        writer_->session().exec(AccountStore::kTables);
        if (writer_->session().run(statusAggregates::kBuilt, {}).rows.at(0).at(0) == "0") {
            writer_->session().exec(statusAggregates::kBuildFromStoredRows);
        }
        writer_->session().exec("COMMIT");
    }

private:
    std::unique_ptr<SqliteConnection> takeReader() {
        {
            std::lock_guard<std::mutex> lock(readersMutex_);
            if (!idleReaders_.empty()) {
                auto reader = std::move(idleReaders_.back());
                idleReaders_.pop_back();
                return reader;
            }
        }
        std::string error;
        auto reader = connectTo(path_, error);
        if (!reader) {
            serverLog("storage: %s", error.c_str());
        }
        return reader;
    }

    std::string path_;
    std::mutex writerMutex_;
    std::unique_ptr<SqliteConnection> writer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;
};

}  // namespace

std::unique_ptr<SqlDatabase> openSqliteDatabase(const std::string& path, std::string& error) {
    auto writer = connectTo(path, error);
    if (!writer) {
        return nullptr;
    }
    try {
        // FULL: the log is synced at every commit, so an answered write survives a power cut as
        // well as a crash (NORMAL may lose the last commits to a power cut, and the game deletes
        // an event once it is answered). Group commit shares that sync among the requests.
        // The writer's 64 MiB of cache (SQLite's default is 2) keeps the once-only index's pages
        // in memory, where every event seeks it.
        // The writer copies the log back itself once a commit leaves 2,000 pages in it (twice
        // SQLite's default): half as many checkpoints, and the log stays near 8 MiB. A thread of
        // its own for them was measured slower under constant uploads: its extra syncs of the
        // database file cost more than the writer's checkpoints it spared.
        writer->session().exec(
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536; "
            "PRAGMA wal_autocheckpoint=2000;");
        auto database = std::make_unique<SqliteDatabase>(path, std::move(writer));
        database->createSchema();
        return database;
    } catch (const std::exception& e) {
        error = std::string("cannot prepare ") + path + ": " + e.what();
        return nullptr;
    }
}
