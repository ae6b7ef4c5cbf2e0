/*
 * Checks what a hit does to a potion, what its destruction sets off around it and how the columns
 * fill up again. The cases lay out a board with setRows, hit it through DestroyCell, OnDestroyCell
 * or checkForCombinations, then read the cells, the listener's reports and the totals in GameData.
 * A destroyed cell stays in place until makeTilesFall fills it, and onFallComplete afterwards lets
 * radioactivity spread. SetUp resets GameData but setRows does not, so totals add up over the
 * boards of one test.
 */
#include <gtest/gtest.h>

#include <limits>

#include "BoardTestSupport.h"
#include "LogCapture.h"

namespace {

class CGridDestroyTest : public BoardTest {
protected:
    int countRadioactive() const {
        return countCells([this](CCCell c) { return grid.cellIsRadioactive(c); });
    }
};

TEST_F(CGridDestroyTest, EachHitTakesOneLayer) {
    setRows({});
    const CCCell cell{4, 4};
    grid.cellSetFrozen(cell);
    grid.cellSetBlocked(cell, 2);
    const struct {
        // Only the hit that destroys the potion answers 1; thawing, lowering a blocker and hitting
        // a destroyed cell answer 0.
        int answer;
        bool frozen;
        int blocked;
        bool destroyed;
        const char* report;
    } hits[] = {
        {0, false, 2, false, "thaw 4,4"},    {0, false, 1, false, "unblock 4,4"},
        {0, false, 0, false, "unblock 4,4"}, {1, false, 0, true, "destroy 4,4"},
        {0, false, 0, true, nullptr},
    };
    int score = 0;
    for (const auto& hit : hits) {
        events.events.clear();
        EXPECT_EQ(grid.DestroyCell(cell), hit.answer);
        EXPECT_EQ(grid.cellIsFrozen(cell), hit.frozen);
        EXPECT_EQ(grid.cellGetBlocked(cell), hit.blocked);
        EXPECT_EQ(grid.cellIsDestroyed(cell), hit.destroyed);
        if (hit.report) {
            // The four hits that change something bring 20 points each, 80 in all; the fifth finds
            // the cell destroyed and adds nothing.
            score += 20;
            EXPECT_EQ(events.events, std::vector<std::string>{hit.report});
        }
    }
    EXPECT_EQ(GameData.levelScore, score);
    EXPECT_EQ(GameData.levelCollected[7], 1);
    // Two hits take the blocker from 2 to 0, yet it is counted once.
    EXPECT_EQ(GameData.levelCollected[8], 1);
    EXPECT_EQ(GameData.levelCollected[CGrid::colorToIndex(grid.cellToCode(cell))], 1);
}

TEST_F(CGridDestroyTest, AScoreAtTheTopStaysThereInsteadOfWrapping) {
    setRows({"RRR......"});
    // Three destroyed reds are worth 60, but only 30 fit below the maximum, so a plain addition
    // would overflow int.
    GameData.levelScore = std::numeric_limits<int>::max() - 30;
    ASSERT_TRUE(grid.checkForCombinations(false));
    EXPECT_EQ(GameData.levelScore, std::numeric_limits<int>::max());
}

TEST_F(CGridDestroyTest, ABlockerLosesOneLevelPerWave) {
    setRows({".R.......", "RRR......"});
    grid.cellSetBlocked({2, 2}, 2);
    ASSERT_TRUE(grid.checkForCombinations(false));
    EXPECT_EQ(grid.cellGetBlocked({2, 2}), 1);
    // Three reds and one hit on the blocker. The red at (2,2) is not part of the line; it is hit
    // because (2,1) below it is destroyed.
    EXPECT_EQ(GameData.levelScore, 4 * 20);
    setRows({".R.......", "RRR......"});
    grid.cellSetBlocked({2, 2}, 1);
    ASSERT_TRUE(grid.checkForCombinations(false));
    EXPECT_EQ(grid.cellGetBlocked({2, 2}), 0);
    // This total covers both waves: the step from 2 to 1 added nothing, the step from 1 to 0 added
    // one.
    EXPECT_EQ(GameData.levelCollected[8], 1);
}

TEST_F(CGridDestroyTest, CollectibleCodesAreReportedAsCollected) {
    setRows({"RRRYYY..."});
    grid.setCollectibleColors("Y");
    grid.checkForCombinations(false);
    // Being collectible changes the report, not the count: the yellows still add to their colour's
    // entry, as the reds do.
    EXPECT_EQ(events.count("collect"), 3);
    EXPECT_EQ(events.count("destroy"), 3);
    EXPECT_EQ(GameData.levelCollected[1], 3);
    EXPECT_EQ(GameData.levelCollected[2], 3);
}

TEST_F(CGridDestroyTest, EmptyPotionsBurstNextToADestroyedPotionButDoNotPassItOn) {
    setRows({".........", "...E.EE..", "....E....", "........."});
    grid.cellSetCode({5, 3}, 'R', false);
    EXPECT_EQ(grid.OnDestroyCell({5, 3}), 1);
    EXPECT_TRUE(grid.cellIsDestroyed({4, 3}));
    EXPECT_TRUE(grid.cellIsDestroyed({6, 3}));
    EXPECT_TRUE(grid.cellIsDestroyed({5, 2}));
    EXPECT_FALSE(grid.cellIsDestroyed({7, 3}));  // next to an empty potion only
    // Three of the four empties burst. The one at (7,3) touches (6,3), but a burst empty does not
    // hit its own neighbours.
    EXPECT_EQ(GameData.levelCollected[99], 3);
}

TEST_F(CGridDestroyTest, AnEmptyPotionNextToTwoDestroyedPotionsBurstsOnce) {
    setRows({".........", ".E.......", "........."});
    grid.OnDestroyCell({1, 2});
    grid.OnDestroyCell({2, 1});
    // Both destroyed potions touch (2,2). The second finds it already destroyed, so the score
    // holds two potions and one empty.
    EXPECT_EQ(events.count("destroy 2,2"), 1);
    EXPECT_EQ(GameData.levelScore, 3 * 20);
}

TEST_F(CGridDestroyTest, DestroyingAPotionHitsBlockedAndRadioactiveNeighbours) {
    setRows({});
    grid.cellSetBlocked({4, 5}, 3);
    grid.cellSetRadioactive({5, 6});
    grid.cellSetFrozen({6, 5});
    grid.OnDestroyCell({5, 5});
    EXPECT_EQ(grid.cellGetBlocked({4, 5}), 2);
    EXPECT_FALSE(grid.cellIsRadioactive({5, 6}));
    // Frost is not touched by a neighbour's destruction; it takes a hit on the cell itself.
    EXPECT_TRUE(grid.cellIsFrozen({6, 5}));
}

TEST_F(CGridDestroyTest, PowersSetEachOtherOff) {
    setRows({});
    setPower({5, 5}, 3);
    setPower({2, 5}, 2);
    setPower({5, 9}, 2);
    grid.OnDestroyCell({5, 5});
    // The row and the column, the bomb in the row with its square, the bomb in the column.
    EXPECT_TRUE(grid.cellIsDestroyed({1, 4}));
    EXPECT_TRUE(grid.cellIsDestroyed({3, 6}));
    EXPECT_TRUE(grid.cellIsDestroyed({6, 8}));
    // The zap takes 9 + 9 - 1 = 17 cells. The bomb at (2,5) covers nine, three of them in row 5,
    // so it adds 6. The bomb at (5,9) loses a row to the top edge and covers six, two of them in
    // column 5, so it adds 4.
    EXPECT_EQ(countDestroyed(), 17 + 6 + 4);
}

TEST_F(CGridDestroyTest, ADestroyedSuperClearsARandomColourOfAllSix) {
    grid.setColors("RYBG");
    int boardsCleared = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        random.seed(seed);
        setRows({});  // the filler is orange, violet and green
        setPower({5, 5}, 4);
        grid.OnDestroyCell({5, 5});
        // The super itself is one destroyed cell, so more than one means that the drawn colour was
        // on the board. Three of the six colours are, which makes about 15 of 30 seeds likely; the
        // bounds below leave wide room.
        boardsCleared += countDestroyed() > 1 ? 1 : 0;
    }
    EXPECT_GT(boardsCleared, 5);
    EXPECT_LT(boardsCleared, 25);
}

