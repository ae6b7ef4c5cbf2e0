#pragma once

#include <string>
#include <vector>

class CGrid;

/// The lines in which a played level is told, one JSON object each: the still board after each
/// swap (and at the start, move 0) and the result. vialora-sim prints them and the level scene
/// writes them (--moves-log), so the two can be compared line by line.
///
///     std::puts(MoveLog::boardLine(grid, 1, {4, 5, 5, 5}, true).c_str());
namespace MoveLog {

/// The board as rows from 9 (top) down to 1, one character per column.
struct BoardRows {
    explicit BoardRows(const CGrid& grid);
    std::vector<std::string> codes, types, frozen, blocked, radioactive, destroyed;
};

/// "move", "swap" (the two cells as x1, y1, x2, y2; empty at the start), "matched", "score",
/// "movesLeft", "secondsLeft", "collected" and "goals" (goal indices 0 to 9), then the board
/// from the top row down: "codes", "types", "frozen", "blocked", "radioactive", "destroyed".
std::string boardLine(const CGrid& grid, int move, const std::vector<int>& swap, bool matched);

/// "result" ("won", "lost" or "playing"), "score", "finalScore", "stars".
std::string resultLine(const std::string& result, int score, int finalScore, int stars);

}  // namespace MoveLog
