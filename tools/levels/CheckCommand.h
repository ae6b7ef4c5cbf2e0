#pragma once

#include <string>
#include <vector>

/// `check FILE|FOLDER...`: prints every problem; 0 when there is none, 1 otherwise, 2 on usage.
int runCheckCommand(const std::vector<std::string>& arguments, const char* usage);
