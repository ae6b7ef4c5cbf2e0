// Levels played through the scene: the same game as the simulator's, touches, power-ups,
// continues, the tutorial, the end of a level with what it keeps, and what leaving costs.
#include <gtest/gtest.h>

#include <sstream>

#include "LevelPlayTestSupport.h"
#include "SqlRows.h"
#include "app/SceneTable.h"
#include "board/GameVocabulary.h"
#include "board/LevelFileReader.h"
#include "board/LevelResolver.h"
#include "board/LevelScore.h"
#include "board/MoveLog.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "level/CCBubblePopup.h"
#include "level/LevelSceneTags.h"
#include "map/CCMenuPopup.h"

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
                         [](const auto& testCase) {
                             std::string name = testCase.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return "Level" + name;
                         });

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
        EXPECT_EQ(logged[i + 1],
                  MoveLog::boardLine(grid, static_cast<int>(i + 1), {a.x, a.y, b.x, b.y}, matched))
            << "move " << i + 1;
    }
}

}  // namespace

namespace {

std::pair<CCCell, CCCell> findSwapWithoutLine(const CGrid& grid) {
    for (int y = 9; y >= 1; --y) {
        for (int x = 1; x < 9; ++x) {
            const CCCell a(x, y), b(x + 1, y);
            if (grid.cellIsSwappable(a) && grid.cellIsSwappable(b) &&
                grid.cellToCode(a) != grid.cellToCode(b) && !grid.moveMakesLine(a, b) &&
                !grid.moveMakesLine(b, a)) {
                return {a, b};
            }
        }
    }
    return {};
}

class LevelMoves : public LevelGame {
protected:
    std::string save() const { return dataDir() + "pellwick.db"; }
};

TEST_F(LevelMoves, ASwapWithoutALineIsTakenBackAndCostsNothing) {
    LevelScene& level = open(5, 3);
    const int moves = GameData.movesLeft;
    const std::string before = MoveLog::boardLine(level.getGrid(), 0, {}, false);
    const auto [a, b] = findSwapWithoutLine(level.getGrid());
    ASSERT_TRUE(a.IsSet());
    swap(a, b);
    ASSERT_TRUE(waitUntilPlayable());
    EXPECT_EQ(GameData.movesLeft, moves);
    EXPECT_TRUE(level.isFreshAttempt());
    EXPECT_EQ(level.getGrid().getHistoryCount(), 1);  // nothing to undo
    EXPECT_EQ(MoveLog::boardLine(level.getGrid(), 0, {}, false), before);
    EXPECT_EQ(level.getPotionByTag(level.getGrid().cellToTag(a))->getCode(), level.getGrid().cellToCode(a));
}

// Potions collected past a goal count for nothing more: its counter stops there, checked.
TEST_F(LevelMoves, AGoalCounterStopsAtItsGoalWithTheCheckMark) {
    open(11);
    const int goal = GameData.levelGoals[GoalIndex::kRed];
    ASSERT_GT(goal, 0);
    GameData.levelCollected[GoalIndex::kRed] = goal + 6;
    driver().stepFrames(2);
    Node* panel = driver().scene()->getChildByTag(GoalIndex::panelTag(GoalIndex::kRed));
    ASSERT_NE(panel, nullptr);
    auto* value = dynamic_cast<Label*>(panel->getChildByTag(LevelTag::kGoalValue));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getString(), std::to_string(goal) + "/" + std::to_string(goal));
    Node* icon = panel->getChildByTag(LevelTag::kGoalIcon);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->getChildByTag(LevelTag::kGoalCheck), nullptr);
    EXPECT_TRUE(icon->getChildByTag(LevelTag::kGoalCheck)->isVisible());
}

