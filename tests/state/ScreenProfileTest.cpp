/*
 * Fixes the boundaries at which a screen size selects a resource folder, three fonts and two scale
 * factors, and how tile sizes follow from the screen. Most cases call the free functions with bare
 * numbers. The last two go through CGameData::setDeviceSize(), which opens the save and takes its
 * sizes from the fake host, or from the window when the host has none.
 */
#include "state/ScreenProfile.h"

#include <gtest/gtest.h>

#include "FakeHostActivity.h"
#include "GameDataFixture.h"
#include "LogCapture.h"

namespace {

struct ProfileCase {
    int shortSide;
    int longSide;
    const char* resourceDir;
    std::array<int, 3> fonts;
    float layoutScale;
    float contentScale;
};

class ProfileChoice : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileChoice, FollowsTheLongAndShortSides) {
    const ProfileCase& c = GetParam();
    const auto s = static_cast<float>(c.shortSide);
    const auto l = static_cast<float>(c.longSide);
    // The sizes go in as three pairs: the window, the portrait size, and the landscape size with
    // its long side first.
    const ScreenProfile profile = chooseScreenProfile(s, l, s, l, l, s);
    EXPECT_EQ(profile.resourceDir, c.resourceDir);
    EXPECT_EQ(profile.fontNumbers, c.fonts);
    EXPECT_FLOAT_EQ(profile.layoutScale, c.layoutScale);
    EXPECT_FLOAT_EQ(profile.contentScaleFactor, c.contentScale);
}

// The long side decides: 1500 and up is IPadHD, 650 to 1499 IPad, below that IPhone. The content
// scale divides 1536, 768 or 320 by the short side, as in 1536 / 1600 = 0.96. The layout scale is
// the short side over 360 for IPad and over 320 for IPhone, so 400 / 320 = 1.25.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ProfileChoice,
    ::testing::Values(ProfileCase{1000, 1500, "IPadHD/", {6, 7, 8}, 2.0f, 1.536f},
                      ProfileCase{1000, 1499, "IPad/", {4, 5, 6}, 1000.0f / 360.0f, 0.768f},
                      ProfileCase{400, 650, "IPad/", {4, 5, 6}, 400.0f / 360.0f, 768.0f / 400.0f},
                      ProfileCase{400, 649, "IPhone/", {1, 3, 4}, 1.25f, 0.8f},
                      ProfileCase{1536, 2048, "IPadHD/", {6, 7, 8}, 4.0f, 1.0f},
                      ProfileCase{1600, 2560, "IPadHD/", {6, 7, 8}, 4.0f, 0.96f}));

TEST(ProfileChoice, ALandscapeWindowUsesTheLargerOfEachPair) {
    LogCapture log;
    // Sizes that disagree, as a host that subtracts system bars reports them.
    const ScreenProfile profile = chooseScreenProfile(1280, 720, 720, 1230, 1280, 670);
    EXPECT_TRUE(log.contains("Adjusted Size: 1280.000000, 720.000000"));
    EXPECT_TRUE(log.contains("Screen size is 1280.000000 X 720.000000 "));
    EXPECT_EQ(profile.resourceDir, "IPad/");
    // The larger short side is 720 and not 670, and 720 / 360 = 2.
    EXPECT_FLOAT_EQ(profile.layoutScale, 2.0f);
}

TEST(ProfileChoice, LargeTabletsLogNoScreenSize) {
    LogCapture log;
    chooseScreenProfile(1536, 2048, 1536, 2048, 2048, 1536);
    EXPECT_FALSE(log.containsPrefix("Screen size is"));
}

// With every side 0 the scales cannot be worked out by division, so both stay at 1.
TEST(ProfileChoice, NoUsableSizeFallsBackToThePhoneAtScaleOne) {
    const ScreenProfile profile = chooseScreenProfile(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(profile.resourceDir, "IPhone/");
    EXPECT_FLOAT_EQ(profile.layoutScale, 1.0f);
    EXPECT_FLOAT_EQ(profile.contentScaleFactor, 1.0f);
}

TEST(TileScale, CellSizeAndScaleFollowTheSmallerSide) {
    EXPECT_EQ(cellSizeForScreen(720, 720), 76);   // (720 - 30) / 9 = 76.6
    EXPECT_EQ(cellSizeForScreen(320, 1000), 32);  // (320 - 30) / 9 = 32.2
    // 76 / 100 = 0.76, and 0.85 of that is 0.646.
    EXPECT_FLOAT_EQ(tileScaleFor(76, 100), 0.646f);
}

TEST(TileScale, AMissingReferencePotionLeavesPotionsUnscaled) {
    LogCapture log;
    // A width of 0 cannot be divided by; the scale stays 1 and a single line is logged.
    EXPECT_FLOAT_EQ(tileScaleFor(76, 0), 1.0f);
    EXPECT_EQ(log.lines().size(), 1u);
}

class DeviceSize : public GameDataFixture {};

TEST_F(DeviceSize, OpensTheSaveThenChoosesTheProfileFromTheHost) {
    host.setSizes(1536, 2048, 2048, 1536);
    // A second game object beside the fixture's own. It gets no Init() call here, so the 5 tokens
    // show that setDeviceSize() loads the save.
    CGameData game;
    game.setDeviceSize(1536, 2048);
    EXPECT_EQ(game.tokens, 5);
    EXPECT_EQ(game.resourceDir, "IPadHD/");
    EXPECT_EQ(game.portraitSize, Size(1536, 2048));
    EXPECT_FLOAT_EQ(game.layoutScale, 4.0f);
    EXPECT_FLOAT_EQ(game.contentScaleFactor, 1.0f);
}

TEST_F(DeviceSize, AHostWithoutSizesFallsBackToTheWindow) {
    host.setSizes(0, 0, 0, 0);
    LogCapture log;
    CGameData game;
    game.setDeviceSize(480, 800);
    EXPECT_TRUE(log.contains("The host reported no screen size; using the window size"));
    EXPECT_EQ(game.portraitSize, Size(480, 800));
    // The landscape size is the window with its sides exchanged.
    EXPECT_EQ(game.landscapeSize, Size(800, 480));
    EXPECT_EQ(game.resourceDir, "IPad/");
}

}  // namespace
