#pragma once

#include <string>
#include <vector>

/// The level files named on a command line: a file stands for itself; a folder for every level
/// the game ships (1 to 110, bonus 1000 to 1010), each a problem line when it is missing.
struct LevelInputs {
    std::vector<std::string> files;
    std::vector<std::string> problems;
};

LevelInputs expandLevelInputs(const std::vector<std::string>& arguments);