TEST_F(CGridDestroyTest, PotionsFallAndNewOnesDropIn) {
    setRows({});
    const char above = grid.cellToCode({3, 2});
    grid.DestroyCell({3, 1});
    ASSERT_TRUE(grid.makeTilesFall());
    EXPECT_EQ(grid.cellToCode({3, 1}), above);
    EXPECT_EQ(events.count("move 3,2>3,1"), 1);
    // The eight potions in rows 2 to 9 each drop one row, which leaves only (3,9) to be filled
    // with a new one.
    EXPECT_EQ(events.count("move"), 8);
    EXPECT_EQ(events.count("new 3,9"), 1);
    EXPECT_EQ(countDestroyed(), 0);
    EXPECT_FALSE(grid.makeTilesFall());
}

TEST_F(CGridDestroyTest, AFixedPotionHoldsTheCellsBelowItUntilFreed) {
    setRows({});
    grid.DestroyCell({3, 1});
    grid.cellSetFrozen({3, 2});
    // The frozen potion cannot move, and those above cannot pass it, so nothing falls and (3,1)
    // stays destroyed.
    EXPECT_FALSE(grid.makeTilesFall());
    EXPECT_TRUE(grid.cellIsDestroyed({3, 1}));
    grid.DestroyCell({3, 2});  // thaws
    ASSERT_TRUE(grid.makeTilesFall());
    EXPECT_FALSE(grid.cellIsDestroyed({3, 1}));
}

