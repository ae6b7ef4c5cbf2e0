/*
 * Checks the player's side of the board: touches and drags, hints, the shuffle and undo.
 * touchesBegan picks the first cell and touchesMoved the second, answering a cell's tag or -1 for
 * nothing; exchanging the two cells is left to the caller. The shuffle likewise only reports its
 * swaps, and the recording listener carries them out, so without that listener the board would not
 * change. Undo works on snapshots that saveBoardState adds once the board has settled.
 */
#include <gtest/gtest.h>

#include <set>

#include "BoardTestSupport.h"
#include "LogCapture.h"

namespace {

class CGridInputTest : public BoardTest {};

TEST_F(CGridInputTest, TouchesOnFixedCellsOrOffTheBoardAreRefused) {
    setRows({});
    grid.cellSetFrozen({1, 1});
    grid.cellSetBlocked({2, 1}, 1);
    grid.cellSetRadioactive({3, 1});
    ASSERT_EQ(grid.touchesBegan(centre({5, 5})), grid.cellToTag({5, 5}));
    for (const Vec2 point :
         {centre({1, 1}), centre({2, 1}), centre({3, 1}), Vec2(-5.0f, 10.0f), Vec2(460.0f, 10.0f)}) {
        EXPECT_EQ(grid.touchesBegan(point), -1);
    }
    EXPECT_EQ(grid.getBeginCell(), CCCell(5, 5));
    // The refused touches did not replace the begin cell. The drag goes four rows down, but the
    // end cell is the direct neighbour.
    EXPECT_EQ(grid.touchesMoved(centre({5, 1})), grid.cellToTag({5, 4}));  // the gesture was kept
}

TEST_F(CGridInputTest, ADragChoosesTheNeighbourInItsDirection) {
    struct Case {
        CCCell begin;
        Vec2 point;
        CCCell end;
    };
    // The board starts at 0,0 with cells of 50, so the centre of (5,5) is 4 * 50 + 25 = 225 on
    // both axes. Only the direction matters: a point at 440 still chooses (6,5).
    const Case cases[] = {
        {{5, 5}, {225.0f, 275.0f}, {5, 6}},  {{5, 5}, {225.0f, 25.0f}, {5, 4}},
        {{5, 5}, {440.0f, 225.0f}, {6, 5}},  {{5, 5}, {5.0f, 225.0f}, {4, 5}},
        {{5, 9}, {225.0f, 470.0f}, {5, 10}},  // past the top edge
    };
    for (const Case& c : cases) {
        ASSERT_NE(grid.touchesBegan(centre(c.begin)), -1);
        EXPECT_EQ(grid.touchesMoved(c.point), grid.cellToTag(c.end));
        EXPECT_EQ(grid.getEndCell(), c.end);
        // A drag that has chosen its cell ends the gesture, so a caller gets one swap for each
        // touch.
        EXPECT_EQ(grid.touchesMoved(centre({1, 1})), -1);  // the gesture is over
    }
}

TEST_F(CGridInputTest, ADiagonalDragWaitsUntilItCrossesTheStartCellsRowOrColumn) {
    ASSERT_NE(grid.touchesBegan(centre({5, 5})), -1);
    EXPECT_EQ(grid.touchesMoved(centre({5, 5})), -1);
    EXPECT_EQ(grid.touchesMoved(centre({6, 6})), -1);
    EXPECT_EQ(grid.touchesMoved(centre({8, 7})), -1);
    // The diagonal points answered -1 without ending the gesture. This point shares column 5 with
    // the start, so the direction is clear at last.
    EXPECT_EQ(grid.touchesMoved(centre({5, 9})), grid.cellToTag({5, 6}));
    ASSERT_NE(grid.touchesBegan(centre({5, 5})), -1);
    grid.touchesCancelled();
    EXPECT_EQ(grid.touchesMoved(centre({5, 6})), -1);
}

TEST_F(CGridInputTest, CellSwapExchangesOnlyCodeAndType) {
    setRows({"RB......."});
    setPower({2, 1}, 2);
    grid.cellSetFrozen({2, 1});
    grid.cellSwap({1, 1}, {2, 1});
    EXPECT_EQ(grid.cellToCode({1, 1}), 'B');
    EXPECT_EQ(grid.cellToType({1, 1}), 2);
    // Frost belongs to the cell, not to the potion: the bomb leaves it behind and the red moves
    // into it.
    EXPECT_FALSE(grid.cellIsFrozen({1, 1}));
    EXPECT_TRUE(grid.cellIsFrozen({2, 1}));
}

TEST_F(CGridInputTest, AHintNamesThePotionToMoveAndTheTwoItLinesUpWith) {
    setRows({"..R......", "RR.R....."});  // (3,2) down makes RRR; (4,1) left makes it too
    ASSERT_TRUE(grid.checkForHint(CCCell{3, 2}));
    EXPECT_EQ(grid.getHintTag(0), grid.cellToTag({3, 2}));
    // Entry 0 is the potion to move; entries 1 and 2 are its partners, the nearer one first.
    EXPECT_EQ(grid.getHintTag(1), grid.cellToTag({2, 1}));
    EXPECT_EQ(grid.getHintTag(2), grid.cellToTag({1, 1}));
    // An index outside 0 to 2 answers -1 and does not read past the stored tags.
    EXPECT_EQ(grid.getHintTag(3), -1);
    EXPECT_EQ(grid.getHintTag(-1), -1);
    EXPECT_FALSE(grid.checkForHint(CCCell{1, 1}));
    EXPECT_TRUE(grid.moveMakesLine({4, 1}, {3, 1}));
    EXPECT_FALSE(grid.moveMakesLine({4, 1}, {5, 1}));
    std::set<int> chosen;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        random.seed(seed);
        ASSERT_TRUE(grid.checkForHint());
        chosen.insert(grid.getHintTag(0));
    }
    // The board has exactly two potions that can make a line. Equal sets mean that the search
    // picks at random between them and never names another.
    EXPECT_EQ(chosen, (std::set<int>{grid.cellToTag({3, 2}), grid.cellToTag({4, 1})}));
}

