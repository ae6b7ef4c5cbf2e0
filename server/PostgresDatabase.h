#pragma once

#include <memory>
#include <string>

#include "SqlDatabase.h"

/// The shared store: PostgreSQL through libpqxx, for several server processes on one database.
/// A pool of connections, each preparing the server's statements on first use; the tables are
/// created on first start under an advisory lock, so processes starting together do not race.
std::unique_ptr<SqlDatabase> openPostgresDatabase(const std::string& address, std::string& error);
