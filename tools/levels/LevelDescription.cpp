/*
 * Summarises a level by loading it into a temporary grid and reading the result back. The limit,
 * score and goals arrive in the global GameData, the colours and cells in the grid. A call
 * therefore overwrites the GameData of a running level, and calls must not overlap.
 */
#include "LevelDescription.h"

#include <optional>

#include "board/CGrid.h"
#include "board/LevelFileReader.h"
#include "platform/Log.h"
#include "platform/RandomSource.h"
#include "state/CGameData.h"

namespace {

void addPart(std::string& list, int count, const std::string& what) {
    // Zero counts leave no trace: 12 holes, no bombs and 2 radioactive cells give "12 holes, 2
    // radioactive".
    if (count > 0) {
        list += (list.empty() ? "" : ", ") + std::to_string(count) + " " + what;
    }
}

}  // namespace

LevelDescription describeLevel(const std::string& path, const std::string& text) {
    const auto previousSink = Log::setSink([](const std::string&) {});
    // GameData outlives the call, so it is reset before loading to keep an earlier level's values
    // out of this description.
    GameData.resetLevelRun();
    RandomSource random;
    CGrid grid;
    grid.setRandomSource(&random);
    int goalKinds = 0;
    LevelDescription description;
    // The reader is handed the text already in memory, whatever path it asks for.
    if (LevelFileReader([&text](const std::string&) {
            return std::optional<std::string>(text);
        }).load(path, grid, goalKinds)) {
        // A value of -1 marks a limit that is not in use, so a level is timed only when moves are
        // unused and seconds are set.
        description.timed = GameData.movesLeft == -1 && GameData.secondsLeft != -1;
        description.limit = description.timed ? GameData.secondsLeft : GameData.movesLeft;
        description.score = GameData.targetScore;
        description.colors = grid.getColors();
        // The order must match the indices of GameData.levelGoals.
        static const char* const kGoalNames[10] = {"poison", "red",    "yellow", "blue",    "green",
                                                   "orange", "violet", "frozen", "blocked", "super"};
        for (int i = 0; i <= 9; ++i) {
            if (GameData.levelGoals[i] > 0) {
                description.goals += (description.goals.empty() ? "" : ", ") + std::string(kGoalNames[i]) +
                                     " " + std::to_string(GameData.levelGoals[i]);
            }
        }
        int holes = 0, radioactive = 0, bombs = 0, zaps = 0, supers = 0, empties = 0;
        for (int x = 1; x <= 9; ++x) {
            for (int y = 1; y <= 9; ++y) {
                const CCCell cell{x, y};
                // Each comparison adds 0 or 1, and one cell may count in several totals, such as a
                // radioactive bomb.
                holes += grid.cellToCode(cell) == ' ';
                empties += grid.cellToCode(cell) == 'E';
                radioactive += grid.cellIsRadioactive(cell);
                bombs += grid.cellToType(cell) == 2;
                zaps += grid.cellToType(cell) == 3;
                supers += grid.cellToType(cell) == 4;
            }
        }
        addPart(description.obstacles, holes, "holes");
        addPart(description.obstacles, empties, "empty");
        addPart(description.obstacles, grid.getEmptyProbability(), "% empty refills");
        addPart(description.obstacles, radioactive, "radioactive");
        addPart(description.obstacles, bombs, "bomb");
        addPart(description.obstacles, zaps, "zap");
        addPart(description.obstacles, supers, "super");
    }
    // Reached whether or not loading worked, so the caller's log sink comes back either way.
    Log::setSink(previousSink);
    return description;
}
