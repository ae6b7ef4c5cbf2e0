#include "host/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ReadsEveryOption) {
    const auto result =
        parseCommandLine({"--size", "1280x720", "--data-dir", "/tmp/save", "--seed", "4294967295"});
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.windowWidth, 1280);
    EXPECT_EQ(result.options.windowHeight, 720);
    EXPECT_EQ(result.options.dataDir, "/tmp/save");
    EXPECT_EQ(result.options.seed, 4294967295u);
}

TEST(CommandLine, DefaultsToAPortraitPhoneWindowAndARandomSeed) {
    const auto result = parseCommandLine({});
    EXPECT_EQ(result.options.windowWidth, 720);
    EXPECT_EQ(result.options.windowHeight, 1280);
    EXPECT_FALSE(result.options.seed.has_value());
}

struct BadArguments {
    std::vector<std::string> arguments;
    const char* errorStart;
};

class RejectedArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(RejectedArguments, AreReportedNotGuessed) {
    const auto result = parseCommandLine(GetParam().arguments);
    EXPECT_EQ(result.error.rfind(GetParam().errorStart, 0), 0u) << result.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, RejectedArguments,
                         ::testing::Values(BadArguments{{"--seed", "-1"}, "--seed needs"},
                                           BadArguments{{"--seed", "12x"}, "--seed needs"},
                                           BadArguments{{"--seed", "4294967296"}, "--seed needs"},
                                           BadArguments{{"--size", "720"}, "--size needs"},
                                           BadArguments{{"--size", "0x5"}, "--size needs"},
                                           BadArguments{{"--size"}, "--size needs a value"},
                                           BadArguments{{"--fullscreen"}, "unknown"},
                                           BadArguments{{"level5"}, "unknown"}));

}  // namespace
