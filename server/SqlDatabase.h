#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// One SQL statement of the server, prepared once per connection under its name. Parameters are
/// written $1, $2, … in the text; every parameter is bound as text.
struct SqlStatement {
    const char* name;
    const char* sql;
};

/// What a statement gave: its rows as text (NULL reads as "") and how many rows it changed.
struct SqlResult {
    std::vector<std::vector<std::string>> rows;
    int64_t changedRows = 0;
};

class RowsInsert;

/// A connection inside one transaction. Failures throw; the transaction catches them.
class SqlSession {
public:
    virtual ~SqlSession() = default;
    virtual SqlResult run(const SqlStatement& statement, const std::vector<std::string>& parameters) = 0;
    /// Whether rows to insert are gathered into statements of many: for a database across the
    /// network, whose round trip per statement costs more than the statement.
    virtual bool gathersRows() const { return true; }

    /// Adds amounts to a counter row when the transaction is about to commit: the statement is an
    /// upsert taking the key's values, then the amounts. The adds of one transaction are summed
    /// per counter and run in the order of their keys, so transactions that count the same rows
    /// (on another writer, or another server) lock them in one order and never deadlock.
    void addAtCommit(const SqlStatement& upsert, std::vector<std::string> key,
                     const std::vector<int64_t>& amounts);
    /// Inserts a row and tells `stored` whether it was new; a row given twice is new only once.
    /// Where rows are gathered (see gathersRows), the row goes in when the transaction is about to
    /// commit, in one statement with the other rows of the same insert, in the order of their
    /// keys, so transactions inserting the same rows lock them in one order.
    void insertAtCommit(const RowsInsert& insert, const std::vector<std::string>& values,
                        const std::function<void(SqlSession&, bool)>& stored);
    /// Runs the inserts, then the adds (the databases call it just before COMMIT).
    void runAtCommit();
    /// Drops the inserts and adds of a transaction that did not commit.
    void forgetAtCommit();

private:
    struct PendingRow {
        std::vector<std::string> values;
        std::function<void(SqlSession&, bool)> stored;
    };
    void runInserts(const RowsInsert& insert, std::vector<PendingRow> rows);

    struct PendingAdd {
        const SqlStatement* upsert;
        std::vector<int64_t> amounts;
    };
    std::map<std::pair<std::string, std::vector<std::string>>, PendingAdd> adds_;
    std::map<const RowsInsert*, std::vector<PendingRow>> inserts_;
};

/// The server's storage: a pool of connections to SQLite or PostgreSQL. Safe from any thread.
///
///     bool stored = database.transact([&](SqlSession& session) { session.run(kInsertEvent, {...}); });
class SqlDatabase {
public:
    using Work = std::function<void(SqlSession&)>;

    virtual ~SqlDatabase() = default;

    /// Runs the work in one transaction and commits it. False (logged, rolled back) when any
    /// statement or the commit failed; nothing throws.
    virtual bool transact(const Work& work) = 0;
    /// Runs work that only reads in one transaction. It never waits for the writes: SQLite reads
    /// on connections of their own, beside the one that writes.
    virtual bool read(const Work& work) { return transact(work); }
    /// How many transactions write at once to good effect (SQLite: one).
    virtual int writers() const = 0;
    /// "sqlite" or "postgresql".
    virtual const char* kind() const = 0;
};

/// Opens "sqlite:PATH" or "postgresql://…" (also "postgres://…") and creates the schema when it
/// is missing. Null, with the reason in error, when the address is not one of those or the
/// database cannot be opened. The address is never logged (it may hold a password).
std::unique_ptr<SqlDatabase> openSqlDatabase(const std::string& address, std::string& error);
