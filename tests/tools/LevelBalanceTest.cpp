/*
 * Checks the calculations behind level balancing: the three-star score for a wanted share of wins,
 * work split over processes, and the target band of a level.
 */
#include "LevelBalance.h"

#include <gtest/gtest.h>

#include "TargetBand.h"
#include "WorkerProcesses.h"
#include "board/LevelScore.h"

namespace {

TEST(LevelBalanceTest, TheSuggestedScoreGivesThreeStarsToTheWantedShare) {
    const std::vector<int> wins = {12000, 14500, 15200, 16800, 18100, 19900, 21000, 22500};
    for (const double share : {0.25, 0.5}) {
        const int score = scoreForThreeStarShare(wins, share);
        // The suggestion is checked by counting stars back through LevelScore: of 8 wins, a share
        // of 0.25 must give 2 and 0.5 must give 4.
        int threeStars = 0;
        for (const int final : wins) {
            threeStars += LevelScore::stars(final, score) == 3 ? 1 : 0;
        }
        EXPECT_EQ(threeStars, static_cast<int>(share * static_cast<double>(wins.size())))
            << "score " << score;
    }
    EXPECT_EQ(scoreForThreeStarShare({}, 0.5), 0);
}

TEST(LevelBalanceTest, WorkersGiveTheAnswersOfOneProcessInOrder) {
    const std::function<int(size_t)> square = [](size_t i) { return static_cast<int>(i * i); };
    int reported = 0;
    const auto alone = runInWorkers<int>(7, 1, square, -1, [&](int done) { reported = done; });
    EXPECT_EQ(reported, 7);
    // Seven jobs do not divide evenly among three workers, yet the results must come back in index
    // order.
    EXPECT_EQ(runInWorkers<int>(7, 3, square, -1, [](int) {}), alone);
    // The indices run from 0 to 6, so the last answer is 6 * 6 = 36.
    EXPECT_EQ(alone.back(), 36);
}

TEST(LevelBalanceTest, BandsFollowTheDesign) {
    // Levels 10 and 11 lie on either side of a change of band.
    const struct {
        int level;
        int low;
        int high;
    } cases[] = {{1, 90, 100}, {10, 90, 100}, {11, 73, 97}, {19, 28, 52}, {109, 28, 52}, {1000, 70, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(targetBandOf(c.level).low, c.low) << c.level;
        EXPECT_EQ(targetBandOf(c.level).high, c.high) << c.level;
    }
    EXPECT_DOUBLE_EQ(threeStarShareOf(5), 0.5);
    EXPECT_DOUBLE_EQ(threeStarShareOf(100), 0.25);
}

}  // namespace
