// Invariants over many seeded games played by a random player.

#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "BoardTestSupport.h"
#include "LogCapture.h"
#include "board/LevelFileReader.h"
#include "board/LevelResolver.h"

namespace {

/// Keeps its own account of which cells are empty and checks every report against it, and that
/// the score and the collected counts only grow.
class InvariantListener : public CGridListener {
public:
    // Copies the state of all 11 by 11 cells, border included. It therefore has to be built after
    // the level is loaded and before the resolver starts to report changes.
    explicit InvariantListener(const CGrid& grid) : grid_(grid) {
        for (int x = 0; x <= 10; ++x) {
            for (int y = 0; y <= 10; ++y) {
                empty_[x][y] = grid.getCells().Get(x, y).destroyed;
            }
        }
        remember();
    }

    void OnNewTile(CCCell c) override {
        expectEmpty(c, "a new potion");
        empty_[c.x][c.y] = false;
        check();
    }
    void OnMoveTile(CCCell from, CCCell to) override {
        // The target is checked before the map changes. The source is then marked empty, so
        // another potion falling into it next is accepted.
        expectEmpty(to, "a falling potion");
        empty_[to.x][to.y] = false;
        empty_[from.x][from.y] = true;
        check();
    }
    void OnDestroyTile(CCCell c) override { destroyed(c); }
    // Collecting empties a cell just as destroying does, so both go through the same check.
    void OnCollectTile(CCCell c) override { destroyed(c); }
    // This report and the ones below leave the map of empty cells as it is and check the totals
    // alone.
    void OnThawTile(CCCell) override { check(); }
    void OnUnblockTile(CCCell) override { check(); }
    void OnChangeTile(CCCell) override { check(); }
    void OnSwapTile(CCCell, CCCell) override { check(); }
    void OnMakeRadioActive(CCCell) override { check(); }

    /// Also called between moves.
    void check() {
        if (GameData.levelScore < score_) {
            fail("the score went down");
        }
        for (int i = 0; i < 100; ++i) {
            if (GameData.levelCollected[i] < collected_[i]) {
                fail("a collected count went down");
            }
        }
        // The current values become the new lower limit, so each check compares with the one
        // before it and not with the start of the game.
        remember();
    }

    std::vector<std::string> failures;

private:
    void destroyed(CCCell c) {
        if (grid_.IsCellOutOfBounds(c) || empty_[c.x][c.y]) {
            fail("an empty cell or one off the field was destroyed");
        }
        empty_[c.x][c.y] = true;
        check();
    }
    void expectEmpty(CCCell c, const char* what) {
        if (grid_.IsCellOutOfBounds(c) || !empty_[c.x][c.y]) {
            fail(std::string(what) + " landed in a cell that was not empty");
        }
    }
    void remember() {
        score_ = GameData.levelScore;
        std::copy(std::begin(GameData.levelCollected), std::end(GameData.levelCollected), collected_.begin());
    }
    void fail(const std::string& what) {
        // The list stops at five, since one wrong cell can set off many later failures.
        if (failures.size() < 5) {
            failures.push_back(what);
        }
    }

    const CGrid& grid_;
    bool empty_[11][11] = {};
    int score_ = 0;
    std::array<int, 100> collected_{};
};

/// A line of three that the wave would have cleared, described; empty when there is none.
std::string lineLeftOn(const CGrid& grid) {
    // A cell off the field is ruled out first, so the other questions are put to the grid for
    // cells on it only. This matters for cells two steps away: from x = 9 the third cell would be
    // at 11.
    const auto free = [&](CCCell c) {
        return !grid.IsCellOutOfBounds(c) && !grid.cellIsDestroyed(c) && grid.cellGetBlocked(c) == 0 &&
               !grid.cellIsRadioactive(c);
    };
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            const CCCell c{x, y};
            const char code = grid.cellToCode(c);
            if (code == ' ' || code == 'E' || !free(c) || !grid.cellIsDestroyable(c)) {
                continue;
            }
            // Looking towards larger x and larger y is enough, because a line running the other
            // way is found from its other end.
            for (const CCCell d : {CCCell{1, 0}, CCCell{0, 1}}) {
                const CCCell b{x + d.x, y + d.y};
                const CCCell e{x + 2 * d.x, y + 2 * d.y};
                if (free(b) && free(e) && grid.cellToCode(b) == code && grid.cellToCode(e) == code) {
                    std::ostringstream text;
                    text << "line of " << code << " from " << x << "," << y;
                    return text.str();
                }
            }
        }
    }
    return {};
}

bool borderUntouched(const CGrid& grid) {
    for (int i = 0; i <= 10; ++i) {
        // Rows and columns 0 and 10 frame the 9 by 9 field. The corners are visited twice, which
        // changes nothing.
        for (const auto& [x, y] : {std::pair{i, 0}, std::pair{i, 10}, std::pair{0, i}, std::pair{10, i}}) {
            if (!(grid.getCells().Get(x, y) == CCCellData{})) {
                return false;
            }
        }
    }
    return true;
}

