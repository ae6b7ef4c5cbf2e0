// The desktop program headless: frames, screenshots and an input script, as tools drive it.
#include "host/DesktopHost.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "LocalHttpServer.h"
#include "LogCapture.h"
#include "SqlRows.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/image/Image.h"
#include "screens/SplashScene.h"
#include "state/CGameData.h"

namespace {

class HeadlessHost : public ::testing::Test {
protected:
    HostOptions options() const {
        HostOptions o;
        o.headless = true;
        o.dataDir = dir.path() + "save";
        o.windowWidth = 180;
        o.windowHeight = 320;
        o.windowSizeGiven = true;
        return o;
    }

    TempDir dir;
    LogCapture quiet;
};

TEST_F(HeadlessHost, RunsTheFramesAskedForAndWritesTheLastAsPng) {
    HostOptions o = options();
    o.frames = 30;
    o.screenshot = dir.path() + "out.png";
    o.screenshotEvery = 10;
    o.screenshotDir = dir.path() + "shots";
    EXPECT_EQ(DesktopHost(o).run(), 0);

    const auto shot = Image::loadPng(o.screenshot);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 180);
    EXPECT_EQ(shot->height(), 320);
    const uint8_t* corner = shot->pixel(0, 0);
    EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2]}), (std::vector<int>{0, 100, 180}));
    for (const char* frame : {"frame-00010.png", "frame-00020.png", "frame-00030.png"}) {
        EXPECT_TRUE(std::filesystem::exists(o.screenshotDir + "/" + frame)) << frame;
    }
    EXPECT_TRUE(std::filesystem::exists(o.dataDir + "/pellwick.db"));
}

