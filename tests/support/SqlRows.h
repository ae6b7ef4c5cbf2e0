#pragma once

#include <string>
#include <vector>

/// What a SQLite file holds, read on a connection of the test's own (waiting up to 5 s for
/// another connection's lock).
///
///     EXPECT_EQ(sqlRows(save, "SELECT name, value FROM var WHERE name = 'tokens'"),
///               std::vector<std::string>{"tokens|4"});
std::vector<std::string> sqlRows(const std::string& file, const std::string& sql);

/// The first column of the first row as a whole number; -1 when there is none.
int sqlInt(const std::string& file, const std::string& sql);
