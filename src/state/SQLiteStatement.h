#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "platform/Log.h"

/// One prepared statement, finalized when it goes out of scope. Used only inside
/// SQLiteDatabase, always while the database lock is held.
class SQLiteStatement {
public:
    SQLiteStatement(sqlite3* db, const char* sql) : db_(db) {
        if (db_ && sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            statement_ = nullptr;
        }
    }
    ~SQLiteStatement() { sqlite3_finalize(statement_); }

    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    bool prepared() const { return statement_ != nullptr; }

    // Parameters are numbered from 1, as in SQLite.
    void bind(int index, const std::string& text) {
        if (statement_)
            sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
    }
    void bind(int index, int value) {
        if (statement_)
            sqlite3_bind_int(statement_, index, value);
    }
    void bind(int index, int64_t value) {
        if (statement_)
            sqlite3_bind_int64(statement_, index, value);
    }

    /// SQLITE_ROW, SQLITE_DONE or an error code; SQLITE_MISUSE when nothing was prepared.
    int step() { return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }

    /// step() for a read: a failure (a damaged or busy file, not simply "no row") is logged with
    /// the caller's message, so an unreadable save never passes quietly for an empty one.
    int stepRead(const char* errorFormat) {
        const int result = step();
        if (result != SQLITE_ROW && result != SQLITE_DONE) {
            Log::print(errorFormat, error().c_str());
        }
        return result;
    }

    bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    std::string text(int column) const {
        const auto* value = sqlite3_column_text(statement_, column);
        return value ? reinterpret_cast<const char*>(value) : "";
    }
    int integer(int column) const { return sqlite3_column_int(statement_, column); }
    int64_t integer64(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }

    /// SQLite's code for the last failure on this connection.
    int errorCode() const { return db_ ? sqlite3_errcode(db_) : SQLITE_MISUSE; }

    /// SQLite's message for the last failure on this connection.
    std::string error() const { return db_ ? sqlite3_errmsg(db_) : "database is not open"; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};
