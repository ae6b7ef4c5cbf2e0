/*
 * Plays whole levels without a scene: a level text is loaded into the grid, the resolver is
 * started, and each swap is then resolved, cascades included, before playSwap returns. The tests
 * read the outcome from the resolver, the grid and the global GameData, which also holds the
 * remaining moves and seconds. Most levels are fixtures with one element swapped for another, so
 * that a single goal, limit or potion differs. The tests at the end check the arithmetic of the
 * final score and the stars alone.
 */
#include "board/LevelResolver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BoardTestSupport.h"
#include "LogCapture.h"
#include "board/LevelFileReader.h"
#include "board/LevelScore.h"

namespace {

// A file that cannot be opened yields an empty string and no error here.
std::string fixture(const std::string& name) {
    std::ifstream file(std::string(VIALORA_FIXTURES_DIR) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Changes the first occurrence only. If the text to replace is not there, the test is marked as
// failed and the text comes back unchanged, so an edited fixture cannot quietly turn a test into
// one of the plain level.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class LevelResolverTest : public BoardTest {
protected:
    // The resolver must start after the load, because it judges the loaded goals at once and may
    // finish the level before any swap. A failed assertion leaves this helper but not the calling
    // test.
    void startLevel(const std::string& xml) {
        const LevelFileReader reader([xml](const std::string&) { return std::optional<std::string>(xml); });
        int goalKinds = 0;
        ASSERT_TRUE(reader.load("Levels/1.xml", grid, goalKinds));
        resolver.start();
    }

    /// The first swap, in column order, that the hint rule says makes a line.
    std::pair<CCCell, CCCell> firstLineMakingSwap() const {
        for (int x = 1; x <= 9; ++x) {
            for (int y = 1; y <= 9; ++y) {
                // Neighbours are tried in the order up, right, down, left. At the edge they lie on
                // the border ring, for example (9, 10), and cellIsSwappable sorts those out.
                for (const CCCell n :
                     {CCCell{x, y + 1}, CCCell{x + 1, y}, CCCell{x, y - 1}, CCCell{x - 1, y}}) {
                    if (grid.moveMakesLine({x, y}, n) && grid.cellIsSwappable(n)) {
                        return {{x, y}, n};
                    }
                }
            }
        }
        // This records the failure without leaving the function, so a pair still has to be
        // returned.
        ADD_FAILURE() << "no move on the board";
        return {};
    }

    // Works directly on the fixture's grid, so tests can inspect or change cells between moves.
    LevelResolver resolver{grid};
};

TEST_F(LevelResolverTest, ASwapWithoutALineIsTakenBackAndCostsNothing) {
    startLevel(fixture("fixed.xml"));
    ASSERT_EQ(resolver.result(), LevelResolver::Result::Playing);
    // Starting the level records the first history entry. A swap that is taken back must not add
    // another.
    ASSERT_EQ(grid.getHistoryCount(), 1);
    const CCCellDataArray before = grid.getCells();
    EXPECT_FALSE(resolver.playSwap({9, 9}, {9, 8}));
    EXPECT_TRUE(grid.getCells() == before);
    EXPECT_EQ(GameData.movesLeft, 3);
    EXPECT_EQ(grid.getHistoryCount(), 1);
    EXPECT_EQ(resolver.movesMade(), 0);
}

TEST_F(LevelResolverTest, SwapsTheSceneWouldRefuseAreNotMade) {
    startLevel(replaced(fixture("fixed.xml"), "<moves", R"(<frozen x="3" y="2"/><moves)"));
    const CCCellDataArray before = grid.getCells();
    // In order: a frozen partner, a frozen first cell, two cells too far apart, a diagonal, and
    // two swaps with the border ring. The first pair is the winning move of the plain fixture, so
    // it is the ice on (3, 2) that stops it here.
    for (const auto& [a, b] : std::vector<std::pair<CCCell, CCCell>>{{{3, 1}, {3, 2}},
                                                                     {{3, 2}, {3, 1}},
                                                                     {{1, 1}, {3, 1}},
                                                                     {{1, 1}, {2, 2}},
                                                                     {{9, 9}, {9, 10}},
                                                                     {{0, 1}, {1, 1}}}) {
        EXPECT_FALSE(resolver.playSwap(a, b));
    }
    EXPECT_TRUE(grid.getCells() == before);
}

TEST_F(LevelResolverTest, AWinningMoveCountsAndScores) {
    startLevel(fixture("fixed.xml"));
    ASSERT_TRUE(resolver.playSwap({3, 1}, {3, 2}));
    EXPECT_EQ(GameData.movesLeft, 2);
    EXPECT_GE(GameData.levelCollected[1], 3);
    EXPECT_EQ(resolver.result(), LevelResolver::Result::Won);
    // The fixture allows three moves and one is spent, so the two left over add 2 * 1000 points.
    EXPECT_EQ(resolver.finalScore(), GameData.levelScore + 2000);
    EXPECT_EQ(resolver.stars(), 3);
    EXPECT_FALSE(resolver.playSwap({3, 1}, {3, 2}));  // the level is over
}

TEST_F(LevelResolverTest, TheGoalsComeBeforeTheMoveLimit) {
    // With a single move the goal is met and the limit reached at the same moment, and the goal
    // has to be judged first.
    startLevel(replaced(fixture("fixed.xml"), R"(<moves count="3"/>)", R"(<moves count="1"/>)"));
    ASSERT_TRUE(resolver.playSwap({3, 1}, {3, 2}));
    EXPECT_EQ(GameData.movesLeft, 0);
    EXPECT_EQ(resolver.result(), LevelResolver::Result::Won);
}

TEST_F(LevelResolverTest, PotionsThawedByTheFirstWaveAreClearedBeforeTheBoardSettles) {
    // Moving the red up into (2,2) makes an L of frozen reds with it in the corner: the first
    // wave makes the corner a zap and only thaws the other four, so nothing pops, yet the L of
    // five is still there.
    const std::string xml = R"(<level colors="OVG" score="1000" fill="fixed">
        <r n="9">GVOGVOGVO</r><r n="8">OGVOGVOGV</r><r n="7">VOGVOGVOG</r><r n="6">GVOGVOGVO</r>
        <r n="5">OGVOGVOGV</r><r n="4">VRGVOGVOG</r><r n="3">GROGVOGVO</r><r n="2">OGRRGVOGV</r>
        <r n="1">ORGOGVOGV</r>
        <frozen x="3" y="2"/><frozen x="4" y="2"/><frozen x="2" y="3"/><frozen x="2" y="4"/>
        <moves count="3"/><red count="3"/></level>)";
    // The level's colours are OVG, so refills bring no reds: the three that the goal asks for can
    // only come from the five in the L.
    startLevel(xml);
    ASSERT_TRUE(resolver.playSwap({2, 1}, {2, 2}));
    // Index 7 counts thawed potions, one for each of the four frozen cells.
    EXPECT_EQ(GameData.levelCollected[7], 4);
    EXPECT_GE(GameData.levelCollected[1], 3);
    EXPECT_FALSE(grid.testForCombinations());
    EXPECT_EQ(resolver.result(), LevelResolver::Result::Won);
}

TEST_F(LevelResolverTest, ASuperSwappedWithABombSetsOffItsColourAfterTheFirstWave) {
    LogCapture log;
    // Both potions are inserted after the rows, since a row read later would turn them back into
    // plain ones.
    startLevel(replaced(fixture("fixed.xml"), "<moves", R"(<super x="3" y="2"/><bomb x="3" y="1"/><moves)"));
    ASSERT_EQ(grid.cellToCode({3, 2}), '!');
    ASSERT_TRUE(resolver.playSwap({3, 2}, {3, 1}));
    EXPECT_GE(GameData.levelCollected[9], 1);   // the super used (cascades may make and spend more)
    EXPECT_GE(GameData.levelCollected[4], 28);  // every green went off as a bomb
    EXPECT_TRUE(log.contains("OnDelayedDestroy...1"));
    EXPECT_TRUE(log.contains("OnDelayedDestroy...3"));
    EXPECT_FALSE(grid.needsDelayedDestroy());
    EXPECT_FALSE(grid.testForCombinations());
}

TEST_F(LevelResolverTest, ALevelIsLostWhenTheMovesRunOut) {
    // 200 is the highest count the reader accepts for a colour, which keeps the goal out of reach
    // for three moves.
    startLevel(replaced(fixture("fixed.xml"), R"(<red count="3"/>)", R"(<red count="200"/>)"));
    for (int move = 0; move < 3 && resolver.result() == LevelResolver::Result::Playing; ++move) {
        const auto [a, b] = firstLineMakingSwap();
        ASSERT_TRUE(resolver.playSwap(a, b));
    }
    EXPECT_EQ(GameData.movesLeft, 0);
    EXPECT_EQ(resolver.result(), LevelResolver::Result::Lost);
    EXPECT_EQ(resolver.stars(), 0);
    EXPECT_EQ(grid.getHistoryCount(), 3);  // the start and two settled moves; the last one ends it
}

TEST_F(LevelResolverTest, ALevelWithItsGoalsMetSetsOffItsPowerPotionsBeforeItIsWon) {
    // The bomb and the zap take the place of the red goal, so nothing is left to collect and the
    // start alone wins the level.
    std::string xml =
        replaced(fixture("fixed.xml"), R"(<red count="3"/>)", R"(<bomb x="5" y="5"/><zap x="1" y="9"/>)");
    startLevel(xml);
    EXPECT_EQ(resolver.result(), LevelResolver::Result::Won);
    EXPECT_GT(GameData.levelScore, 0);
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            // Type 1 is a plain potion. The bomb, the zap and any power potion made by their
            // cascades must be used up by the end.
            EXPECT_EQ(grid.cellToType({x, y}), 1) << x << "," << y;
        }
    }
}

