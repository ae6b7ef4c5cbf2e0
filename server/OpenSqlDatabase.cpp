/*
 * Chooses the storage backend by the address's prefix; SQLite receives only the path, PostgreSQL
 * the whole address.
 */
#include "PostgresDatabase.h"
#include "SqlDatabase.h"
#include "SqliteDatabase.h"

std::unique_ptr<SqlDatabase> openSqlDatabase(const std::string& address, std::string& error) {
    const std::string sqlitePrefix = "sqlite:";
    // A bare "sqlite:" names no path, so it falls through to the error.
    if (address.rfind(sqlitePrefix, 0) == 0 && address.size() > sqlitePrefix.size()) {
        return openSqliteDatabase(address.substr(sqlitePrefix.size()), error);
    }
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0) {
        return openPostgresDatabase(address, error);
    }
    error = "the database must be sqlite:PATH or postgresql://…";
    return nullptr;
}