TEST_F(CGridInputTest, TheFirstDirectionWinsWithinACell) {
    // (5,4) could go up (two reds above) or down (two reds below).
    setRows({"....R....", "....R....", ".........", "....R....", "....B....", "....R....", "....R...."});
    ASSERT_TRUE(grid.checkForHint(CCCell{5, 4}));
    // The nearer partner lies above, so up was tried before down.
    EXPECT_EQ(grid.getHintTag(1), grid.cellToTag({5, 6}));
}

TEST_F(CGridInputTest, ASuperHasAHintNextToAnyPotionButPoisonsAndEmpties) {
    setRows({".X.", "XEX", ".E."});
    setPower({2, 2}, 4);
    // Holes in the corners leave the super with its four direct neighbours: three poisons and one
    // empty.
    for (CCCell c : {CCCell{1, 3}, CCCell{3, 3}, CCCell{1, 1}, CCCell{3, 1}}) {
        grid.cellSetCode(c, ' ', false);
    }
    EXPECT_FALSE(grid.checkForHint(CCCell{2, 2}));
    grid.cellSetCode({2, 1}, 'R', false);
    ASSERT_TRUE(grid.checkForHint(CCCell{2, 2}));
    EXPECT_EQ(grid.getHintTag(1), grid.cellToTag({2, 1}));
    // A super needs one partner only, so the third entry stays unused.
    EXPECT_EQ(grid.getHintTag(2), -1);
}

TEST_F(CGridInputTest, ABoardWithoutMovesHasNoHint) {
    setRows({});
    EXPECT_FALSE(grid.checkForHint());
    EXPECT_EQ(grid.getHintTag(0), -1);
}