// The count coming down to five moves (level 11) or ten seconds (level 41, timed) warns once,
// over the board, and the warning goes by itself; play is not held up.
TEST_F(LevelMoves, RunningLowIsWarnedOnceAsTheCountComesDownToIt) {
    struct Case {
        int level;
        void (*leave)(int);  // leaves that many moves or seconds
        int warnedAt;
        const char* text;
    };
    const auto moves = [](int left) { GameData.movesLeft = left; };
    // The clock sets the seconds left from the time played at each frame.
    const auto seconds = [](int left) {
        GameData.elapsedTime = GameData.timeLimit - static_cast<float>(left) - 0.5f;
    };
    for (const Case& c : {Case{11, moves, 5, "5 moves left"}, Case{41, seconds, 10, "10 seconds left"}}) {
        open(c.level);
        const auto warning = [this] {
            Node* bubble = driver().scene()->getChildByTag(LevelTag::kRunningLowWarning);
            return bubble && !bubble->getChildren().empty()
                       ? dynamic_cast<Label*>(bubble->getChildren().front().get())
                       : nullptr;
        };
        driver().tap(windowPoint({5, 5}));  // bursts the goals bubble: the level runs
        driver().stepSeconds(4.0f);
        ASSERT_TRUE(scene().isLevelRunning()) << c.text;
        c.leave(c.warnedAt + 1);
        driver().stepFrames(2);
        EXPECT_EQ(warning(), nullptr) << c.text;
        c.leave(c.warnedAt);
        driver().stepFrames(2);
        ASSERT_NE(warning(), nullptr) << c.text;
        EXPECT_EQ(warning()->getString(), c.text);
        EXPECT_FALSE(scene().isInputLocked()) << c.text;
        driver().stepSeconds(2.0f);
        EXPECT_EQ(warning(), nullptr) << c.text << " stays";
    }
}

// The star bar under the score spans the scores up to the three-star one: its marks stand at
// the start and at the two- and three-star scores, and it fills with the score and lights them.
TEST_F(LevelMoves, TheStarBarMarksTheStarScoresAndFillsWithTheScore) {
    open(11);
    const int two = LevelScore::starThreshold(2, GameData.targetScore);
    const int three = LevelScore::starThreshold(3, GameData.targetScore);
    ASSERT_GT(two, 0);
    Node* panel = driver().scene()->getChildByTag(LevelTag::kScorePanel);
    Node* bar = panel ? panel->getChildByTag(LevelTag::kStarBar) : nullptr;
    ASSERT_NE(bar, nullptr);
    const float width = bar->getContentSize().width;
    std::vector<float> marks;
    std::vector<Node*> markNodes;
    for (const auto& child : bar->getChildren()) {
        if (child->getTag() == LevelTag::kStarBarMark) {
            marks.push_back(child->getPositionX() / width);
            markNodes.push_back(child.get());
        }
    }
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_FLOAT_EQ(marks[0], 0.0f);
    EXPECT_NEAR(marks[1], static_cast<float>(two) / static_cast<float>(three), 1e-4f);
    EXPECT_FLOAT_EQ(marks[2], 1.0f);
    // A mark shines once the score has passed its star score, as the stars are counted at the end.
    struct Case {
        int score;
        float filled;
        std::vector<bool> lit;
    };
    for (const Case& c :
         {Case{0, 0.0f, {false, false, false}}, Case{three / 2, 0.5f, {true, false, false}},
          Case{two + 1, static_cast<float>(two + 1) / static_cast<float>(three), {true, true, false}},
          Case{3 * three, 1.0f, {true, true, true}}}) {
        GameData.levelScore = c.score;
        driver().stepFrames(1);
        EXPECT_NEAR(bar->getChildByTag(LevelTag::kStarBarFill)->getScaleX(), c.filled, 1e-3f) << c.score;
        for (size_t mark = 0; mark < markNodes.size(); ++mark) {
            EXPECT_EQ(markNodes[mark]->getOpacity() == 255, c.lit[mark])
                << "score " << c.score << " mark " << mark;
        }
    }
}

