/*
 * Checks which letters end up in a cell, both when a board is first filled and when new potions
 * drop in. The start fill goes through cellSetCode with its last argument true, which draws a
 * colour in place of a colour letter; refills come from DestroyCell followed by makeTilesFall. The
 * two paths weigh the colours differently, so their shares are measured over many draws.
 */
#include <gtest/gtest.h>

#include <map>

#include "BoardTestSupport.h"
#include "LogCapture.h"

namespace {

class CGridFillTest : public BoardTest {
protected:
    // Looking right and up from each cell is enough, because any line has a leftmost or lowest
    // cell. The limits of 7 keep the third cell within column or row 9.
    static bool hasLineOfThree(const CGrid& grid) {
        for (int x = 1; x <= 9; ++x) {
            for (int y = 1; y <= 9; ++y) {
                const char c = grid.cellToCode({x, y});
                if (x <= 7 && grid.cellToCode({x + 1, y}) == c && grid.cellToCode({x + 2, y}) == c)
                    return true;
                if (y <= 7 && grid.cellToCode({x, y + 1}) == c && grid.cellToCode({x, y + 2}) == c)
                    return true;
            }
        }
        return false;
    }

    /// Fills the whole board with placeholders the way the level file does, row by row.
    static void randomFill(CGrid& board, char placeholder) {
        for (int y = 9; y >= 1; --y) {
            for (int x = 1; x <= 9; ++x) {
                board.cellSetCode({x, y}, placeholder, true);
            }
        }
    }

    /// Draws a new potion into the top-left cell again and again; answers the count of each code.
    std::map<char, int> refillDraws(int draws) {
        setRows({});
        std::map<char, int> counts;
        for (int i = 0; i < draws; ++i) {
            // Nothing lies above row 9, so the new potion lands in the very cell that was
            // destroyed and each round reads one fresh draw.
            grid.DestroyCell({1, 9});
            grid.makeTilesFall();
            ++counts[grid.cellToCode({1, 9})];
        }
        return counts;
    }
};

TEST_F(CGridFillTest, RandomFillNeverMakesALine) {
    LogCapture log;
    // Even three colours suffice. When a cell is filled, only the cells to its left and above it
    // are set, so at most two colours can be ruled out and one remains.
    for (const char* colors : {"RYBGOV", "RYB"}) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            CGrid board;
            board.setRandomSource(&random);
            random.seed(seed);
            board.setColors(colors);
            randomFill(board, 'R');
            EXPECT_FALSE(hasLineOfThree(board)) << colors << " seed " << seed;
        }
    }
    EXPECT_FALSE(log.containsPrefix("Unable to find"));
}

TEST_F(CGridFillTest, ColoursThatWouldCompleteALineAreNeverDrawn) {
    setRows({"..RR.YY.."});
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        random.seed(seed);
        // The pairs on both sides rule out R and Y; the B passed in is only a placeholder for the
        // draw.
        grid.cellSetCode({5, 1}, 'B', true);
        const char drawn = grid.cellToCode({5, 1});
        EXPECT_NE(drawn, 'R');
        EXPECT_NE(drawn, 'Y');
    }
}

TEST_F(CGridFillTest, NoColourLeftKeepsTheLetterAndLogs) {
    LogCapture log;
    setRows({"....G....", "....G....", "..RR.YY..", "....B....", "....B...."});
    grid.setColors("RYBG");
    // The pairs left, right, above and below rule out R, Y, G and B, which are all the colours
    // set. The placeholder O is not among them, so finding it proves that it was kept.
    grid.cellSetCode({5, 3}, 'O', true);
    EXPECT_EQ(grid.cellToCode({5, 3}), 'O');
    EXPECT_TRUE(log.contains("Unable to find a suitable color!!!!!!"));
}

TEST_F(CGridFillTest, NonColourCodesAndFixedFillAreWrittenAsGiven) {
    grid.cellSetCode({1, 1}, 'E', true);
    grid.cellSetCode({2, 1}, '!', true);
    grid.cellSetCode({3, 1}, 'X', true);
    grid.cellSetCode({4, 1}, 'R', false);
    EXPECT_EQ(grid.cellToCode({1, 1}), 'E');
    EXPECT_EQ(grid.cellToCode({2, 1}), '!');
    EXPECT_EQ(grid.cellToCode({3, 1}), 'X');
    EXPECT_EQ(grid.cellToCode({4, 1}), 'R');
    // Writing an X counts as adding a poison, even when it is placed directly.
    EXPECT_EQ(grid.getPoisonsAdded(), 1);
}

TEST_F(CGridFillTest, ARepeatedLetterCountsOnceInTheStartFillButTwiceInRefills) {
    grid.setColors("RRYB");
    std::map<char, int> start;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        grid.cellSetCode({5, 5}, 'R', true);  // isolated: every neighbour is "N"
        ++start[grid.cellToCode({5, 5})];
    }
    for (char c : {'R', 'Y', 'B'}) {
        // The start fill sees three different letters, a third each, although R is listed twice.
        EXPECT_NEAR(start[c] / 3000.0, 1.0 / 3.0, 0.04) << c;
    }
    const auto refill = refillDraws(4000);
    // A refill draws from the four listed letters, two of which are R, so R gets a half and Y a
    // quarter.
    EXPECT_NEAR(refill.at('R') / 4000.0, 0.5, 0.04);
    EXPECT_NEAR(refill.at('Y') / 4000.0, 0.25, 0.04);
}

TEST_F(CGridFillTest, EmptyPotionsJoinRefillsWithTheirProbability) {
    grid.setEmptyProbability(20);
    const auto refill = refillDraws(14000);
    // One chance in seven, beside the six colours, times 20 percent: about 400 of the 14000 draws.
    EXPECT_NEAR(refill.at('E') / 14000.0, 0.2 / 7.0, 0.008);
}

TEST_F(CGridFillTest, APendingPoisonTakesTheNextNewPotion) {
    GameData.levelGoals[0] = 2;
    setRows({"X........"});
    grid.checkForCombinations(false);  // the poison in the bottom row counts as brought down
    ASSERT_TRUE(grid.isPoisonPending());
    grid.makeTilesFall();
    EXPECT_EQ(grid.cellToCode({1, 9}), 'X');
    // One was placed by setRows and one dropped in.
    EXPECT_EQ(grid.getPoisonsAdded(), 2);
    EXPECT_FALSE(grid.isPoisonPending());
}

}  // namespace