TEST_F(CGridInputTest, AShuffleLeavesPoisonsWhereTheyAre) {
    setRows({"XRYBXRYBX"});
    ASSERT_TRUE(grid.shuffleTiles());
    for (int x : {1, 5, 9}) {
        EXPECT_EQ(grid.cellToCode({x, 1}), 'X');
    }
    // One swap is reported for each of the 78 cells that hold no poison.
    EXPECT_EQ(events.count("swap"), 81 - 3);
}

TEST_F(CGridInputTest, AShuffleThatCannotMakeAMoveSchedulesAColourWithThreePotions) {
    LogCapture log;
    // The potions stand apart between holes, so no arrangement of them can give a move. Only R has
    // three potions; Y has two, which makes R the single colour to choose from.
    std::vector<std::string> rows(9, "         ");
    rows[8] = "R   R   R";
    rows[4] = "X   X   X";
    rows[0] = "    Y   Y";
    setRows(rows);
    ASSERT_TRUE(grid.shuffleTiles());
    EXPECT_EQ(grid.getDelayedColor(), 'R');
    for (const char* line : {"colors = 1", "R", "random color: R", "color: R has 3"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
    // A destroyed red held under a fixed potion still counts while others stand to be set off;
    // once all three are destroyed there is nothing left to destroy.
    const auto destroyReds = [&](int most) {
        // The shuffle may have moved the reds, so they are looked up by code. Cells already
        // destroyed are passed over, or a later call would spend its hits on them.
        for (int x = 1; x <= 9 && most > 0; ++x) {
            for (int y = 1; y <= 9 && most > 0; ++y) {
                if (grid.cellToCode({x, y}) == 'R' && !grid.cellIsDestroyed({x, y})) {
                    grid.DestroyCell({x, y});
                    --most;
                }
            }
        }
    };
    destroyReds(1);
    ASSERT_TRUE(grid.shuffleTiles());
    EXPECT_EQ(grid.getDelayedColor(), 'R');
    destroyReds(2);
    EXPECT_FALSE(grid.shuffleTiles());
}

TEST_F(CGridInputTest, UndoBringsBackTheLastSettledBoard) {
    setRows({});
    GameData.movesLeft = 10;
    GameData.secondsLeft = 40;
    GameData.timeLimit = 40;
    grid.saveBoardState();
    const CCCellDataArray start = grid.getCells();
    EXPECT_EQ(grid.getHistoryCount(), 1);
    grid.restoreBoardState();
    // A lone snapshot is the present board, so undo needs a second one and leaves the first in
    // place.
    EXPECT_EQ(grid.getHistoryCount(), 1);  // nothing to undo yet

    grid.DestroyCell({4, 4});
    grid.makeTilesFall();
    GameData.movesLeft = 9;
    GameData.secondsLeft = 31;
    GameData.elapsedTime = 9.0;
    GameData.levelCollected[3] = 4;
    // The poison raises the number added to one, so the check for 0 below shows that undo restores
    // this counter too.
    grid.cellSetCode({1, 1}, 'X', false);
    grid.saveBoardState();
    ASSERT_EQ(grid.getHistoryCount(), 2);

    grid.restoreBoardState();
    EXPECT_TRUE(grid.getCells() == start);
    EXPECT_EQ(GameData.levelScore, 0);
    EXPECT_EQ(GameData.movesLeft, 10);
    EXPECT_EQ(GameData.secondsLeft, 40);
    EXPECT_EQ(GameData.elapsedTime, 0.0);
    EXPECT_EQ(GameData.levelCollected[3], 0);
    EXPECT_EQ(grid.getPoisonsAdded(), 0);
    // Both snapshots are gone until the restored board settles and is saved again.
    EXPECT_EQ(grid.getHistoryCount(), 0);
    grid.restoreBoardState();
    // With an empty history the call changes nothing.
    EXPECT_TRUE(grid.getCells() == start);
    grid.saveBoardState();
    EXPECT_EQ(grid.getHistoryCount(), 1);
}

}  // namespace