TEST_F(LevelMoves, TheFirstCountedMoveCountsTheAttemptOnce) {
    open(5, 3);
    playMatching();
    playMatching();
    ASSERT_TRUE(BackgroundTasks::waitUntilIdle(std::chrono::seconds(5)));
    EXPECT_EQ(GameData.database->GetVarAsInt("level5_attempts", 0), 1);
    EXPECT_FALSE(scene().isFreshAttempt());
}

TEST_F(LevelMoves, TwoFingersCancelTheGestureAndALockedBoardIgnoresTouches) {
    LevelScene& level = open(5, 3);
    const auto [a, b] = findMatchingSwap(level.getGrid());
    const int moves = GameData.movesLeft;
    driver().touchesDown({{0, windowPoint(a)}, {1, windowPoint(b)}});
    driver().touchesMove({{0, windowPoint(b)}, {1, windowPoint(a)}});
    driver().touchesUp({{0, windowPoint(b)}, {1, windowPoint(a)}});
    driver().stepSeconds(1.0f);
    EXPECT_EQ(GameData.movesLeft, moves);

    // While the board is locked a finger does not even select a potion.
    level.OnConfirmShuffle();
    EXPECT_TRUE(level.isInputLocked());
    CCPotion* potion = level.getPotionByTag(level.getGrid().cellToTag(a));
    driver().touchDown(windowPoint(a));
    EXPECT_EQ(potion->getOpacity(), 255);
    driver().touchUp(windowPoint(a));
}

// The keyboard's cursor comes with the first key, on the middle cell, and the arrows move it;
// Space picks and lets go as a click does. A click on the board puts the cursor away; the next
// key brings it back on the potion the click picked. A shuffle lets the picked potion go, and
// while the board is locked keys do nothing.
TEST_F(LevelMoves, TheKeyboardsCursorComesWithTheFirstKeyAndWaitsForAnOpenBoard) {
    LevelScene& level = open(5, 3);
    const CGrid& grid = level.getGrid();
    const auto key = [this](KeyCode code) {
        driver().pressKey(code);
        driver().releaseKey(code);
    };
    const auto cursor = [&] { return level.getBoardLayer()->getChildByTag(LevelTag::kCursor); };
    EXPECT_EQ(cursor(), nullptr);
    key(KeyCode::RightArrow);
    ASSERT_NE(cursor(), nullptr);
    EXPECT_EQ(cursor()->getPosition(), grid.cellToLocation({5, 5}));
    key(KeyCode::RightArrow);
    key(KeyCode::UpArrow);
    EXPECT_EQ(cursor()->getPosition(), grid.cellToLocation({6, 6}));
    CCPotion* potion = level.getPotionByTag(grid.cellToTag({6, 6}));
    key(KeyCode::Space);
    EXPECT_EQ(potion->getOpacity(), 50);
    key(KeyCode::Enter);
    EXPECT_EQ(potion->getOpacity(), 255);

    driver().tap(windowPoint({1, 1}));
    EXPECT_FALSE(cursor()->isVisible());
    CCPotion* clicked = level.getPotionByTag(grid.cellToTag({1, 1}));
    EXPECT_EQ(clicked->getOpacity(), 50);
    key(KeyCode::Space);
    EXPECT_TRUE(cursor()->isVisible());
    EXPECT_EQ(cursor()->getPosition(), grid.cellToLocation({1, 1}));
    key(KeyCode::Space);
    EXPECT_EQ(clicked->getOpacity(), 255);
    key(KeyCode::Space);
    EXPECT_EQ(clicked->getOpacity(), 50);

    level.OnConfirmShuffle();
    EXPECT_EQ(clicked->getOpacity(), 255);
    key(KeyCode::RightArrow);
    key(KeyCode::Space);
    EXPECT_EQ(cursor()->getPosition(), grid.cellToLocation({1, 1}));
    for (int tag = 1; tag <= 81; ++tag) {
        if (CCPotion* each = level.getPotionByTag(tag)) {
            EXPECT_EQ(each->getOpacity(), 255) << tag;
        }
    }
}

