#pragma once

#include <optional>
#include <string>
#include <vector>

/// The rules every shipped level file keeps, beyond what the game's reader tolerates: the format
/// (required attributes, nine rows of nine cells, coordinates on the board), the design (four to
/// six colours, one limit, at most three goal kinds shown, goals that the board can meet) and the
/// tutorial board of level 1. Each problem is one line "PATH: problem".
namespace LevelRules {

/// The level number a file name stands for ("Levels/12.xml" → 12), or nothing.
std::optional<int> levelNumberOf(const std::string& path);

/// Every problem of one level file's text; empty when the level is fine. The level number
/// (from the file name) decides whether the tutorial rules apply.
std::vector<std::string> check(const std::string& path, const std::string& text);

/// The numbers the game's map and bonus buttons ask for: regular 1 to 110, bonus 1000 to 1010.
std::vector<int> shippedLevelNumbers();

}  // namespace LevelRules
