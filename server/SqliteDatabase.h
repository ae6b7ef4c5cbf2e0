#pragma once

#include <memory>
#include <string>

#include "SqlDatabase.h"

/// The embedded store: one SQLite file in WAL mode, created with its tables on first start.
/// Transactions run one at a time on one connection (SQLite has one writer anyway).
std::unique_ptr<SqlDatabase> openSqliteDatabase(const std::string& path, std::string& error);
