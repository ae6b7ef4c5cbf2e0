/*
 * Checks how lines and shapes are found, which power potion they leave behind and what swaps of
 * two power potions do. checkForCombinations runs one wave: it destroys and scores, but lets
 * nothing fall, so the cases can read the board right after it. With true it takes the swapped
 * cells into account, which touchesBegan and touchesMoved must have set before; false stands for a
 * wave without a swap. testForCombinations searches in the same way and changes nothing.
 */
#include <gtest/gtest.h>

#include <set>

#include "BoardTestSupport.h"

namespace {

class CGridMatchTest : public BoardTest {
protected:
    // The destroyed test is needed because a destroyed cell can still answer its old code until it
    // is refilled.
    int countCode(char code) const {
        return countCells(
            [this, code](CCCell c) { return grid.cellToCode(c) == code && !grid.cellIsDestroyed(c); });
    }
};

TEST_F(CGridMatchTest, FiveInARowMakesASuperAtTheSwappedCell) {
    RecordingSounds sounds;
    GameData.soundOn = true;
    grid.SetSounds(&sounds);
    setRows({"..R......", "RRYRR...."});
    swap({3, 2}, {3, 1});
    ASSERT_TRUE(grid.checkForCombinations(true));
    EXPECT_EQ(grid.cellToCode({3, 1}), '!');
    EXPECT_EQ(grid.cellToType({3, 1}), 4);
    EXPECT_FALSE(grid.cellIsDestroyed({3, 1}));
    for (int x : {1, 2, 4, 5}) {
        EXPECT_TRUE(grid.cellIsDestroyed({x, 1})) << x;
    }
    // The super brings 200 and the four destroyed reds 20 each, 280 in all. The fifth red became
    // the super and earns nothing as a hit.
    EXPECT_EQ(GameData.levelScore, 200 + 4 * 20);
    EXPECT_EQ(events.count("change 3,1"), 1);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"Audio/potion_super.wav"});
    EXPECT_EQ(grid.getBeginCell(), CCCell());  // a wave that found something forgets the swap
}

TEST_F(CGridMatchTest, APowerMadeByACascadeLandsOnARandomCellOfItsRun) {
    std::set<int> places;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        random.seed(seed);
        // setRows leaves the score alone, so each seed has to start from zero.
        GameData.levelScore = 0;
        setRows({"RRRR....."});
        ASSERT_TRUE(grid.checkForCombinations(false));
        int bombs = 0;
        for (int x = 1; x <= 4; ++x) {
            if (grid.cellToType({x, 1}) == 2 && !grid.cellIsDestroyed({x, 1})) {
                ++bombs;
                places.insert(x);
            }
        }
        EXPECT_EQ(bombs, 1);
        // A run of four gives 50 for the bomb and 20 for each of the other three, 110 in all.
        EXPECT_EQ(GameData.levelScore, 50 + 3 * 20);
    }
    // Without a swapped cell to prefer, the bomb's place is drawn, so twelve seeds must give more
    // than one.
    EXPECT_GT(places.size(), 1u);
}