TEST_F(LevelMoves, ARadioactiveCellCannotBeTheSecondCellOfASwap) {
    LevelScene& level = open(100, 1);
    const CGrid& grid = level.getGrid();
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            const CCCell hot(x, y), next(x + 1, y);
            if (grid.cellIsRadioactive(hot) && grid.cellIsSwappable(next)) {
                const int moves = GameData.movesLeft;
                const char before = grid.cellToCode(hot);
                swap(next, hot);
                driver().stepSeconds(1.5f);
                EXPECT_EQ(grid.cellToCode(hot), before);
                EXPECT_EQ(GameData.movesLeft, moves);
                return;
            }
        }
    }
    GTEST_SKIP() << "level 100 has no radioactive cell beside a free one";
}

// The level 1 tutorial: the hand shows the first swap and the board waits for the player. Any
// other swap is refused while the hand shows; the taught one, either way round, is the first
// counted move, and the board lights up again.
TEST_F(LevelMoves, TheTutorialWaitsForThePlayerToMakeTheTaughtSwap) {
    logMovesTo(dataDir() + "moves.jsonl");
    LevelScene& level = open(1);
    ASSERT_TRUE(level.isIntroDone());
    EXPECT_NE(driver().scene()->getChildByTag(LevelTag::kTutorialBand), nullptr);
    Node* board = level.getBoardLayer();
    EXPECT_NE(board->getChildByTag(LevelTag::kTutorialHand), nullptr);
    EXPECT_NE(board->getChildByTag(LevelTag::kDimmingTile), nullptr);
    driver().stepFrames(5 * 60);
    EXPECT_EQ(GameData.movesLeft, 25) << "no move is made for the player";

    swap({3, 9}, {4, 9});
    driver().stepFrames(60);
    EXPECT_EQ(loggedMoves().size(), 1u) << "another swap is not even tried";
    EXPECT_NE(board->getChildByTag(LevelTag::kTutorialHand), nullptr);

    swap({5, 5}, {4, 5});
    ASSERT_TRUE(waitUntilPlayable());
    driver().stepFrames(60);
    EXPECT_EQ(GameData.movesLeft, 24);
    const auto lines = loggedMoves();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("\"move\":1,\"swap\":[5,5,4,5],\"matched\":true"), std::string::npos);
    EXPECT_EQ(board->getChildByTag(LevelTag::kTutorialHand), nullptr);
    EXPECT_EQ(board->getChildByTag(LevelTag::kDimmingTile), nullptr);
}

}  // namespace

