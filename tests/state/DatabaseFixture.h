#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "FakeHostActivity.h"
#include "TempDir.h"
#include "state/SQLiteDatabase.h"

/// A real database file in a fresh temporary directory, reached through a fake host activity.
class DatabaseFixture : public ::testing::Test {
protected:
    std::string databaseFile() const { return dir.path() + "pellwick.db"; }

    /// Runs a query on a second connection and returns each row's columns joined by '|'.
    std::vector<std::string> query(const std::string& sql) const {
        sqlite3* db = nullptr;
        std::vector<std::string> rows;
        sqlite3_open(databaseFile().c_str(), &db);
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
        sqlite3_close(db);
        return rows;
    }

    TempDir dir;
    FakeHostActivity host{dir.path()};
};
