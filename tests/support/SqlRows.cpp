/*
 * Runs SQL through sqlite3_exec, whose callback appends one string per row to the result vector.
 * sqlInt builds on that and parses the front of the first row.
 */
#include "SqlRows.h"

#include <sqlite3.h>

#include <cstdlib>

std::vector<std::string> sqlRows(const std::string& file, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        // Each row's columns joined by '|', NULL written as such.
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int columns, char** values, char**) {
                std::string row;
                for (int i = 0; i < columns; ++i) {
                    row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                }
                static_cast<std::vector<std::string>*>(out)->push_back(row);
                return 0;
            },
            &rows, nullptr);
    }
    // A failed open usually still leaves a handle to release, so the close stands outside the
    // branch; closing null does nothing.
    sqlite3_close(db);
    return rows;
}

int sqlInt(const std::string& file, const std::string& sql) {
    const std::vector<std::string> rows = sqlRows(file, sql);
    if (rows.empty() || rows.front() == "NULL") {
        return -1;
    }
    // Cuts at the first separator: "7|x" gives 7.
    return std::atoi(rows.front().substr(0, rows.front().find('|')).c_str());
}
