/*
 * Checks that seeded sources repeat their sequence, that it is the standard mt19937 one, and that
 * range reduction and unseeded use behave as callers expect.
 */
#include "platform/RandomSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> draws(RandomSource& random, int count) {
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.next());
    }
    return values;
}

TEST(RandomSource, ASeedReplaysTheSameSequence) {
    RandomSource first;
    RandomSource second;
    first.seed(42);
    second.seed(42);
    EXPECT_EQ(draws(first, 20), draws(second, 20));
}

TEST(RandomSource, MatchesTheStandardGeneratorOnEveryMachine) {
    // mt19937 is fully specified, so a seed replays identically on every machine.
    RandomSource random;
    // 5489 is the default seed of mt19937, for which the C++ standard gives the 10000th value. The
    // loop discards the first 9999.
    random.seed(5489);
    for (int i = 1; i < 10000; ++i) {
        random.next();
    }
    EXPECT_EQ(random.next(), 4123659995u);
}

TEST(RandomSource, BelowReducesModuloTheRange) {
    RandomSource reference;
    RandomSource reduced;
    reference.seed(7);
    reduced.seed(7);
    for (int i = 0; i < 100; ++i) {
        // Each call uses up exactly one draw, or the two sources would drift apart.
        EXPECT_EQ(reduced.below(6), static_cast<int>(reference.next() % 6));
    }
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_EQ(reduced.below(0), 0);
}

TEST(RandomSource, UnseededSourcesDiffer) {
    RandomSource first;
    RandomSource second;
    // Four 32-bit draws make an accidental match practically impossible.
    EXPECT_NE(draws(first, 4), draws(second, 4));
}

}  // namespace