namespace {

// The failure bubble waits on the running scene, over the level's display.
CCBubblePopup* failureBubble(LevelScene& level) {
    for (const auto& child : level.getParent()->getChildren()) {
        if (auto* bubble = dynamic_cast<CCBubblePopup*>(child.get())) {
            return bubble;
        }
    }
    return nullptr;
}

class LevelEnds : public LevelMoves {
protected:
    // The goals met at once, as on the last cascade of a winning move.
    void reachGoals() {
        for (int i = 0; i < GoalIndex::kCount; ++i) {
            GameData.levelCollected[i] = GameData.levelGoals[i];
        }
    }
};

TEST_F(LevelEnds, ACompletionKeepsTheBestAndOpensTheNextLevelAndItsDecadesBonus) {
    GameData.SetLevel(20, CLevelData{100.0, 3, 90000, false});
    LevelScene& level = open(20);
    GameData.levelScore = 100;
    GameData.movesLeft = 1;
    level.OnLevelCompleted();
    EXPECT_EQ(GameData.lastScore, 1100);
    EXPECT_EQ(GameData.lastStars, 1);
    EXPECT_FALSE(GameData.firstThreeStars);
    EXPECT_EQ(GameData.GetLevel(20).stars, 3);
    EXPECT_EQ(GameData.GetLevel(20).score, 90000);
    EXPECT_FALSE(GameData.GetLevel(21).locked);
    EXPECT_FALSE(GameData.GetLevel(1001).locked);
    EXPECT_TRUE(GameData.database->GetVarAsBool("undo_unlocked", false));
    EXPECT_EQ(GameData.mapFocusLevel, 21);
    EXPECT_TRUE(level.isFreshAttempt());  // leaving now is free
    ASSERT_TRUE(BackgroundTasks::waitUntilIdle(std::chrono::seconds(5)));
    EXPECT_EQ(GameData.database->GetVarAsInt("level20_wins", 0), 1);
    EXPECT_EQ(sqlInt(save(), "select count(*) from level_stat where number = 20 and stars = 3"), 1);
    EXPECT_EQ(sqlInt(save(),
                     "select count(*) from event where type = 'level completed' and "
                     "data like '%\"number\":\"20\",\"score\":\"1100\",\"stars\":\"3\"%'"),
              1);
}

TEST_F(LevelEnds, ABonusLevelOpensTheNextNumberOnly) {
    LevelScene& level = open(1000);
    level.OnLevelCompleted();
    EXPECT_FALSE(GameData.GetLevel(1001).locked);
    EXPECT_EQ(GameData.GetLevels().count(1099), 0u);
}

TEST_F(LevelEnds, AFailureIsCountedAndQueuedAndOffersAContinue) {
    LevelScene& level = open(5, 3);
    level.OnLevelFailed();
    EXPECT_EQ(GameData.failedInARow, 1);
    EXPECT_EQ(GameData.database->GetVarAsInt("failedinarow", 0), 1);
    EXPECT_EQ(sqlInt(save(), "select count(*) from event where type = 'level failed'"), 1);
    CCBubblePopup* bubble = failureBubble(level);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getKind(), CCBubblePopup::kFailed);
    // A completion starts the count again.
    level.OnLevelContinued();
    reachGoals();
    level.OnLevelCompleted();
    EXPECT_EQ(GameData.failedInARow, 0);
}

// The question the level has just opened over itself.
CCMenuPopup& question(LevelScene& level) {
    return dynamic_cast<CCMenuPopup&>(*level.getParent()->getChildren().back());
}

struct Leaving {
    const char* name;
    bool moveMade;
    bool failed;
    std::function<void(LevelScene&)> leave;
    int tokensLost;
};

class WhatLeavingCosts : public LevelEnds, public ::testing::WithParamInterface<Leaving> {};

