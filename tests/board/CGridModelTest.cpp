/*
 * Checks the board model on its own, without playing a level: how cells are addressed, how points,
 * tags and colour codes translate to cells and indices, and what the cell predicates answer.
 * Playable cells run from 1 to 9, x being the column and y the row, with a border ring at 0 and
 * 10, so several tests probe both sides of that edge.
 */
#include <gtest/gtest.h>

#include <map>

#include "BoardTestSupport.h"
#include "LogCapture.h"

namespace {

class CGridModelTest : public BoardTest {};

TEST_F(CGridModelTest, ArrayAccessOutsideTheBorderRingIsLoggedAndTouchesNothing) {
    LogCapture log;
    CCCellDataArray cells;
    const CCCellDataArray before = cells;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {11, 5}, {5, 11}, {0, -3}}) {
        CCCellData& stray = cells.Get(x, y);
        // An index outside 0-10 still yields a usable reference, and whatever is written through
        // it has to be gone by the next Get.
        stray.code = 'R';
        stray.destroyed = true;
        EXPECT_EQ(cells.Get(x, y).code, 'N') << "a stray write must never be read back";
    }
    EXPECT_TRUE(cells == before);
    EXPECT_TRUE(log.contains("Array index out of bounds!!!!!!!!"));
    EXPECT_EQ(static_cast<const CCCellDataArray&>(cells).Get(10, 10).code, 'N');
}

TEST_F(CGridModelTest, PointsMapToCellsByTruncation) {
    grid.SetLocation({100.0f, 200.0f}, {451.0f, 451.0f});
    ASSERT_EQ(grid.getCellSize(), 50);
    struct Case {
        Vec2 point;
        CCCell cell;
    };
    // The offset from the origin drops its fraction before it counts as negative: 99.5 gives -0.5,
    // which becomes 0 and column 1, while 99.0 gives -1 and is refused. Because 451 / 9 is cut to
    // 50, x = 550 still lies within the width but lands in column 450 / 50 + 1 = 10.
    const Case cases[] = {
        {{100.0f, 200.0f}, {1, 1}},   {{99.5f, 200.0f}, {1, 1}},  {{99.0f, 200.0f}, {-1, -1}},
        {{100.0f, 199.0f}, {-1, -1}}, {{549.0f, 649.0f}, {9, 9}}, {{550.0f, 200.0f}, {10, 1}},
        {{174.0f, 260.0f}, {2, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.pointToCell(c.point), c.cell) << c.point.x << "," << c.point.y;
    }
    EXPECT_TRUE(grid.IsCellOutOfBounds({10, 1}));
    // The centre is relative to the grid's corner, without its location: (9 - 1) * 50 + 25 = 425.
    EXPECT_EQ(grid.cellToLocation({1, 1}), Vec2(25.0f, 25.0f));
    EXPECT_EQ(grid.cellToLocation({9, 3}), Vec2(425.0f, 125.0f));
}

TEST_F(CGridModelTest, ABoardWithoutSizeHasNoCellUnderAnyPoint) {
    CGrid unsized;
    EXPECT_EQ(unsized.pointToCell({10.0f, 10.0f}), CCCell(-1, -1));
    EXPECT_EQ(unsized.touchesBegan({10.0f, 10.0f}), -1);
}

TEST_F(CGridModelTest, TagsCountColumnsThenRows) {
    // The tag is (x - 1) * 9 + y, so (2, 1) follows (1, 9) with 10.
    const std::map<std::pair<int, int>, int> tags = {{{1, 1}, 1},  {{1, 9}, 9},   {{2, 1}, 10}, {{9, 9}, 81},
                                                     {{0, 5}, -1}, {{10, 1}, -1}, {{5, 0}, -1}};
    for (const auto& [cell, tag] : tags) {
        EXPECT_EQ(grid.cellToTag({cell.first, cell.second}), tag);
    }
}

TEST_F(CGridModelTest, CellPropertyHasOneBitPerNeighbourWithAPotion) {
    setRows({});
    grid.cellSetCode({5, 5}, ' ', false);
    EXPECT_EQ(grid.getCellProperty({5, 5}), 510);  // only its own bit missing
    EXPECT_EQ(grid.getCellProperty({5, 4}), 509);  // everything but the hole above
    // In this corner the own bit 1 is joined by 2, 4 and 8 for the three neighbours above and to
    // the right.
    EXPECT_EQ(grid.getCellProperty({1, 1}), 1 + 2 + 4 + 8);
    EXPECT_EQ(grid.getCellProperty({9, 9}), 1 + 32 + 64 + 128);
}

TEST_F(CGridModelTest, CodesMapToGoalIndices) {
    // The last code is negative where char is signed, so it must not be used directly as an array
    // index.
    const std::map<char, int> indices = {{'X', 0}, {'R', 1}, {'Y', 2},  {'B', 3},  {'G', 4},  {'O', 5},
                                         {'V', 6}, {'!', 9}, {'E', 99}, {'N', 99}, {' ', 99}, {'\xE9', 99}};
    for (const auto& [code, index] : indices) {
        EXPECT_EQ(CGrid::colorToIndex(code), index) << code;
    }
    for (int i = 0; i <= 6; ++i) {
        EXPECT_EQ(CGrid::indexToColor(i), "XRYBGOV"[i]);
    }
    // The mapping is not symmetrical at 9: '!' gives 9, but 9 gives a blank.
    for (int i : {-1, 7, 8, 9, 99}) {
        EXPECT_EQ(CGrid::indexToColor(i), ' ');
    }
}

TEST_F(CGridModelTest, PredicatesFollowTheCellsState) {
    setRows({"RRXE X..."});
    grid.cellSetFrozen({3, 1});
    EXPECT_TRUE(grid.cellIsSwappable({1, 1}));
    EXPECT_FALSE(grid.cellIsSwappable({5, 1}));       // hole
    EXPECT_FALSE(grid.cellIsSwappable({0, 1}));       // border ring
    EXPECT_TRUE(grid.cellIsDestroyable({3, 1}));      // frozen poison
    EXPECT_FALSE(grid.cellIsDestroyable({6, 1}));     // poison
    EXPECT_TRUE(grid.cellsAreMatch({5, 1}, {5, 1}));  // two holes match, which removes only " "
    EXPECT_FALSE(grid.cellIsMatch({3, 1}, {3, 1}));   // poisons never line up in a hint
    EXPECT_FALSE(grid.cellIsMatch({4, 1}, {4, 1}));
    EXPECT_TRUE(grid.cellIsMatch({1, 1}, {2, 1}));
    grid.cellSetRadioactive({2, 1});
    EXPECT_FALSE(grid.cellIsMatch({1, 1}, {2, 1}));
    EXPECT_TRUE(grid.cellIsMatch({2, 1}, {1, 1}));  // only the second cell's state counts
    EXPECT_FALSE(grid.DoesCellColorMatch({2, 1}, 'R'));
}

}  // namespace
