#include "host/FrameTime.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimeTest, OrdinaryFramesPassAsMeasuredAndAStallCountsAsOneFrame) {
    constexpr double interval = 1.0 / 60.0;
    const struct {
        double measured;
        double given;
    } rows[] = {
        {0.0, 0.0},       {1.0 / 30.0, 1.0 / 30.0}, {kLongestFrameSeconds, kLongestFrameSeconds},
        {0.26, interval}, {12.0, interval},
    };
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(frameTime(row.measured, interval), row.given) << row.measured;
    }
}

}  // namespace
