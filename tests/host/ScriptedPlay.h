#pragma once

// The fixture of whole games played by a script through the real game, headless, as a player
// would: taps and drags at window pixels on the 540 x 960 window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "SqlRows.h"
#include "ScriptedGame.h"

// The centre of board cell (x, y) in window pixels from the top-left, on the 540 x 960 window
// (cells of 56 pixels, the board's lower-left corner 18 pixels in and 228 up).
inline std::string cellPoint(int x, int y) {
    return std::to_string(18 + 56 * (x - 1) + 28) + " " + std::to_string(960 - (228 + 56 * (y - 1) + 28));
}

// A drag from one cell to its neighbour, starting at `time`.
inline std::string drag(double time, int x1, int y1, int x2, int y2) {
    std::ostringstream out;
    out << time << " down " << cellPoint(x1, y1) << "\n"
        << time + 0.05 << " move " << cellPoint(x2, y2) << "\n"
        << time + 0.15 << " up " << cellPoint(x2, y2) << "\n";
    return out.str();
}

class ScriptedPlay : public ScriptedGame {
protected:
    /// Level 0 opens the map after the title.
    int play(int level, const std::string& script) { return playIn("data", level, script); }

    /// A run whose save and moves log lie in their own folder of the test's.
    int playIn(const std::string& folder, int level, const std::string& script,
               AppDelegate::SceneFactory firstScene = nullptr) {
        HostOptions options;
        options.dataDir = folder;
        options.movesLog = movesLog(folder);
        return ScriptedGame::play(level, script, options, firstScene);
    }

    std::string movesLog(const std::string& folder = "data") const { return dir.path() + folder + "-moves.jsonl"; }
    std::vector<std::string> movesLogLines(const std::string& folder = "data") const {
        std::vector<std::string> lines;
        std::ifstream in(movesLog(folder));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::string save() const { return dir.path() + "data/pellwick.db"; }
    int stored(const std::string& name) const {
        return sqlInt(save(), "select value from var where name = '" + name + "'");
    }
    static std::string fileText(const std::string& path) {
        std::stringstream read;
        read << std::ifstream(path).rdbuf();
        return read.str();
    }

    LogCapture quiet;
};
