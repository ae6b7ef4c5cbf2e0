/*
 * Passes short level files as text to LevelGoalPreview::read and checks the summary it returns:
 * counts by kind, the number of kinds, the score, the time and the flags. The tests share no
 * state, and the last one also captures the log to see a failed read reported.
 */
#include "map/LevelGoalPreview.h"

#include <gtest/gtest.h>

#include "LogCapture.h"

namespace {

TEST(LevelGoalPreview, CountsEachKindOfGoalOnce) {
    const LevelGoalPreview goals = LevelGoalPreview::read(R"(<level score="1">
        <level score="31770"/>
        <moves count="25"/><red count="12"/><poison count="3"/>
        <frozen x="1" y="1"/><frozen x="2" y="1"/>
        <blocked x="3" y="1" level="2"/><blocked x="4" y="1" level="1"/>
        <radioactive x="5" y="5"/><super count="0"/><time seconds="44"/><other/>
    </level>)");
    // The nested level element gives the score; the root's own score of 1 does not count.
    EXPECT_EQ(goals.targetScore, 31770);
    EXPECT_EQ(goals.goalCounts[LevelGoalPreview::kRed], 12);
    EXPECT_EQ(goals.goalCounts[LevelGoalPreview::kPoison], 3);
    EXPECT_EQ(goals.goalCounts[LevelGoalPreview::kMoves], 25);
    EXPECT_EQ(goals.goalCounts[LevelGoalPreview::kFrozen], 2);
    // red, poison, frozen, blocked, radioactive: a super goal of no count and the moves are none.
    EXPECT_EQ(goals.goalKindCount, 5);
    EXPECT_TRUE(goals.hasBlockedGoal);
    // Blocked goals are counted by element: adding up their level values would give 2 + 1 = 3.
    EXPECT_EQ(goals.blockedCount, 2);
    EXPECT_EQ(goals.superCount, 0);
    EXPECT_EQ(goals.seconds, 44);
    EXPECT_TRUE(goals.hasRadioactiveGoal);
    EXPECT_FALSE(goals.hasSuperGoal);
    EXPECT_TRUE(goals.isTimedLevel);
}

TEST(LevelGoalPreview, ASuperGoalNeedsACount) {
    const LevelGoalPreview goals =
        LevelGoalPreview::read(R"(<level><super count="2"/><super count="1"/></level>)");
    EXPECT_TRUE(goals.hasSuperGoal);
    // The second super element repeats a kind already counted, so it adds nothing here.
    EXPECT_EQ(goals.goalKindCount, 1);
    EXPECT_EQ(goals.superCount, 1);  // the last count read, as the level scene reads it
}

TEST(LevelGoalPreview, AnUnreadableFileLeavesEverythingAtZero) {
    // Created before the read, so it is there when the message is logged.
    LogCapture log;
    const LevelGoalPreview goals = LevelGoalPreview::read("<level><red count=");
    EXPECT_EQ(goals.goalKindCount, 0);
    EXPECT_EQ(goals.targetScore, 0);
    EXPECT_FALSE(goals.isTimedLevel);
    EXPECT_TRUE(log.contains("Level preview: the level file could not be read"));
}

}  // namespace
