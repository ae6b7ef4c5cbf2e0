/*
 * Loads the level text into a real grid and judges it in two stages: first the cells as written,
 * then the same grid once the resolver has started and tried the tutorial swap. The order matters,
 * because the resolver may change the board.
 */
#include "TutorialRules.h"

#include <optional>

#include "board/CGrid.h"
#include "board/LevelFileReader.h"
#include "board/LevelResolver.h"
#include "platform/Log.h"
#include "platform/RandomSource.h"
#include "state/CGameData.h"

namespace {

constexpr CCCell kMoved{4, 5};
constexpr CCCell kTarget{5, 5};
// The two swapped cells and the target's two neighbours in column 5.
constexpr CCCell kLit[] = {{4, 5}, {5, 4}, {5, 5}, {5, 6}};

std::string boardCodes(const CGrid& grid) {
    std::string codes;
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            codes += grid.cellToCode({x, y});
        }
    }
    return codes;
}

}  // namespace

namespace TutorialRules {

std::vector<std::string> check(const std::string& path, const std::string& text) {
    std::vector<std::string> problems;
    const auto previousSink = Log::setSink([](const std::string&) {});
    // The run state is global, so what an earlier level left there is cleared before loading.
    GameData.resetLevelRun();
    RandomSource random;
    random.seed(1);
    CGrid grid;
    grid.setRandomSource(&random);
    int goalKinds = 0;
    // The reader gets the text from memory, whatever path it asks for.
    const LevelFileReader reader([&text](const std::string&) { return std::optional<std::string>(text); });
    reader.load(path, grid, goalKinds);
    const std::string written = boardCodes(grid);
    bool litCellsFree = true;
    for (const CCCell cell : kLit) {
        const char code = grid.cellToCode(cell);
        if (CGrid::colorToIndex(code) < 1 || CGrid::colorToIndex(code) > 6 || grid.cellIsFrozen(cell) ||
            grid.cellGetBlocked(cell) != 0 || grid.cellIsRadioactive(cell) || grid.cellToType(cell) != 1) {
            litCellsFree = false;
        }
    }
    const char moved = grid.cellToCode(kMoved);
    if (!litCellsFree) {
        problems.push_back(
            "tutorial: the lit cells (4, 5), (5, 4), (5, 5), (5, 6) must be plain colour potions");
    } else if (moved != grid.cellToCode({5, 4}) || moved != grid.cellToCode({5, 6}) ||
               moved == grid.cellToCode(kTarget)) {
        // A board that passes: red at (4, 5), (5, 4) and (5, 6), blue at (5, 5). The swap brings
        // red to (5, 5), and column 5 holds three reds.
        problems.push_back(
            "tutorial: swapping (4, 5) with (5, 5) must make a vertical line of three in column 5 "
            "(cells (4, 5), (5, 4), (5, 6) one colour, (5, 5) another)");
    }
    if (grid.testForCombinations()) {
        problems.push_back("tutorial: the board starts with a line");
    }
    LevelResolver resolver(grid);
    resolver.start();
    // The swap alters the grid, so it comes last and only when nothing was found before.
    if (boardCodes(grid) != written) {
        problems.push_back(
            "tutorial: the board changes before the first move (a line, or no move so it is shuffled)");
    } else if (problems.empty() && !resolver.playSwap(kMoved, kTarget)) {
        problems.push_back("tutorial: the swap of (4, 5) with (5, 5) makes no match");
    }
    Log::setSink(previousSink);
    return problems;
}

}  // namespace TutorialRules
