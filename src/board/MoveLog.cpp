/*
 * Turns the board and GameData's counters into lines of JSON text. BoardRows first copies the
 * cells into strings, which boardLine then writes after the move and the counters; resultLine only
 * formats what the caller has worked out. Nothing here changes the game.
 */
#include "board/MoveLog.h"

#include <algorithm>

#include "board/CGrid.h"
#include "board/JsonLine.h"
#include "state/CGameData.h"

namespace {

// Ten is GoalIndex::kCount; the array passed in must hold at least that many.
std::vector<int> firstTen(const int* values) {
    return std::vector<int>(values, values + 10);
}

}  // namespace

namespace MoveLog {

BoardRows::BoardRows(const CGrid& grid) {
    // Keeps a value to one character, so that string positions still match columns: 12 is shown as
    // 9.
    const auto digit = [](int value) { return static_cast<char>('0' + std::clamp(value, 0, 9)); };
    // Counting down puts row 9 at index 0 of each list.
    for (int y = 9; y >= 1; --y) {
        std::string c, t, f, b, r, d;
        for (int x = 1; x <= 9; ++x) {
            const CCCellData& data = grid.getCells().Get(x, y);
            c += data.code;
            t += digit(data.type);
            f += data.frozen ? '1' : '0';
            b += digit(data.blocked);
            r += data.radioactive ? '1' : '0';
            d += data.destroyed ? '1' : '0';
        }
        codes.push_back(c);
        types.push_back(t);
        frozen.push_back(f);
        blocked.push_back(b);
        radioactive.push_back(r);
        destroyed.push_back(d);
    }
}

std::string boardLine(const CGrid& grid, int move, const std::vector<int>& swap, bool matched) {
    const BoardRows rows(grid);
    JsonLine line;
    // Members appear in the order of these calls, so moving one changes the text of the line.
    line.add("move", move)
        .add("swap", swap)
        .add("matched", matched)
        .add("score", GameData.levelScore)
        .add("movesLeft", GameData.movesLeft)
        .add("secondsLeft", GameData.secondsLeft)
        .add("collected", firstTen(GameData.levelCollected))
        .add("goals", firstTen(GameData.levelGoals))
        .add("codes", rows.codes)
        .add("types", rows.types)
        .add("frozen", rows.frozen)
        .add("blocked", rows.blocked)
        .add("radioactive", rows.radioactive)
        .add("destroyed", rows.destroyed);
    return line.str();
}

std::string resultLine(const std::string& result, int score, int finalScore, int stars) {
    JsonLine line;
    line.add("result", result).add("score", score).add("finalScore", finalScore).add("stars", stars);
    return line.str();
}

}  // namespace MoveLog