TEST_F(LevelResolverTest, ABoardThatCannotBeShuffledLosesTheLevel) {
    LogCapture log;
    // Just three potions of three different colours, with holes everywhere else: no arrangement
    // puts three of one colour in a line, so shuffling cannot help.
    std::string xml = R"(<level colors="RYB" score="1" fill="fixed"><r n="1">R   Y   B</r>)";
    for (int n = 2; n <= 9; ++n) {
        xml += "<r n=\"" + std::to_string(n) + "\">         </r>";
    }
    startLevel(xml + R"(<moves count="5"/><red count="1"/></level>)");
    EXPECT_EQ(resolver.result(), LevelResolver::Result::Lost);
    EXPECT_TRUE(GameData.shuffleFailed);
    EXPECT_TRUE(log.contains("Shuffling Tiles at start of level"));
}

/// Counts the potions dropped in: the work a cascade does, whatever the machine's speed.
struct DropCounter : CGridListener {
    void OnNewTile(CCCell) override { ++drops; }
    void OnMoveTile(CCCell, CCCell) override {}
    void OnThawTile(CCCell) override {}
    void OnUnblockTile(CCCell) override {}
    void OnDestroyTile(CCCell) override {}
    void OnCollectTile(CCCell) override {}
    void OnChangeTile(CCCell) override {}
    void OnSwapTile(CCCell, CCCell) override {}
    void OnMakeRadioActive(CCCell) override {}
    long drops = 0;
};

