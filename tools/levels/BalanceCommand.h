#pragma once

#include <string>
#include <vector>

/// `balance FILE|FOLDER... --games N ...`: measures the levels with the bots and prints or writes
/// the report; 0 when every level was measured, 1 for a bad or missing level, 2 on usage.
int runBalanceCommand(const std::vector<std::string>& arguments, const char* usage);
