/*
 * Launches an AppDelegate against a fake view and a fake host, then reads the outcome from the
 * Director, the global GameData, the scripted dialogs or a local server. The launches cover the
 * screen profile, a damaged save and an event waiting to be uploaded; a further test stops and
 * restarts the frame loop. The Director and GameData outlive a single test, so the Director is
 * reset at the end of each one and the upload test puts the server address back.
 */
#include "app/AppDelegate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <fstream>

#include "FakeHostActivity.h"
#include "LocalHttpServer.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "app/GameView.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/dialogs/MessageBoxes.h"
#include "platform/ScriptedDialogs.h"
#include "state/CGameData.h"

namespace {

// A window without a screen: it reports a fixed size and keeps what the app asks of it, so a test
// can compare the requests afterwards.
class FakeView : public GameView {
public:
    explicit FakeView(Size size) : size_(size) {}

    void setContextAttributes(const ContextAttributes& a) override {
        bits = {a.red, a.green, a.blue, a.alpha, a.depth, a.stencil};
    }
    bool exists() const override { return created; }
    void create(const std::string& windowTitle) override {
        created = true;
        title = windowTitle;
    }
    Size frameSize() const override { return size_; }

    std::vector<int> bits;
    bool created = false;
    std::string title;

private:
    Size size_;
};

// What one device should lead to, with its sides given as it is held upright.
struct DeviceCase {
    int shortSide;
    int longSide;
    const char* resourceDir;
    float contentScale;
};

class Launch : public ::testing::TestWithParam<DeviceCase> {
protected:
    void TearDown() override { Director::instance().reset(); }

    TempDir dir;
    FakeHostActivity host{dir.path()};
    LogCapture quiet;
};

TEST_P(Launch, ChoosesTheProfileAndContentScaleThenRunsTheFirstScene) {
    const DeviceCase& device = GetParam();
    // The portrait pair comes first and the landscape pair second; they describe the same screen
    // turned.
    host.setSizes(device.shortSide, device.longSide, device.longSide, device.shortSide);
    FakeView view({static_cast<float>(device.shortSide), static_cast<float>(device.longSide)});
    auto first = Scene::create();
    // The app is handed this very scene, which lets the test compare the running scene by pointer.
    AppDelegate app(view, [&] { return first; });

    EXPECT_TRUE(app.applicationDidFinishLaunching());
    Director& director = Director::instance();
    // The view stores them as red, green, blue, alpha, depth and stencil.
    EXPECT_EQ(view.bits, (std::vector<int>{8, 8, 8, 8, 24, 8}));
    EXPECT_EQ(view.title, "My Game");
    EXPECT_EQ(GameData.resourceDir, device.resourceDir);
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), device.contentScale);
    EXPECT_EQ(director.getWinSize(),
              Size(static_cast<float>(device.shortSide), static_cast<float>(device.longSide)));
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director.getRunningScene(), first.get());
    EXPECT_EQ(GameData.tokens, 5) << "the save was opened and read";
}

// One device for each profile: a long side of 640 stays under the limit of 650 and scales by 320 /
// 360, 1024 takes the middle profile at 768 / 768, and 2048 the largest at 1536 / 1536.
INSTANTIATE_TEST_SUITE_P(Devices, Launch,
                         ::testing::Values(DeviceCase{360, 640, "IPhone/", 320.0f / 360.0f},
                                           DeviceCase{768, 1024, "IPad/", 1.0f},
                                           DeviceCase{1536, 2048, "IPadHD/", 1.0f}));

TEST(DamagedSave, ThePlayerIsToldOnceWhereItWasKept) {
    TempDir dir;
    // A file filled with one letter has no SQLite header, so it cannot be read as a database.
    std::ofstream(dir.path() + "pellwick.db") << std::string(4096, 'g');
    FakeHostActivity host(dir.path());
    LogCapture log;
    ScriptedDialogs dialogs;
    MessageBoxes::install(&dialogs);
    FakeView view({540, 960});
    AppDelegate app(view, [] { return Scene::create(); });
    app.applicationDidFinishLaunching();
    const std::string keptAs = GameData.database->damagedSaveKeptAs();
    // rfind limited to position 0 matches at the start alone, so this checks the prefix and leaves
    // the rest of the name open.
    EXPECT_EQ(keptAs.rfind(dir.path() + "pellwick-damaged-", 0), 0u) << keptAs;
    EXPECT_EQ(dialogs.shown(),
              (std::vector<std::string>{"Vialora: Your saved progress could not be read. It was "
                                        "kept as " +
                                        keptAs + "."}));
    EXPECT_EQ(GameData.tokens, 5) << "a new save";

    // The second launch uses the same directory, where the new save now stands, so the list must
    // still hold just the one message.
    Director::instance().reset();
    AppDelegate again(view, [] { return Scene::create(); });
    again.applicationDidFinishLaunching();
    EXPECT_EQ(dialogs.shown().size(), 1u) << "the new save is sound";
    // The dialogs are a local object, so they are uninstalled before they go out of scope.
    MessageBoxes::install(nullptr);
    Director::instance().reset();
}

TEST(BackgroundAndForeground, StopAndRestartTheFrameLoop) {
    TempDir dir;
    FakeHostActivity host(dir.path());
    LogCapture quiet;
    FakeView view({540, 960});
    AppDelegate app(view, [] { return Scene::create(); });
    app.applicationDidFinishLaunching();
    Director& director = Director::instance();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_TRUE(director.isPaused());
    // The count is taken after the pause; asking for three more frames must leave it unchanged.
    const auto frames = director.getTotalFrames();
    director.advanceFrames(3);
    EXPECT_EQ(director.getTotalFrames(), frames) << "no frame runs in the background";

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_FALSE(director.isPaused());
    director.advanceFrames(3);
    EXPECT_EQ(director.getTotalFrames(), frames + 3);
    director.reset();
}

TEST(EventUploadAtLaunch, AnEventLeftFromTheLastRunGoesOutWithTheHostsDeviceIdAndVersion) {
    TempDir dir;
    FakeHostActivity host(dir.path());
    LogCapture quiet;
    {
        // The inner block destroys this object before the app is launched on the same save.
        SQLiteDatabase save;
        save.Init();
        save.AddEvent("level failed", "{\"number\":\"12\"}\n");
    }
    // The handler can run while the test is waiting, so both sides take the mutex before they
    // touch received.
    std::mutex mutex;
    std::string received;
    LocalHttpServer server([&](const LocalHttpServer::Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        received = request.body;
        return LocalHttpServer::Reply{200, R"({"error":0})"};
    });
    const std::string previousUrl = GameData.serverUrl;
    GameData.serverUrl = server.url("/");
    {
        FakeView view({540, 960});
        AppDelegate app(view, [] { return Scene::create(); });
        app.applicationDidFinishLaunching();
        // The wait is limited to ten seconds, so an event that never arrives fails the
        // expectations below instead of hanging the test.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const auto arrived = [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return !received.empty();
        };
        while (!arrived() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    GameData.serverUrl = previousUrl;
    Director::instance().reset();
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_NE(received.find("test-device"), std::string::npos) << received;
    EXPECT_NE(received.find("0.0-test"), std::string::npos) << received;
    EXPECT_NE(received.find("level failed"), std::string::npos) << received;
}

}  // namespace