TEST_F(LevelResolverTest, ABoardThatNeverSettlesIsGivenUpAfterLittleWork) {
    // Few colours, or a list made up mostly of one, let refills line up again and again, so the
    // cascade goes on until the resolver gives up.
    for (const char* colors : {"R", "RY", "RRRRRRRRRRRRRRRRRRRRYBGO"}) {
        LogCapture log;
        GameData.resetLevelRun();
        DropCounter counter;
        // The grid reports its events to the resolver's sequencer, and the observer set on the
        // resolver receives them from there.
        grid.SetScene(&resolver.sequencer());
        resolver.setObserver(&counter);
        startLevel(
            replaced(fixture("basic.xml"), R"(colors="RYBGO")", std::string("colors=\"") + colors + "\""));
        // The board may survive the start and some moves, so play goes on until the level ends,
        // for at most 20 moves.
        for (int move = 0; move < 20 && resolver.result() == LevelResolver::Result::Playing; ++move) {
            const auto [a, b] = firstLineMakingSwap();
            ASSERT_TRUE(resolver.playSwap(a, b)) << colors;
        }
        EXPECT_EQ(resolver.result(), LevelResolver::Result::Lost) << colors;
        EXPECT_TRUE(log.contains("Board did not settle, level given up")) << colors;
        // Some tens of milliseconds of work: a whole board refilled some 20,000 times, not 100,000.
        EXPECT_LT(counter.drops, 1000000) << colors;
        // The counter is a local of this loop pass while the resolver lives on, so it must be
        // detached before the counter is destroyed.
        resolver.setObserver(nullptr);
    }
}

