#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "FakeHostActivity.h"
#include "SqlRows.h"
#include "TempDir.h"
#include "state/SQLiteDatabase.h"

/// A real database file in a fresh temporary directory, reached through a fake host activity.
class DatabaseFixture : public ::testing::Test {
protected:
    std::string databaseFile() const { return dir.path() + "pellwick.db"; }

    /// Runs a query on a second connection and returns each row's columns joined by '|'.
    std::vector<std::string> query(const std::string& sql) const { return sqlRows(databaseFile(), sql); }

    TempDir dir;
    FakeHostActivity host{dir.path()};
};
