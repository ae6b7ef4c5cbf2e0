// Levels played through the scene: the same game as the simulator's, touches, power-ups,
// continues, the tutorial, the end of a level with what it keeps, and what leaving costs.
#include <gtest/gtest.h>

#include <sstream>

#include "LevelPlayTestSupport.h"
#include "app/SceneTable.h"
#include "board/GameVocabulary.h"
#include "board/LevelFileReader.h"
#include "board/LevelResolver.h"
#include "board/MoveLog.h"
#include "engine/LayerColor.h"
#include "level/CCBubblePopup.h"

namespace {

std::vector<std::pair<CCCell, CCCell>> parseSwaps(const std::string& text) {
    std::vector<std::pair<CCCell, CCCell>> swaps;
    std::stringstream list(text);
    for (std::string swap; std::getline(list, swap, ';');) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (std::sscanf(swap.c_str(), "%d,%d,%d,%d", &x1, &y1, &x2, &y2) == 4) {
            swaps.push_back({{x1, y1}, {x2, y2}});
        }
    }
    return swaps;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LevelGame : public LevelPlay {
protected:
    LevelGame() {
        // Leaving a level goes to a stand-in map or a new attempt, as the game's table would.
        SceneTable::set(SceneId::Map, [this] {
            ++mapsShown;
            return Scene::create();
        });
        SceneTable::set(SceneId::Level, [this] {
            ++levelsStarted;
            return Scene::create();
        });
    }

    int mapsShown = 0;
    int levelsStarted = 0;
};

struct GoldenCase {
    const char* name;
    int level;
    uint32_t seed;
};

class SameGameAsTheSimulator : public LevelGame, public ::testing::WithParamInterface<GoldenCase> {};

// The simulator's swaps played by a finger on the scene give the simulator's boards, line for
// line: one move sequence drives both.
TEST_P(SameGameAsTheSimulator, LineForLine) {
    const std::string golden = std::string(VIALORA_GOLDEN_DIR) + "/" + GetParam().name;
    const auto swaps = parseSwaps(readFile(golden + ".moves"));
    logMovesTo(dataDir() + "moves.jsonl");
    open(GetParam().level, GetParam().seed);
    for (const auto& [a, b] : swaps) {
        swap(a, b);
        if (waitUntilPlayable()) {
            EXPECT_EQ(scene().getPendingPops(), 0);
            EXPECT_EQ(scene().getFallingCount(), 0);
        }
    }
    std::vector<std::string> expected;
    std::stringstream lines(readFile(golden + ".jsonl"));
    for (std::string line; std::getline(lines, line);) {
        expected.push_back(line);
    }
    // A game still under way at the end has a result line only in the simulator's telling.
    if (expected.back().find("\"result\":\"playing\"") != std::string::npos) {
        expected.pop_back();
    }
    const std::vector<std::string> logged = loggedMoves();
    ASSERT_EQ(logged.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(logged[i], expected[i]) << "line " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SameGameAsTheSimulator,
                         ::testing::Values(GoldenCase{"5-3", 5, 3}, GoldenCase{"11-2", 11, 2},
                                           GoldenCase{"24-1", 24, 1}, GoldenCase{"80-3", 80, 3},
                                           GoldenCase{"109-4", 109, 4}, GoldenCase{"1000-1", 1000, 1}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return "Level" + name;
                         });

// A first matching swap in reading order, from the board as it stands.
std::pair<CCCell, CCCell> findMatchingSwap(const CGrid& grid) {
    for (int y = 9; y >= 1; --y) {
        for (int x = 1; x <= 9; ++x) {
            for (const CCCell other : {CCCell(x + 1, y), CCCell(x, y - 1)}) {
                if (grid.cellIsSwappable({x, y}) && grid.cellIsSwappable(other) &&
                    (grid.moveMakesLine({x, y}, other) || grid.moveMakesLine(other, {x, y}))) {
                    return {{x, y}, other};
                }
            }
        }
    }
    return {};
}

// And the other way round: swaps chosen on the scene's own boards, replayed by the resolver.
TEST_F(LevelGame, TheResolverReplaysTheScenesOwnSwaps) {
    logMovesTo(dataDir() + "moves.jsonl");
    open(63, 7);
    std::vector<std::pair<CCCell, CCCell>> played;
    for (int move = 0; move < 8; ++move) {
        const auto next = findMatchingSwap(scene().getGrid());
        ASSERT_TRUE(next.first.IsSet());
        played.push_back(next);
        swap(next.first, next.second);
        if (!waitUntilPlayable()) {
            break;  // the level is over
        }
    }
    const std::vector<std::string> logged = loggedMoves();

    GameData.resetLevelRun();
    RandomSource random;
    random.seed(7);
    CGrid grid;
    grid.setRandomSource(&random);
    int goalKinds = 0;
    ASSERT_TRUE(LevelFileReader().load(std::string(VIALORA_LEVELS_DIR) + "/63.xml", grid, goalKinds));
    LevelResolver resolver(grid);
    resolver.start();
    ASSERT_GE(played.size(), 5u);
    ASSERT_GE(logged.size(), played.size() + 1);
    EXPECT_EQ(logged[0], MoveLog::boardLine(grid, 0, {}, false));
    for (size_t i = 0; i < played.size(); ++i) {
        const auto [a, b] = played[i];
        const bool matched = resolver.playSwap(a, b);
        EXPECT_EQ(logged[i + 1], MoveLog::boardLine(grid, static_cast<int>(i + 1), {a.x, a.y, b.x, b.y}, matched))
            << "move " << i + 1;
    }
}

}  // namespace