/// The swaps that make a line, found cell by cell with the hint rule of one direction, in the
/// order lineMoves() lists them.
std::vector<std::pair<CCCell, CCCell>> lineMovesCellByCell(const CGrid& grid) {
    std::vector<std::pair<CCCell, CCCell>> moves;
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            // Looking up and right from each cell visits a neighbouring pair once, from its cell
            // with the smaller coordinate.
            for (const CCCell next : {CCCell{x, y + 1}, CCCell{x + 1, y}}) {
                // A pair gives one entry even when both directions make a line, and the first
                // direction wins. This order matters, because the test compares the two lists
                // element by element.
                if (grid.moveMakesLine({x, y}, next)) {
                    moves.push_back({{x, y}, next});
                } else if (grid.moveMakesLine(next, {x, y})) {
                    moves.push_back({next, {x, y}});
                }
            }
        }
    }
    return moves;
}

/// A random swap among those the hint rule says make a line.
bool chooseSwap(const CGrid& grid, RandomSource& player, CCCell& a, CCCell& b) {
    // All four neighbours are tried, so a pair that the rule accepts in both directions is listed
    // twice and has two chances of being drawn.
    std::vector<std::pair<CCCell, CCCell>> swaps;
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            for (const CCCell n : {CCCell{x, y + 1}, CCCell{x + 1, y}, CCCell{x, y - 1}, CCCell{x - 1, y}}) {
                if (grid.moveMakesLine({x, y}, n)) {
                    swaps.push_back({{x, y}, n});
                }
            }
        }
    }
    // With no swap to offer, a and b keep their old contents and the caller must not use them. The
    // index below also needs a list that is not empty.
    if (swaps.empty()) {
        return false;
    }
    std::tie(a, b) = swaps[static_cast<size_t>(player.below(static_cast<int>(swaps.size())))];
    return true;
}

// GoogleTest takes letters, digits and underscores in these names but no dot, so "basic.xml"
// becomes "basic".
std::string levelName(const ::testing::TestParamInfo<const char*>& level) {
    const std::string file = level.param;
    return file.substr(0, file.find('.'));
}

class BoardPropertyTest : public ::testing::TestWithParam<const char*> {};

// Plays 30 games on each level with up to 30 moves in each. The seeds are fixed, so the seed and
// move in a failure message lead back to the same board.
TEST_P(BoardPropertyTest, SeededRandomGamesKeepTheBoardsInvariants) {
    LogCapture log;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        // The score and the collected counts live in the global GameData, so they are cleared
        // before the listener takes its first reading.
        GameData.resetLevelRun();
        RandomSource random;
        random.seed(seed);
        // The player draws from a generator of its own, so choosing a swap uses up none of the
        // board's numbers. In game 2 the board is seeded with 2 and the player with 15838.
        RandomSource player;
        player.seed(seed * 7919u);
        CGrid grid;
        grid.setRandomSource(&random);
        LevelResolver resolver(grid);
        int goalKinds = 0;
        ASSERT_TRUE(
            LevelFileReader().load(std::string(VIALORA_FIXTURES_DIR) + "/" + GetParam(), grid, goalKinds));
        InvariantListener invariants(grid);
        resolver.setObserver(&invariants);
        resolver.start();
        for (int move = 0; move < 30 && resolver.result() == LevelResolver::Result::Playing; ++move) {
            CCCell a, b;
            // A board without a swap ends this game early and is not a failure.
            if (!chooseSwap(grid, player, a, b)) {
                break;
            }
            // The hint rule has accepted this swap, so a refusal would mean that the resolver and
            // the rule disagree.
            EXPECT_TRUE(resolver.playSwap(a, b)) << "seed " << seed << " move " << move;
            // Catches a change to the totals made after the last tile report of the move.
            invariants.check();
            EXPECT_EQ(lineLeftOn(grid), "") << "seed " << seed << " move " << move;
            EXPECT_TRUE(borderUntouched(grid)) << "seed " << seed << " move " << move;
            EXPECT_EQ(grid.lineMoves(), lineMovesCellByCell(grid)) << "seed " << seed << " move " << move;
        }
        EXPECT_EQ(invariants.failures, std::vector<std::string>{}) << "seed " << seed;
    }
    // The log is captured across all the seeds, so one such line in one game fails the whole
    // level.
    EXPECT_FALSE(log.contains("Array index out of bounds!!!!!!!!"));
    EXPECT_FALSE(log.containsPrefix("Board did not settle"));
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardPropertyTest,
                         ::testing::Values("basic.xml", "obstacles.xml", "poison.xml", "timed.xml"),
                         levelName);

}  // namespace
