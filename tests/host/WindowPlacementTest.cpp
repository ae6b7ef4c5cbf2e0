/*
 * Checks how a window's size, place and fullscreen state are kept between runs and made to suit
 * the screens present. One half passes a placement through Settings, in memory or by way of a file
 * in a temporary directory; the other calls the free functions that scale a size into a room,
 * raise it to a minimum and judge whether a place can be reached. Those functions take plain
 * numbers, so no window or display is opened.
 */
#include "host/WindowPlacement.h"

#include <gtest/gtest.h>

#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"
#include "platform/Settings.h"

namespace {

// The window's size, place and fullscreen go into the settings file and come back from it, and
// the file's other lines stay.
TEST(WindowPlacement, RoundTripsThroughTheSettingsFile) {
    TempDir dir;
    const std::string path = dir.path() + "vialora.conf";
    std::ofstream(path) << "# mine\nserver_url = http://games.test/\n";
    // The second pass loads what the first wrote, so false has to replace a stored true rather
    // than merely be absent.
    for (const bool fullscreen : {true, false}) {
        Settings settings;
        settings.loadFile(path);
        WindowPlacement placement;
        placement.size = {800, 900};
        placement.position = ScreenArea{120, -40, 800, 900};
        placement.fullscreen = fullscreen;
        placement.storeIn(settings);
        ASSERT_TRUE(settings.storeInFile(path, WindowPlacement::settingKeys()));

        // A fresh object makes the values come from the file, not from the settings just filled.
        Settings read;
        read.loadFile(path);
        const WindowPlacement back = WindowPlacement::fromSettings(read);
        EXPECT_EQ(back.size, (WindowSize{800, 900}));
        // Has to stop the test here, since the next lines dereference the optional.
        ASSERT_TRUE(back.position);
        EXPECT_EQ(back.position->x, 120);
        EXPECT_EQ(back.position->y, -40);
        EXPECT_EQ(back.fullscreen, fullscreen);
        EXPECT_EQ(read.get("server_url", ""), "http://games.test/");
    }
}

// One bad half discards its pair: the valid height 900 and y 40 are dropped along with "wide" and
// "12.5", giving size 0 by 0 and no position.
TEST(WindowPlacement, ValuesThatAreNotWholeNumbersCountAsNoneKept) {
    Settings settings;
    settings.set("window_width", "wide");
    settings.set("window_height", "900");
    settings.set("window_x", "12.5");
    settings.set("window_y", "40");
    LogCapture log;
    const WindowPlacement placement = WindowPlacement::fromSettings(settings);
    EXPECT_EQ(placement.size, (WindowSize{0, 0}));
    EXPECT_FALSE(placement.position);
    EXPECT_FALSE(placement.fullscreen);
    EXPECT_TRUE(log.contains("Settings: window_width is not a whole number; ignored"));
}

struct Sizing {
    WindowSize size;
    WindowSize room;
    WindowSize fitted;
};

class Fitting : public ::testing::TestWithParam<Sizing> {};

// The smaller ratio of room to size sets the scale, and fractions are cut: 728/960 turns a width
// of 540 into 409.5, expected as 409.
TEST_P(Fitting, ScalesDownKeepingTheAspect) {
    EXPECT_EQ(fittedInto(GetParam().size, GetParam().room), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Fitting,
                         ::testing::Values(Sizing{{540, 960}, {1920, 1160}, {540, 960}},  // fits as it is
                                           Sizing{{540, 960}, {1366, 728}, {409, 728}},   // a laptop's screen
                                           Sizing{{1920, 1080}, {1280, 984}, {1280, 720}}));  // too wide

TEST(WindowPlacement, TheMinimumFollowsTheShape) {
    EXPECT_EQ(atLeastMinimum({200, 300}), (WindowSize{360, 480}));
    EXPECT_EQ(atLeastMinimum({300, 200}), (WindowSize{480, 360}));
    EXPECT_EQ(atLeastMinimum({600, 400}), (WindowSize{600, 400}));
    EXPECT_EQ(atLeastMinimum({400, 400}), (WindowSize{400, 480}));  // square counts as upright
}

TEST(WindowPlacement, AWindowIsReachableWhileEnoughOfItsTopIsOnAScreen) {
    const std::vector<ScreenArea> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    EXPECT_TRUE(isReachable({100, 100, 540, 960}, screens));
    EXPECT_TRUE(isReachable({2000, 500, 540, 960}, screens));  // on the second screen
    // From -400 a width of 540 leaves 140 on screen; from -500 only 40 remain, which is too
    // little.
    EXPECT_TRUE(isReachable({-400, 10, 540, 960}, screens));   // its right part is still on screen
    EXPECT_FALSE(isReachable({-500, 10, 540, 960}, screens));  // too little of it to grab
    EXPECT_FALSE(isReachable({5000, 100, 540, 960}, screens));
    EXPECT_FALSE(isReachable({100, -200, 540, 960}, screens));  // its title bar is above every screen
    EXPECT_FALSE(isReachable({100, 100, 540, 960}, {}));
}

}  // namespace