TEST_F(CGridMatchTest, ShapesAndLines) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int zaps, supers, destroyed;
        std::vector<CCCell> untouched;
    };
    // One shape wins where several overlap, and only its own cells are used. The bar of five
    // destroys four and keeps one as the super. The L counts three cells on each arm, five in all,
    // so it destroys four and leaves (4,1) alone. The plus has arms too short for a vertical shape
    // of its own from the centre and clears just its row of three.
    const std::vector<Case> cases = {
        {"T with a bar of five: the super wins",
         {"..R......", "..R......", "RRRRR...."},
         0,
         1,
         4,
         {{3, 2}, {3, 3}}},
        {"L with arms of three and four: the zap wins",
         {"R........", "R........", "RRRR....."},
         1,
         0,
         4,
         {{4, 1}}},
        {"plus: the horizontal line through the centre",
         {"....R....", "...RRR...", "....R....", "........."},
         0,
         0,
         3,
         {{5, 4}, {5, 2}}},
    };
    for (const Case& c : cases) {
        // Neither the score nor the goals may carry over from the previous shape.
        GameData.resetLevelRun();
        setRows(c.rows);
        int zaps = 0, supers = 0;
        grid.checkForCombinations(false);
        for (int x = 1; x <= 9; ++x) {
            for (int y = 1; y <= 9; ++y) {
                if (!grid.cellIsDestroyed({x, y})) {
                    zaps += grid.cellToType({x, y}) == 3 ? 1 : 0;
                    supers += grid.cellToType({x, y}) == 4 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(zaps, c.zaps) << c.name;
        EXPECT_EQ(supers, c.supers) << c.name;
        EXPECT_EQ(countDestroyed(), c.destroyed) << c.name;
        for (const CCCell& cell : c.untouched) {
            EXPECT_FALSE(grid.cellIsDestroyed(cell)) << c.name;
            EXPECT_EQ(grid.cellToCode(cell), 'R') << c.name;
        }
    }
}

TEST_F(CGridMatchTest, AShapeCompletedByAnEarlierShapeOfItsAnchorMakesItsOwnZap) {
    // The lower-case fillers never line up. The first L, (2,3) to (4,3) and down to (4,1), hits
    // the blocker at (2,4) as its anchor is destroyed; the freed potion completes the T of
    // (2,3), (2,4), (2,5) with (3,4) and (4,4), which must make a zap of its own.
    setRows({"abababzza", "cdcdcdcdz", "ababababa", "cdcdcdcdc", "aRabababa", "cRRRcdcdc", "aRRbRbaba",
             "cdcRcdcdc", "abaRababa"});
    // The blocker keeps (2,4) out of any line until the first L is destroyed. One level is
    // essential: with two, that hit would leave one level and the T could not form.
    grid.cellSetBlocked({2, 4}, 1);
    swap({5, 3}, {4, 3});
    ASSERT_TRUE(grid.checkForCombinations(true));
    EXPECT_EQ(events.count("change"), 2);
    // The first zap goes to the cell the player swapped, as with any power made by a swap.
    EXPECT_EQ(grid.cellToType({4, 3}), 3);
    EXPECT_EQ(events.count("unblock 2,4"), 1);
    for (const CCCell cell : {CCCell{3, 3}, CCCell{4, 2}, CCCell{4, 1}, CCCell{2, 5}, CCCell{3, 4}}) {
        EXPECT_TRUE(grid.cellIsDestroyed(cell)) << cell.x << "," << cell.y;
    }
    // The L's four cells and the blocker, then three of the T's: its anchor is gone already and
    // one of the others keeps the zap.
    EXPECT_EQ(GameData.levelScore, 2 * 100 + 8 * 20);
}

TEST_F(CGridMatchTest, ABlockedOrRadioactiveCellBreaksALine) {
    setRows({"RRRYYY..."});
    grid.cellSetBlocked({2, 1}, 1);
    grid.cellSetRadioactive({5, 1});
    // A blocked or radioactive potion does not match, so R.R and Y.Y remain on its two sides. The
    // dry run and the real wave must agree on this.
    EXPECT_FALSE(grid.testForCombinations());
    EXPECT_FALSE(grid.checkForCombinations(false));
}

TEST_F(CGridMatchTest, AFrozenPotionInALineThawsAndStays) {
    setRows({"RRR......"});
    grid.cellSetFrozen({2, 1});
    ASSERT_TRUE(grid.checkForCombinations(false));
    EXPECT_FALSE(grid.cellIsFrozen({2, 1}));
    // A frozen potion does count towards the line, but its hit is spent on the frost. Only its two
    // neighbours are destroyed.
    EXPECT_FALSE(grid.cellIsDestroyed({2, 1}));
    EXPECT_TRUE(grid.cellIsDestroyed({1, 1}));
    EXPECT_TRUE(grid.cellIsDestroyed({3, 1}));
    EXPECT_EQ(GameData.levelCollected[7], 1);
}

TEST_F(CGridMatchTest, ThreeSupersInARowClearAsALineAndEachGoesOff) {
    RecordingSounds sounds;
    GameData.soundOn = true;
    grid.SetSounds(&sounds);
    setRows({"........."});
    // The three supers share the code "!", so they line up like any colour.
    for (int x = 1; x <= 3; ++x) {
        setPower({x, 1}, 4);
    }
    ASSERT_TRUE(grid.checkForCombinations(false));
    for (int x = 1; x <= 3; ++x) {
        EXPECT_TRUE(grid.cellIsDestroyed({x, 1}));
    }
    // Entry 9 counts destroyed supers.
    EXPECT_EQ(GameData.levelCollected[9], 3);
    EXPECT_EQ(sounds.played.front(), "Audio/potion_pop.wav");
    // Each super clears one colour drawn from all six; the board holds three of them.
    EXPECT_GT(countDestroyed(), 3);
}

TEST_F(CGridMatchTest, SoundsPlayOnlyWhileSoundIsOn) {
    RecordingSounds sounds;
    grid.SetSounds(&sounds);
    setRows({"RRR......"});
    grid.checkForCombinations(false);
    // SetUp turns sound off, so the line is cleared without a call to play.
    EXPECT_TRUE(sounds.played.empty());
}

struct SpecialSwap {
    const char* name;
    int beginType;
    int endType;
    int points;     // besides 20 a hit
    int destroyed;  // cells destroyed by the first wave
};

// GoogleTest builds the test names from this text, so each name must be unique and made of letters
// and digits only.
std::string swapName(const ::testing::TestParamInfo<SpecialSwap>& swap) {
    return swap.param.name;
}

// Takes the board and its helpers from CGridMatchTest and one row of the table below through
// GetParam.
class SpecialSwapTest : public CGridMatchTest, public ::testing::WithParamInterface<SpecialSwap> {};

TEST_P(SpecialSwapTest, SetsOffItsArea) {
    const SpecialSwap& s = GetParam();
    setRows({});
    // Begin at (5,5), end at (5,4); the types are those found after the swap.
    setPower({5, 4}, s.beginType);
    setPower({5, 5}, s.endType);
    swap({5, 5}, {5, 4});
    ASSERT_TRUE(grid.checkForCombinations(true));
    EXPECT_EQ(countDestroyed(), s.destroyed);
    // Two zaps, for example, give 200 + 20 * 45 = 1100.
    EXPECT_EQ(GameData.levelScore, s.points + 20 * s.destroyed);
}

// Two supers clear all 81 cells. The 45 of two zaps fits three full rows and columns, 27 + 27 - 9,
// and the 65 of a zap with a bomb fits five of each, 45 + 45 - 25. The 25 of two bombs fits a
// square of five by five. The mixed pair is listed in both orders because the result must not
// depend on which potion was touched first.
INSTANTIATE_TEST_SUITE_P(Swaps, SpecialSwapTest,
                         ::testing::Values(SpecialSwap{"SuperSuper", 4, 4, 400, 81},
                                           SpecialSwap{"ZapZap", 3, 3, 200, 45},
                                           SpecialSwap{"BombBomb", 2, 2, 100, 25},
                                           SpecialSwap{"ZapBomb", 3, 2, 150, 65},
                                           SpecialSwap{"BombZap", 2, 3, 150, 65}),
                         swapName);

TEST_F(CGridMatchTest, ASuperSwappedWithANormalPotionClearsThatColour) {
    setRows({"R...R....", ".........", "R........"});
    setPower({5, 5}, 4);
    grid.cellSetCode({5, 4}, 'R', false);
    swap({5, 5}, {5, 4});
    ASSERT_TRUE(grid.checkForCombinations(true));
    // Four reds and the super itself.
    EXPECT_EQ(countDestroyed(), 5);
    EXPECT_EQ(GameData.levelCollected[9], 1);
    // The super's cell is counted under red as well, which makes five where only four reds were
    // placed.
    EXPECT_EQ(GameData.levelCollected[1], 5);
    EXPECT_EQ(GameData.levelScore, 5 * 20);
}

TEST_F(CGridMatchTest, ASuperSwappedWithABombOrAZapTurnsItsColourIntoThatPowerForALaterDestroy) {
    struct Case {
        int power;
        int destroyed;
    };
    // Reds end up at (1, 1), (1, 3), (5, 3), (5, 5) and the super's own cell (5, 4).
    for (const Case c : {Case{2, 4 + 4 + 15},        // bombs: two in a corner, three down column 5
                         Case{3, 4 * 9 + 2 * 5}}) {  // zaps: rows 1, 3, 4, 5 and columns 1, 5
        setRows({"R...R....", ".........", "R........"});
        setPower({5, 5}, 4);
        grid.cellSetCode({5, 4}, 'R', false);
        setPower({5, 4}, c.power);
        events.events.clear();
        // The red power potion moves up to (5,5) and the super down to (5,4), the other way round
        // from the test above.
        swap({5, 4}, {5, 5});
        ASSERT_TRUE(grid.checkForCombinations(true));
        // The first wave only turns the reds and the super's cell into power potions. The
        // destruction waits for delayedDestroy, so a caller that never makes that call leaves them
        // standing.
        EXPECT_EQ(countDestroyed(), 0);
        EXPECT_EQ(events.count("change"), 5);
        EXPECT_EQ(grid.cellToType({1, 1}), c.power);
        ASSERT_TRUE(grid.needsDelayedDestroy());
        EXPECT_EQ(grid.getDelayedColor(), 'R');
        EXPECT_TRUE(grid.delayedDestroy());
        EXPECT_FALSE(grid.needsDelayedDestroy());
        EXPECT_EQ(countCode('R'), 0);
        // The bombs at (1,1) and (1,3) cover columns 1 and 2 in rows 1 to 4, 8 cells, and those at
        // (5,3) to (5,5) cover 3 by 5, giving 23. The zaps take four rows, 36 cells, and the five
        // remaining cells of two columns, giving 46.
        EXPECT_EQ(countDestroyed(), c.destroyed) << "power " << c.power;
    }
}

TEST_F(CGridMatchTest, APoisonInTheBottomRowMakesAnySwapCount) {
    setRows({"X........"});
    grid.cellSwap({9, 9}, {9, 8});
    // The swap in the far corner makes no line; the wave succeeds because of the poison alone.
    ASSERT_TRUE(grid.checkForCombinations(false));
    EXPECT_TRUE(grid.cellIsDestroyed({1, 1}));
    EXPECT_EQ(GameData.levelCollected[0], 1);
}

TEST_F(CGridMatchTest, APoisonSwappedDownAloneIsNotCollected) {
    setRows({"..X......", "........."});
    swap({3, 2}, {3, 1});
    // A poison that the swap itself brought down does not make the swap valid, so the wave finds
    // nothing.
    EXPECT_FALSE(grid.checkForCombinations(true));
    EXPECT_FALSE(grid.cellIsDestroyed({3, 1}));
}

TEST_F(CGridMatchTest, ThePoisonRuleAsksForPoisonsOnlyWhileTheGoalNeedsThem) {
    struct Case {
        int goal;
        bool pending;
    };
    // One poison is placed and collected each time. A goal of 3 still needs more, a goal of 1 is
    // met by it, and a goal of 0 asks for none.
    for (const Case c : {Case{3, true}, Case{1, false}, Case{0, false}}) {
        GameData.resetLevelRun();
        GameData.levelGoals[0] = c.goal;
        setRows({"X........"});
        grid.checkForCombinations(false);
        EXPECT_EQ(grid.isPoisonPending(), c.pending) << c.goal;
    }
}

TEST_F(CGridMatchTest, PoisonsResistPowersUnlessFrozenOrRadioactive) {
    setRows({".........", "..XXX....", "..XRX....", "..XXX....", "........."});
    grid.cellSetFrozen({3, 4});
    grid.cellSetRadioactive({5, 2});
    setPower({4, 3}, 2);
    EXPECT_EQ(grid.OnDestroyCell({4, 3}), 1);
    // The bomb reaches all eight poisons around it, yet only its own cell is destroyed. The hits
    // still thaw the one at (3,4) and cure the one at (5,2).
    EXPECT_EQ(countDestroyed(), 1);
    EXPECT_FALSE(grid.cellIsFrozen({3, 4}));
    EXPECT_FALSE(grid.cellIsRadioactive({5, 2}));
    EXPECT_EQ(GameData.levelCollected[0], 0);
}

TEST_F(CGridMatchTest, ACollectedPoisonHeldUnderAFrozenPotionIsNotCountedAgain) {
    setRows({"X........"});
    ASSERT_TRUE(grid.checkForCombinations(false));
    grid.cellSetFrozen({1, 2});
    grid.makeTilesFall();
    ASSERT_TRUE(grid.cellIsDestroyed({1, 1}));
    // The frozen potion above keeps (1,1) from being refilled, so the collected poison is still
    // there as a destroyed cell. Counting it again would add to the goal in every wave.
    EXPECT_FALSE(grid.checkForCombinations(false));
    EXPECT_FALSE(grid.testForCombinations());
    EXPECT_EQ(GameData.levelCollected[0], 1);
}

TEST_F(CGridMatchTest, TestModeFindsWithoutActing) {
    setRows({"RRRR.....", "R........", "R........"});
    const CCCellDataArray before = grid.getCells();
    // The board holds a shape that a real wave would turn into a power potion, so unchanged cells
    // and a zero score show that the search alone ran.
    EXPECT_TRUE(grid.testForCombinations());
    EXPECT_TRUE(grid.getCells() == before);
    EXPECT_EQ(GameData.levelScore, 0);
    setRows({});
    EXPECT_FALSE(grid.testForCombinations());
}

TEST_F(CGridMatchTest, DestroyAllPowerupsSetsOffEveryFreePowerPotion) {
    setRows({});
    setPower({1, 1}, 2);
    setPower({9, 9}, 3);
    setPower({5, 5}, 2);
    grid.cellSetFrozen({5, 5});
    EXPECT_TRUE(grid.destroyAllPowerups());
    EXPECT_TRUE(grid.cellIsDestroyed({1, 1}));
    EXPECT_TRUE(grid.cellIsDestroyed({9, 9}));
    // The bomb in the corner and the zap's row and column do not reach (5,5), so it stays because
    // it is frozen, not because a hit was absorbed.
    EXPECT_FALSE(grid.cellIsDestroyed({5, 5}));
    setRows({});
    // With no power potion on the board the answer is false, which tells a caller that nothing was
    // set off.
    EXPECT_FALSE(grid.destroyAllPowerups());
}

}  // namespace