TEST_F(LevelResolverTest, ATimedLevelRunsOutOfTimeMoveByMove) {
    // The fixture's super goal gives way to 200 reds, so the level cannot be won before 60 seconds
    // are used up in three moves of 20.
    startLevel(replaced(fixture("timed.xml"), R"(<super count="1"/>)", R"(<red count="200"/>)"));
    resolver.setSecondsPerMove(20);
    ASSERT_EQ(GameData.secondsLeft, 60);
    for (int expected : {40, 20}) {
        const auto [a, b] = firstLineMakingSwap();
        ASSERT_TRUE(resolver.playSwap(a, b));
        EXPECT_EQ(GameData.secondsLeft, expected);
    }
    const auto [a, b] = firstLineMakingSwap();
    ASSERT_TRUE(resolver.playSwap(a, b));
    EXPECT_EQ(GameData.secondsLeft, 0);
    EXPECT_EQ(resolver.result(), LevelResolver::Result::Lost);
    EXPECT_EQ(GameData.elapsedTime, 60.0);
}

TEST_F(LevelResolverTest, AWinningMoveOnATimedLevelStillTakesItsSeconds) {
    startLevel(fixture("timed.xml"));  // the goal: use the super placed at (4, 4)
    resolver.setSecondsPerMove(3);
    ASSERT_TRUE(resolver.playSwap({4, 4}, {4, 5}));
    EXPECT_EQ(resolver.result(), LevelResolver::Result::Won);
    // The move's 3 seconds are charged even though it wins: 60 - 3 = 57. The time bonus is
    // therefore based on 57.
    EXPECT_EQ(GameData.secondsLeft, 57);
    EXPECT_EQ(GameData.elapsedTime, 3.0);
}

TEST_F(LevelResolverTest, ThePlacedSuperBecomesASuperPotionAndGoalsAreCollectible) {
    startLevel(fixture("timed.xml"));
    EXPECT_EQ(grid.cellToCode({4, 4}), '!');
    EXPECT_FALSE(grid.cellIsCollectible({4, 4}));  // goal 9 has no code to collect
    // Clears the goals and limits of the first level, which would otherwise mix with those of the
    // second.
    GameData.resetLevelRun();
    startLevel(fixture("poison.xml"));
    // Whether a cell is collectible depends on the code it holds, so a known one is written in and
    // the result does not hang on the loaded board.
    grid.cellSetCode({1, 1}, 'G', false);
    EXPECT_TRUE(grid.cellIsCollectible({1, 1}));
}

TEST(LevelScoreTest, FinalScoreAddsWhatIsLeft) {
    // Each move or second left is worth 1000 points, and -1 means that the limit does not exist.
    // Where a move limit exists the seconds are ignored, even with 0 moves left. The sum is capped
    // at the largest int: 3000000 * 1000 alone would overflow it.
    EXPECT_EQ(LevelScore::finalScore(5000, 4, -1), 9000);
    EXPECT_EQ(LevelScore::finalScore(5000, -1, 12), 17000);
    EXPECT_EQ(LevelScore::finalScore(5000, 0, 30), 5000);
    EXPECT_EQ(LevelScore::finalScore(5000, -1, -1), 5000);  // no limit: nothing to add or take
    EXPECT_EQ(LevelScore::finalScore(5000, 3000000, -1), 2147483647);
}

TEST(LevelScoreTest, StarsFollowTheTargetScore) {
    struct Case {
        int final;
        int target;
        int stars;
    };
    // The thresholds are exclusive: of 10000, 8000 earns two stars and 8001 three, while 7000
    // still earns one. With target 0 a single point gives three stars. The limit is not a plain 80
    // per cent of the target, since for 5999 that would be 4799, yet 5000 still earns two.
    for (const Case c :
         {Case{8000, 10000, 2}, Case{8001, 10000, 3}, Case{7000, 10000, 1}, Case{7001, 10000, 2},
          Case{1, 0, 3}, Case{0, 0, 1}, Case{5000, 5999, 2}, Case{5001, 5999, 3}}) {
        EXPECT_EQ(LevelScore::stars(c.final, c.target), c.stars) << c.final << " of " << c.target;
    }
}

}  // namespace