// A token is lost by leaving or restarting after a counted move, and by a failure however the
// player leaves it; never twice.
TEST_P(WhatLeavingCosts, OneTokenAtMost) {
    LevelScene& level = open(5, 3);
    const int tokens = GameData.tokens;
    if (GetParam().moveMade) {
        playMatching();
    }
    if (GetParam().failed) {
        level.OnLevelFailed();
    }
    GetParam().leave(level);
    driver().stepSeconds(1.0f);
    EXPECT_EQ(GameData.tokens, tokens - GetParam().tokensLost);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WhatLeavingCosts,
    ::testing::Values(Leaving{"QuitBeforeAnyMove", false, false, [](LevelScene& l) { l.Quit(nullptr); }, 0},
                      Leaving{"QuitAfterAMove", true, false, [](LevelScene& l) { l.Quit(nullptr); }, 1},
                      Leaving{"RestartAfterAMove", true, false,
                              [](LevelScene& l) {
                                  l.onReset(nullptr);
                                  question(l).pop(nullptr);
                              },
                              1},
                      Leaving{"RestartAnsweredNo", true, false,
                              [](LevelScene& l) {
                                  l.onReset(nullptr);
                                  question(l).closeMenu(nullptr);
                              },
                              0},
                      Leaving{"MainAfterAMove", true, false,
                              [](LevelScene& l) {
                                  l.togglePause();
                                  l.onMenu(nullptr);
                                  question(l).pop(nullptr);
                              },
                              1},
                      Leaving{"BackKeyAfterAFailure", true, true,
                              [](LevelScene& l) {
                                  l.togglePause();
                                  l.onMenu(nullptr);
                              },
                              1},
                      Leaving{"RestartAfterAFailure", true, true, [](LevelScene& l) { l.reset(nullptr); }, 1},
                      Leaving{"BubbleCloseAfterAFailure", true, true,
                              [](LevelScene& l) { failureBubble(l)->onMapScene(nullptr); }, 1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LevelEnds, AContinueGivesFiveMovesOrThirtySeconds) {
    LevelScene& moves = open(5, 3);
    GameData.movesLeft = 0;
    moves.OnLevelFailed();
    moves.OnLevelContinued();
    EXPECT_EQ(GameData.movesLeft, 5);
    EXPECT_EQ(GameData.database->GetVarAsInt("continues", -1), 2);
    EXPECT_FALSE(moves.isInputLocked());

    LevelScene& timed = open(50, 1);
    const int limit = GameData.timeLimit;
    driver().stepSeconds(static_cast<float>(limit) + 2.0f);  // the clock fails the level
    EXPECT_EQ(GameData.secondsLeft, 0);
    EXPECT_EQ(GameData.failedInARow, 2);
    timed.OnLevelContinued();
    EXPECT_EQ(GameData.secondsLeft, 30);
    EXPECT_EQ(GameData.timeLimit, limit + 30);
}

// A continue taken while the cascade of the last move still runs opens the board only when it
// is still.
TEST_F(LevelEnds, AContinueDuringACascadeWaitsForTheStillBoard) {
    LevelScene& level = open(5, 3);
    const auto [a, b] = findMatchingSwap(level.getGrid());
    swap(a, b);
    driver().stepSeconds(0.4f);  // the swap is checked, its pops run
    ASSERT_TRUE(level.getSequencer().isBusy());
    level.OnLevelFailed();
    level.OnLevelContinued();
    EXPECT_TRUE(level.isInputLocked());
    ASSERT_TRUE(waitUntilPlayable());
    EXPECT_FALSE(level.isInputLocked());
}

TEST_F(LevelEnds, ATimedLevelThatRunsOutMidCascadeGetsNoFurtherCheck) {
    LevelScene& level = open(50, 1);
    const int history = level.getGrid().getHistoryCount();
    GameData.timeLimit = static_cast<int>(GameData.elapsedTime) + 1;
    const auto [a, b] = findMatchingSwap(level.getGrid());
    swap(a, b);
    driver().stepSeconds(5.0f);
    EXPECT_EQ(GameData.secondsLeft, 0);
    EXPECT_EQ(GameData.failedInARow, 1);
    EXPECT_EQ(level.getGrid().getHistoryCount(), history);  // no settled board was saved
}

TEST_F(LevelEnds, AnUndoLeavesNoGhostOverlaysBehind) {
    GameData.undoUnlocked = true;
    GameData.undos = 1;
    LevelScene& level = open(11, 2);
    const auto overlays = [&level] {
        int count = 0;
        for (const auto& child : level.getBoardLayer()->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child.get());
            const bool overlay = sprite && !dynamic_cast<CCPotion*>(sprite) &&
                                 sprite->getImageFile().find("Potions/") != std::string::npos;
            count += overlay ? 1 : 0;
        }
        return count;
    };
    const int before = overlays();
    ASSERT_GT(before, 0);
    playMatching();
    level.onUndo(nullptr);
    question(level).OnConfirmUndo(nullptr);
    driver().stepSeconds(0.5f);  // "Use 1 Undo?" has popped and the undo is made
    EXPECT_TRUE(level.isInputLocked());
    ASSERT_TRUE(waitUntilPlayable());
    driver().stepSeconds(1.0f);
    EXPECT_EQ(overlays(), before);
    EXPECT_EQ(GameData.undos, 0);
}

}  // namespace
