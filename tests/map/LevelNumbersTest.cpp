#include "map/LevelNumbers.h"

#include <gtest/gtest.h>

namespace {

struct Following {
    int level;
    int shown;
    int next;
    int bonus;
    bool offersBonus;
};

class LevelsFollow : public ::testing::TestWithParam<Following> {};

// Next after a bonus level goes back to the level after the ten that opened it; after the last
// regular level and the last bonus level there is no next (0: the map asks for more levels).
TEST_P(LevelsFollow, ByNextAndBonus) {
    const Following& f = GetParam();
    EXPECT_EQ(LevelNumbers::shownNumber(f.level), f.shown);
    EXPECT_EQ(LevelNumbers::next(f.level, 110), f.next);
    EXPECT_EQ(LevelNumbers::bonus(f.level), f.bonus);
    EXPECT_EQ(LevelNumbers::offersBonus(f.level), f.offersBonus);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelsFollow,
    ::testing::Values(Following{1, 1, 2, 2, false}, Following{10, 10, 11, 1000, true},
                      Following{11, 11, 12, 12, false}, Following{100, 100, 101, 1009, true},
                      Following{110, 110, 0, 1010, true}, Following{1000, 1, 11, 1001, false},
                      Following{1003, 4, 41, 1004, false}, Following{1009, 10, 101, 1010, false},
                      Following{1010, 11, 0, 1011, false}));

}  // namespace
