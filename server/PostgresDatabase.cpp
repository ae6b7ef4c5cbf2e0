#include "PostgresDatabase.h"

#include <poll.h>

#include <condition_variable>
#include <mutex>
#include <pqxx/pqxx>
#include <set>
#include <vector>

#include "AccountStore.h"
#include "ServerLog.h"
#include "StatusAggregates.h"

namespace {

// Serialises the schema creation of processes that start at the same time.
constexpr long kSchemaLock = 0x5669616c;
// A transaction that PostgreSQL rolled back for a deadlock or a serialisation failure is tried
// again this often before the request fails.
constexpr int kAttempts = 3;
constexpr int kWriters = 4;

const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS event (
    id BIGSERIAL PRIMARY KEY, device_id TEXT NOT NULL, version TEXT NOT NULL,
    time TEXT NOT NULL, type TEXT NOT NULL, data TEXT NOT NULL, received BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS level_stat (
    id BIGSERIAL PRIMARY KEY, device_id TEXT NOT NULL, version TEXT NOT NULL,
    number INTEGER NOT NULL, time DOUBLE PRECISION NOT NULL, stars INTEGER NOT NULL,
    score INTEGER NOT NULL, attempts INTEGER NOT NULL, wins INTEGER NOT NULL, received BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS test_device (
    device_id TEXT PRIMARY KEY, first_seen BIGINT NOT NULL, last_seen BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS player (
    id BIGSERIAL PRIMARY KEY, login TEXT NOT NULL UNIQUE,
    first_name TEXT NOT NULL DEFAULT '', last_name TEXT NOT NULL DEFAULT '',
    level INTEGER NOT NULL DEFAULT 0, data TEXT NOT NULL DEFAULT '', data_hash TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS notification (
    id BIGSERIAL PRIMARY KEY, from_player BIGINT NOT NULL, to_login TEXT NOT NULL,
    type TEXT NOT NULL, accepted INTEGER NOT NULL DEFAULT 0, created BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS notification_pending ON notification (to_login, accepted);
-- An upload retried after its answer was lost is the same event: device, time, type and data
-- (the data by its digest, as an index entry has a size limit). Copies stored before the index
-- existed are dropped once, when it is made.
DO $$ BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_indexes WHERE indexname = 'event_once') THEN
        DELETE FROM event a USING event b
            WHERE a.id > b.id AND a.device_id = b.device_id AND a.time = b.time AND a.type = b.type
              AND a.data = b.data;
        CREATE UNIQUE INDEX event_once ON event (device_id, time, type, md5(data));
    END IF;
END $$;
)";

struct Connection {
    explicit Connection(const std::string& address) : link(address) {}
    pqxx::connection link;
    std::set<std::string> prepared;
};

class PostgresSession : public SqlSession {
public:
    PostgresSession(Connection& connection, pqxx::work& transaction)
        : connection_(connection), transaction_(transaction) {}

    SqlResult run(const SqlStatement& statement, const std::vector<std::string>& parameters) override {
        if (connection_.prepared.count(statement.name) == 0) {
            connection_.link.prepare(statement.name, statement.sql);
            connection_.prepared.insert(statement.name);
        }
        const pqxx::result answer =
            transaction_.exec_prepared(statement.name, pqxx::prepare::make_dynamic_params(parameters));
        SqlResult result;
        for (const auto& row : answer) {
            std::vector<std::string> values;
            for (const auto& field : row) {
                values.emplace_back(field.is_null() ? "" : field.c_str(), field.is_null() ? 0 : field.size());
            }
            result.rows.push_back(std::move(values));
        }
        result.changedRows = static_cast<int64_t>(answer.affected_rows());
        return result;
    }

private:
    Connection& connection_;
    pqxx::work& transaction_;
};

class PostgresDatabase : public SqlDatabase {
public:
    explicit PostgresDatabase(std::string address) : address_(std::move(address)) {}

    bool transact(const Work& work) override {
        bool freshAfterBreak = false;
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            bool pooled = false;
            std::unique_ptr<Connection> connection = freshAfterBreak ? open() : take(pooled);
            if (!connection) {
                return false;
            }
            try {
                pqxx::work transaction(connection->link);
                PostgresSession session(*connection, transaction);
                work(session);
                session.runAtCommit();
                transaction.commit();
                giveBack(std::move(connection));
                return true;
            } catch (const pqxx::transaction_rollback& e) {
                serverLog("storage: rolled back (%s), attempt %d of %d", e.what(), attempt, kAttempts);
                giveBack(std::move(connection));
            } catch (const pqxx::broken_connection& e) {
                serverLog("storage: connection lost: %s", e.what());
                // A restart of the database breaks every pooled connection at once: they are
                // dropped, and the request is tried once more on a new one. Nothing was committed
                // (a commit whose outcome is unknown throws in_doubt_error instead).
                dropIdle();
                if (!pooled || freshAfterBreak) {
                    return false;
                }
                freshAfterBreak = true;
            } catch (const std::exception& e) {
                serverLog("storage: %s", e.what());
                giveBack(std::move(connection));
                return false;
            }
        }
        return false;
    }

    // Each writer holds one pooled connection; a few keep the database's own log writer busy
    // while each commit carries many requests' rows.
    int writers() const override { return kWriters; }
    const char* kind() const override { return "postgresql"; }

    void createSchema() {
        Connection connection(address_);
        pqxx::work transaction(connection.link);
        transaction.exec("SELECT pg_advisory_xact_lock(" + std::to_string(kSchemaLock) + ")");
        transaction.exec(kSchema);
        transaction.exec(statusAggregates::kTables);
        transaction.exec(AccountStore::kTables);
        if (transaction.exec(statusAggregates::kBuilt.sql)[0][0].as<int64_t>() == 0) {
            transaction.exec(statusAggregates::kBuildFromStoredRows);
        }
        transaction.commit();
    }

private:
    /// An idle connection of the pool (pooled is then true), else a new one. Idle connections the
    /// database has visibly dropped are passed over (see looksDropped).
    std::unique_ptr<Connection> take(bool& pooled) {
        std::vector<std::unique_ptr<Connection>> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (!idle_.empty()) {
                auto connection = std::move(idle_.back());
                idle_.pop_back();
                if (!looksDropped(*connection)) {
                    pooled = true;
                    return connection;
                }
                dropped.push_back(std::move(connection));
            }
        }
        if (!dropped.empty()) {
            serverLog("storage: %zu idle connections were closed by the database; opening new ones",
                      dropped.size());
        }
        return open();
    }

    /// True when an idle connection has something to read or was hung up: nothing is due on an
    /// idle one, so it is the database's farewell (a restart or pg_terminate_backend sends one
    /// before it closes). Leaving such a connection unused spares the failed request, and the
    /// result libpq allocates for it, which the client library never frees.
    static bool looksDropped(const Connection& connection) {
        pollfd waiting{connection.link.sock(), POLLIN, 0};
        return waiting.fd < 0 || poll(&waiting, 1, 0) != 0;
    }

    std::unique_ptr<Connection> open() {
        try {
            return std::make_unique<Connection>(address_);
        } catch (const std::exception& e) {
            serverLog("storage: cannot connect to PostgreSQL: %s", e.what());
            return nullptr;
        }
    }

    void dropIdle() {
        std::vector<std::unique_ptr<Connection>> dropped;
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(idle_);
    }

    void giveBack(std::unique_ptr<Connection> connection) {
        if (!connection->link.is_open()) {
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(std::move(connection));
    }

    std::string address_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace

std::unique_ptr<SqlDatabase> openPostgresDatabase(const std::string& address, std::string& error) {
    auto database = std::make_unique<PostgresDatabase>(address);
    try {
        database->createSchema();
    } catch (const std::exception& e) {
        error = std::string("cannot open the PostgreSQL database: ") + e.what();
        return nullptr;
    }
    return database;
}