TEST_F(CGridDestroyTest, PotionsFallThroughHolesAndHolesStayEmpty) {
    setRows({"..  .....", "..  .....", ".........", "..  .....", "........."});
    grid.DestroyCell({3, 1});
    grid.DestroyCell({4, 3});
    grid.makeTilesFall();
    EXPECT_EQ(grid.cellToCode({3, 2}), ' ');
    EXPECT_EQ(grid.cellToCode({3, 4}), ' ');
    // The hole at (3,2) is skipped, not filled: the potion from row 3 lands two rows lower in a
    // single move.
    EXPECT_EQ(events.count("move 3,3>3,1"), 1);
    EXPECT_EQ(events.count("new 4,9"), 1);
    EXPECT_EQ(countDestroyed(), 0);
}

TEST_F(CGridDestroyTest, AColumnBelowHolesGetsItsNewPotionsFromAbove) {
    setRows({"....     ", "....     ", "....     ", "....     ", "....     ", "....     ", "....     ",
             "....     ", "........."});
    grid.DestroyCell({7, 1});
    grid.makeTilesFall();
    // Rows 2 to 9 of column 7 are holes, so no potion can move down and the new one appears
    // directly in row 1.
    EXPECT_EQ(events.events, (std::vector<std::string>{"destroy 7,1", "new 7,1"}));
}

TEST_F(CGridDestroyTest, RadioactivitySpreadsOneCellPerMoveAndNotAfterACure) {
    LogCapture log;
    setRows({});
    grid.cellSetRadioactive({5, 5});
    grid.cellSetRadioactive({1, 1});
    grid.cellSetRadioactive({9, 9});
    grid.onFallComplete();
    EXPECT_EQ(countRadioactive(), 4);
    grid.onFallComplete();
    EXPECT_EQ(countRadioactive(), 5);
    EXPECT_EQ(events.count("radioactive"), 2);
    EXPECT_TRUE(log.contains("found one to make radioactive..."));
    grid.DestroyCell({5, 5});  // a cure
    grid.onFallComplete();
    // The cure brings five down to four, and this fall adds none because of it. The pause lasts
    // for one fall only, as the next count shows.
    EXPECT_EQ(countRadioactive(), 4);
    grid.onFallComplete();
    EXPECT_EQ(countRadioactive(), 5);
}

TEST_F(CGridDestroyTest, RadioactivityHasNowhereToGoPastHolesAndFixedCells) {
    setRows({" F.......", "FRF......", " F......."});
    grid.cellSetRadioactive({2, 2});
    for (CCCell cell : {CCCell{1, 2}, CCCell{3, 2}, CCCell{2, 3}}) {
        grid.cellSetFrozen(cell);
    }
    // With a hole below and frozen cells on the other three sides, no direct neighbour is left.
    // The potions at (3,1) and (3,3) are free, so the count also shows that diagonals are not
    // used.
    grid.cellSetCode({2, 1}, ' ', false);
    grid.onFallComplete();
    EXPECT_EQ(countRadioactive(), 1);
}

TEST_F(CGridDestroyTest, DelayedDestroyHitsEveryPotionOfItsColour) {
    setRows({"R...R....", "R........"});
    grid.cellSetFrozen({5, 2});
    grid.handleSuperCombination('R', 3);
    EXPECT_TRUE(grid.delayedDestroy());
    EXPECT_TRUE(grid.cellIsDestroyed({1, 1}));
    // A fixed potion of the colour is hit too, but the hit goes into its frost.
    EXPECT_FALSE(grid.cellIsFrozen({5, 2}));
    EXPECT_FALSE(grid.needsDelayedDestroy());
    // The request is used up by the first call, so a second one has nothing to do.
    EXPECT_FALSE(grid.delayedDestroy());
}

}  // namespace
