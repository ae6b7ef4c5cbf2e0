/*
 * Checks by table the two timing rules of the frame loop: how much time a measured frame counts
 * for, and how long a loop without input waits.
 */
#include "host/FrameTime.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimeTest, OrdinaryFramesPassAsMeasuredAndAStallCountsAsOneFrame) {
    constexpr double interval = 1.0 / 60.0;
    // A measure equal to kLongestFrameSeconds still passes unchanged, while 0.26 s is past it and
    // becomes 1/60 s.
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

TEST(FrameTimeTest, AWindowWithoutInputForTenSecondsWaitsOutTheIdleFrame) {
    // The wait is what the frame left of kIdleFrameSeconds, down to zero: a 0.2 s frame waits 0.
    const struct {
        double sinceInput;
        double frameSeconds;
        double wait;
    } rows[] = {
        {0.0, 0.001, 0.0},
        {kIdleAfterSeconds - 0.01, 0.001, 0.0},
        {kIdleAfterSeconds, 0.0, kIdleFrameSeconds},
        {60.0, 0.02, kIdleFrameSeconds - 0.02},
        {60.0, kIdleFrameSeconds, 0.0},
        {60.0, 0.2, 0.0},
    };
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(idleWaitSeconds(row.sinceInput, row.frameSeconds), row.wait)
            << row.sinceInput << " s after input, a frame of " << row.frameSeconds << " s";
    }
}

}  // namespace