// Closing the game does not wait for a server slow to answer: the upload in flight ends at once
// and its event stays queued for the next launch.
TEST_F(HeadlessHost, ClosingEndsARequestInFlightAndKeepsItsEvent) {
    HostOptions o = options();
    o.frames = 5;
    ASSERT_EQ(DesktopHost(o).run(), 0);  // the save, with its event queue
    const std::string save = o.dataDir + "/pellwick.db";
    sqlite3* db = nullptr;
    sqlite3_open(save.c_str(), &db);
    sqlite3_exec(db, "INSERT INTO event (time, type, data) VALUES ('1700000000', 'level failed', '{}')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    // It holds each answer past the request's own 15 s limit.
    std::atomic<bool> asked{false};
    LocalHttpServer slow([&](const LocalHttpServer::Request&) {
        asked = true;
        return LocalHttpServer::Reply{200, R"({"error":0})", 20'000};
    });
    setenv("VIALORA_SERVER_URL", slow.url("/").c_str(), 1);
    o.frames = 120;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DesktopHost(o).run(), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    unsetenv("VIALORA_SERVER_URL");

    EXPECT_TRUE(asked) << "the upload was to be in flight as the game closed";
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_EQ(sqlRows(save, "SELECT type FROM event"), std::vector<std::string>{"level failed"});
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a level designer's tool asks: a level straight after the title, its tree when the run ends
// and at a time of the script's choosing.
TEST_F(HeadlessHost, OpensTheLevelAskedForAndDescribesItsTree) {
    HostOptions o = options();
    o.windowWidth = 540;
    o.windowHeight = 960;
    o.level = 50;
    o.frames = 200;
    o.dumpTree = dir.path() + "tree.json";
    const std::string script = dir.path() + "script.txt";
    std::ofstream(script) << "3.0 dump-tree " << dir.path() << "early.json\n";
    o.script = script;
    ASSERT_EQ(DesktopHost(o, [level = *o.level] { return SplashScene::sceneOpeningLevel(level); }).run(), 0);

    const std::string tree = readAll(o.dumpTree);
    EXPECT_EQ(tree.rfind("{\"type\":\"Scene\",\"tag\":-1,\"z\":0,", 0), 0u) << tree.substr(0, 80);
    EXPECT_NE(tree.find("{\"type\":\"LevelScene\""), std::string::npos);
    EXPECT_NE(tree.find("\"image\":\"IPad/Potions/"), std::string::npos);
    EXPECT_NE(tree.find("\"text\":\"Time\""), std::string::npos);  // level 50 is timed
    EXPECT_EQ(tree.back(), '\n');
    EXPECT_NE(readAll(dir.path() + "early.json").find("LevelScene"), std::string::npos);
}

TEST_F(HeadlessHost, AWindowWithNowhereToShowRunsOffScreenAndStops) {
    // SDL's fallback when there is no display: a window there would run unseen for ever.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    LogCapture log;
    HostOptions o = options();
    o.headless = false;
    o.frames = 3;
    EXPECT_EQ(DesktopHost(o).run(), 0);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(log.contains("No display: only the 'offscreen' video driver"));
}

TEST_F(HeadlessHost, AScriptTurnsTheWindowPausesAndQuits) {
    std::ofstream(dir.path() + "script.txt") << "0.1 rotate\n"
                                                "0.2 screenshot "
                                             << dir.path()
                                             << "turned.png\n"
                                                "0.3 background\n"
                                                "0.5 foreground\n"
                                                "0.6 tap 90 160\n"
                                                "1.0 quit\n";
    HostOptions o = options();
    o.script = dir.path() + "script.txt";
    DesktopHost host(o);
    EXPECT_EQ(host.run(), 0);

    const auto turned = Image::loadPng(dir.path() + "turned.png");
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->width(), 320);
    EXPECT_EQ(turned->height(), 180);
    // 1 s of script at 60 frames a second, of which 0.2 s in the background without frames.
    EXPECT_NEAR(static_cast<double>(Director::instance().getTotalFrames()), 48, 2);
}

TEST_F(HeadlessHost, AScriptWithoutQuitEndsThreeHundredFramesAfterItsLastCommand) {
    std::ofstream(dir.path() + "script.txt") << "0.5 tap 90 160\n";
    HostOptions o = options();
    o.script = dir.path() + "script.txt";
    DesktopHost host(o);
    EXPECT_EQ(host.run(), 0);
    EXPECT_NEAR(static_cast<double>(Director::instance().getTotalFrames()), 30 + 300, 2);
}

TEST_F(HeadlessHost, InTheBackgroundTheHostWaitsInsteadOfSpinning) {
    std::ofstream(dir.path() + "script.txt") << "0.1 background\n1.1 foreground\n1.2 quit\n";
    HostOptions o = options();
    o.script = dir.path() + "script.txt";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DesktopHost(o).run(), 0);
    // A second of the script in the background takes about a second to pass; a slow machine
    // only takes longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST_F(HeadlessHost, ASecondCopyOnTheSameDataFolderSaysSoAndStops) {
    LogCapture log;
    HostOptions o = options();
    o.frames = 2;
    std::filesystem::create_directories(o.dataDir);
    {
        DataFolderLock firstCopy;
        ASSERT_TRUE(firstCopy.acquire(o.dataDir + "/"));
        EXPECT_NE(DesktopHost(o).run(), 0);
        EXPECT_TRUE(log.contains("Another copy of Vialora is using the data folder " + o.dataDir +
                                 "/; this one stops"));
        EXPECT_FALSE(std::filesystem::exists(o.dataDir + "/pellwick.db")) << "the save was never opened";
    }
    EXPECT_EQ(DesktopHost(o).run(), 0) << "free again once the first copy has gone";
}

TEST_F(HeadlessHost, AMalformedScriptStopsTheRunWithItsLine) {
    std::ofstream(dir.path() + "script.txt") << "0.1 rotate\n0.2 fly away\n";
    HostOptions o = options();
    o.script = dir.path() + "script.txt";
    testing::internal::CaptureStderr();
    EXPECT_EQ(DesktopHost(o).run(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2: unknown command 'fly'"),
              std::string::npos);
}

// The potions' white, gray and power looks are written into the data folder at launch and read
// back by the level: named from a folder relative to where the game was started, they are found.
TEST_F(HeadlessHost, ARelativeDataFolderFindsTheImagesWrittenAtLaunch) {
    const std::filesystem::path startedIn = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    LogCapture log;
    HostOptions o = options();
    o.dataDir = "save";
    o.level = 1;
    o.frames = 240;
    const int status = DesktopHost(o, [] { return SplashScene::sceneOpeningLevel(1); }).run();
    std::filesystem::current_path(startedIn);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "save/white_green_potion.png"));
    EXPECT_FALSE(log.containsPrefix("Image not found"));
}

// A disk that takes no more bytes: the screenshot is not there, and the run says so.
TEST_F(HeadlessHost, AScreenshotOnAFullDiskFailsTheRun) {
    std::ofstream(dir.path() + "script.txt") << "0.1 screenshot /dev/full\n0.2 quit\n";
    LogCapture log;
    HostOptions o = options();
    o.script = dir.path() + "script.txt";
    EXPECT_EQ(DesktopHost(o).run(), 1);
    EXPECT_TRUE(log.contains("Screenshot not written: /dev/full"));
}

TEST_F(HeadlessHost, TheDeviceChoosesTheScreenTheGameIsToldOf) {
    HostOptions o = options();
    o.windowSizeGiven = false;
    o.device = HostOptions::Device::Phone;
    o.frames = 2;
    o.screenshot = dir.path() + "phone.png";
    EXPECT_EQ(DesktopHost(o).run(), 0);
    EXPECT_EQ(GameData.resourceDir, "IPhone/");
    EXPECT_EQ(Image::loadPng(o.screenshot)->width(), 360);
}

}  // namespace
