// The points of a step of the chain, shared among the matches it popped.
#include <gtest/gtest.h>

#include <vector>

#include "level/MatchPoints.h"

namespace {

constexpr Color3B kPureRed{255, 0, 0};
constexpr Color3B kPureBlue{0, 0, 255};

MatchPoints::Pop pop(int x, int y, Color3B colour) {
    return {{x, y}, {static_cast<float>(10 * x), static_cast<float>(10 * y)}, colour};
}

// A line of three reds at the bottom and, apart from it, a line of five blues: two labels, each
// over its own line in its colour, sharing the gain by their sizes and adding up to it.
TEST(MatchPoints, EachMatchGetsItsShareOverItsOwnPotionsInTheirColour) {
    const std::vector<MatchPoints::Pop> pops = {
        pop(1, 1, kPureRed),  pop(2, 1, kPureRed),  pop(3, 1, kPureRed),  pop(5, 5, kPureBlue),
        pop(5, 6, kPureBlue), pop(5, 7, kPureBlue), pop(5, 8, kPureBlue), pop(5, 9, kPureBlue)};
    const auto matches = MatchPoints::matchesOf(pops, 60 + 100 + 70);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].points + matches[1].points, 230);
    EXPECT_EQ(matches[0].points % 10, 0);
    EXPECT_EQ(matches[0].centre, Vec2(20, 10));
    EXPECT_EQ(matches[0].colour, kPureRed);
    EXPECT_EQ(matches[1].centre, Vec2(50, 70));
    EXPECT_EQ(matches[1].colour, kPureBlue);
    EXPECT_GT(matches[1].points, matches[0].points);
}

// A bomb's blast pops potions of several colours that touch: one label, in the colour most of
// them had, with all the points.
TEST(MatchPoints, PotionsThatTouchMakeOneMatchInTheirMainColour) {
    const std::vector<MatchPoints::Pop> pops = {pop(4, 4, kPureBlue), pop(5, 4, kPureRed),
                                                pop(5, 5, kPureRed), pop(6, 5, kPureBlue),
                                                pop(6, 6, kPureRed)};
    const auto matches = MatchPoints::matchesOf(pops, 1370);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].points, 1370);
    EXPECT_EQ(matches[0].colour, kPureRed);
}

// Nothing floats up for a step that scored nothing, took points back (an undo) or popped nothing.
TEST(MatchPoints, NoGainOrNoPopShowsNothing) {
    const std::vector<MatchPoints::Pop> line = {pop(1, 1, kPureRed), pop(2, 1, kPureRed),
                                                pop(3, 1, kPureRed)};
    for (const auto& [pops, gained] :
         {std::pair{line, 0}, std::pair{line, -600}, std::pair{std::vector<MatchPoints::Pop>{}, 60}}) {
        EXPECT_TRUE(MatchPoints::matchesOf(pops, gained).empty()) << gained;
    }
}

}  // namespace
