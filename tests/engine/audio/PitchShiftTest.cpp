/*
 * Checks that shifting the pitch resamples interleaved 16-bit sound frame by frame.
 */
#include "engine/audio/PitchShift.h"

#include <gtest/gtest.h>

namespace {

TEST(PitchShift, HalfPitchDoublesTheLengthAndInterpolates) {
    // Two stereo frames: left 0 → 100, right 1000 → 2000.
    const std::vector<int16_t> input{0, 1000, 100, 2000};
    const auto output = shiftPitch(input, 2, 0.5f);
    // Output frames read positions 0, 0.5, 1 and 1.5; the last has no following frame to blend
    // with, so it repeats the final one.
    EXPECT_EQ(output, (std::vector<int16_t>{0, 1000, 50, 1500, 100, 2000, 100, 2000}));
}

TEST(PitchShift, DoublePitchHalvesTheLength) {
    const std::vector<int16_t> input{1, 2, 3, 4, 5, 6};
    // Reads positions 0, 2 and 4.
    EXPECT_EQ(shiftPitch(input, 1, 2.0f), (std::vector<int16_t>{1, 3, 5}));
}

TEST(PitchShift, UnusablePitchesKeepTheSound) {
    const std::vector<int16_t> input{1, 2, 3};
    EXPECT_EQ(shiftPitch(input, 1, 1.0f), input);
    EXPECT_EQ(shiftPitch(input, 1, 0.0f), input);
    EXPECT_EQ(shiftPitch(input, 1, -2.0f), input);
}

}  // namespace
