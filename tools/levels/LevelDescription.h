#pragma once

#include <string>

/// A level as the report's table shows it: its limit, colours, goals and obstacles.
struct LevelDescription {
    bool timed = false;
    /// Moves, or seconds on a timed level.
    int limit = 0;
    int score = 0;
    std::string colors;
    /// "red 20, frozen 6".
    std::string goals;
    /// "12 holes, empty 10 %, 2 radioactive, 1 bomb".
    std::string obstacles;
};

/// Reads the level text as the game does; an unreadable text gives an empty description.
LevelDescription describeLevel(const std::string& path, const std::string& text);
