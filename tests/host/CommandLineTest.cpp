/*
 * Feeds argument lists to parseCommandLine and checks the options or the error text it returns.
 * Accepted lists are compared field by field, including the defaults for an empty list. Rejected
 * ones run as a parameterized test that compares only how the message begins.
 */
#include "host/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ReadsEveryOption) {
    // Options and values are separate list entries. --headless takes no value, while
    // --screenshot-every takes two, the interval and then the folder.
    const auto result =
        parseCommandLine({"--size",    "1280x720", "--device",     "tablet-hd", "--headless",
                          "--frames",  "60",       "--screenshot", "out.png",   "--screenshot-every",
                          "30",        "shots",    "--script",     "demo.txt",  "--data-dir",
                          "/tmp/save", "--assets", "art",          "--seed",    "4294967295",
                          "--level",   "1010",     "--dump-tree",  "tree.json"});
    ASSERT_EQ(result.error, "");
    const HostOptions& o = result.options;
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);
    EXPECT_TRUE(o.windowSizeGiven);
    EXPECT_EQ(o.device, HostOptions::Device::TabletHd);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.screenshotEvery, 30);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.script, "demo.txt");
    EXPECT_EQ(o.dataDir, "/tmp/save");
    EXPECT_EQ(o.assetsDir, "art");
    // The largest value 32 unsigned bits can hold; the rejected cases include the next number up.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.level, 1010);
    EXPECT_EQ(o.dumpTree, "tree.json");
}

TEST(CommandLine, DefaultsToAWindowedPortraitScreenAndARandomSeed) {
    const auto result = parseCommandLine({});
    EXPECT_EQ(result.options.windowWidth, 540);
    EXPECT_EQ(result.options.windowHeight, 960);
    EXPECT_FALSE(result.options.windowSizeGiven);
    EXPECT_EQ(result.options.device, HostOptions::Device::Window);
    EXPECT_FALSE(result.options.headless);
    // An option that was not given stays empty, which keeps it apart from any number a caller
    // could pass.
    EXPECT_FALSE(result.options.frames.has_value());
    EXPECT_FALSE(result.options.seed.has_value());
}

struct BadArguments {
    std::vector<std::string> arguments;
    // A prefix of the expected message, so a case may leave out the wording that follows.
    const char* errorStart;
};

class RejectedArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(RejectedArguments, AreReportedNotGuessed) {
    const auto result = parseCommandLine(GetParam().arguments);
    // Searching backwards from position 0 can match only at the start: the result is 0 for a
    // prefix and npos otherwise, even if the text occurs later.
    EXPECT_EQ(result.error.rfind(GetParam().errorStart, 0), 0u) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedArguments,
    ::testing::Values(BadArguments{{"--seed", "-1"}, "--seed needs a whole number"},
                      BadArguments{{"--seed", "12x"}, "--seed needs"},
                      BadArguments{{"--seed", "4294967296"}, "--seed needs"},
                      BadArguments{{"--size", "720"}, "--size needs WIDTHxHEIGHT"},
                      BadArguments{{"--size", "0x5"}, "--size needs"},
                      BadArguments{{"--size"}, "--size needs a value"},
                      BadArguments{{"--device", "watch"}, "--device needs phone, tablet or tablet-hd"},
                      BadArguments{{"--frames", "0"}, "--frames needs"},
                      BadArguments{{"--screenshot-every", "10"}, "--screenshot-every needs"},
                      BadArguments{{"--screenshot-every", "x", "dir"}, "--screenshot-every needs"},
                      BadArguments{{"--fullscreen"}, "unknown argument '--fullscreen'"},
                      BadArguments{{"--level", "0"}, "--level needs a level from 1 to 110"},
                      BadArguments{{"--level", "111"}, "--level needs"},
                      BadArguments{{"--level", "999"}, "--level needs"},
                      BadArguments{{"--level", "1011"}, "--level needs"},
                      BadArguments{{"--level", "-5"}, "--level needs"},
                      BadArguments{{"--dump-tree"}, "--dump-tree needs a value"},
                      BadArguments{{"level5"}, "unknown"}));

}  // namespace
