/*
 * Checks the frame loop from outside: when scene changes take effect, how long a frame lasts, what
 * pausing and stopping hold back, how window measures convert, and when queued tasks run. Each
 * test builds its own driver, steps whole frames and then looks at the state of the shared
 * director. Scene changes and tasks are requested first and observed after a step, so the
 * expectations before and after `stepFrames` together pin down the timing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EngineTestDriver.h"
#include "engine/MoveBy.h"
#include "engine/Scene.h"

namespace {

// A scene that writes its lifecycle into a shared journal.
class JournalScene : public Scene {
public:
    // The journal is held by reference and written to even from the destructor, so it must outlive
    // the scene.
    JournalScene(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}

    void onEnter() override {
        Scene::onEnter();
        journal_.push_back(name_ + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        journal_.push_back(name_ + " entered");
    }
    // On the way out the entry is written before the base class runs, and on the way in after it.
    // The journal therefore marks the start of leaving and the end of entering.
    void onExit() override {
        journal_.push_back(name_ + " exit");
        Scene::onExit();
    }
    void cleanup() override {
        journal_.push_back(name_ + " cleanup");
        Scene::cleanup();
    }
    ~JournalScene() override { journal_.push_back(name_ + " released"); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

TEST(DirectorTest, ReplacingTheSceneEntersTheNewOneThenExitsAndReleasesTheOld) {
    // Declared outside the block, because destroying the driver at the block's end releases the
    // last scene, which still writes here.
    std::vector<std::string> journal;
    {
        EngineTestDriver driver;
        driver.runScene(std::make_shared<JournalScene>("map", journal));
        EXPECT_EQ(journal, (std::vector<std::string>{"map enter", "map entered"}));
        journal.clear();

        // The scene is handed over without keeping a reference, so "released" can appear as soon
        // as the engine lets go.
        Director::instance().replaceScene(std::make_shared<JournalScene>("level", journal));
        EXPECT_TRUE(journal.empty()) << "the change waits for the end of the frame";
        driver.stepFrames(1);
        EXPECT_EQ(journal, (std::vector<std::string>{"level enter", "map exit", "map cleanup", "map released",
                                                     "level entered"}));
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"level exit", "level cleanup", "level released"}));
}

TEST(DirectorTest, FixedStepFramesAreExactlyASixtiethOfASecond) {
    EngineTestDriver driver;
    driver.runScene(Scene::create());
    float total = 0;
    int updates = 0;
    driver.scene()->schedule(
        [&](float dt) {
            // Exact equality is intended, as the step is a fixed constant and not a measured time.
            // The sum is compared with a tolerance because 120 float additions gather rounding
            // error.
            EXPECT_EQ(dt, 1.0f / 60.0f);
            total += dt;
            ++updates;
        },
        "clock");
    driver.stepSeconds(2.0f);
    EXPECT_EQ(updates, 120);
    EXPECT_EQ(Director::instance().getTotalFrames(), 120u);
    EXPECT_NEAR(total, 2.0f, 1e-4);
}

TEST(DirectorTest, PauseHoldsTimeAndAStoppedLoopRunsNoFrames) {
    EngineTestDriver driver;
    driver.runScene(Scene::create());
    auto node = Node::create();
    driver.scene()->addChild(node);
    node->runAction(MoveBy::create(1, {60, 0}));
    int tasks = 0;
    auto& director = Director::instance();

    // Pausing and stopping differ: a paused director still runs frames and drains its task queue
    // but moves no actions, while a stopped one does neither.
    director.pause();
    director.getMainThreadQueue().post([&] { ++tasks; });
    driver.stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(tasks, 1) << "a paused engine still takes its main-thread work";

    director.resume();
    director.stopAnimation();
    director.getMainThreadQueue().post([&] { ++tasks; });
    driver.stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(tasks, 1);

    director.startAnimation();
    driver.stepFrames(30);
    // Thirty frames are half of the one second move, so half of 60. The sixty frames stepped while
    // paused or stopped must not count, or the node would already have arrived.
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    // The task posted while the loop was stopped was kept and runs once the loop starts again.
    EXPECT_EQ(tasks, 2);
}

TEST(DirectorTest, WindowPointsFromTheTopLeftTurnIntoEnginePoints) {
    EngineTestDriver driver({720, 1280}, 2.0f);
    auto& director = Director::instance();
    // The vertical axis is flipped against the window height: 1280 - 1270 = 10. The content scale
    // of 2 plays no part in it.
    EXPECT_EQ(director.convertToGL({10, 1270}), Vec2(10, 10));
    EXPECT_EQ(director.getContentScaleFactor(), 2.0f);
    // A scale of zero is refused and the former value stays.
    director.setContentScaleFactor(0);
    EXPECT_EQ(director.getContentScaleFactor(), 2.0f);
    director.setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 30);
}

// A scene drawn at a scale lays itself out in the window divided by it.
TEST(DirectorTest, TheViewIsTheWindowInTheRunningScenesUnits) {
    EngineTestDriver driver({800, 900});
    auto& director = Director::instance();
    EXPECT_EQ(director.getViewSize(), Size(800, 900));
    auto scene = Scene::create();
    driver.runScene(scene);
    scene->setScale(2.0f);
    // 800 / 2 = 400 and 900 / 2 = 450. The scale is set after the scene starts running, so the
    // view size has to follow later changes, while the window size stays as it was.
    EXPECT_EQ(director.getViewSize(), Size(400, 450));
    EXPECT_EQ(director.getWinSize(), Size(800, 900));
}

TEST(DirectorTest, TasksPostedWhileTasksRunWaitForTheNextFrame) {
    EngineTestDriver driver;
    auto& queue = Director::instance().getMainThreadQueue();
    std::vector<int> ran;
    queue.post([&] {
        ran.push_back(1);
        // Posted while the queue is being drained. It has to wait, so a task that posts itself
        // again cannot keep one frame going forever.
        queue.post([&] { ran.push_back(3); });
    });
    queue.post([&] { ran.push_back(2); });
    driver.stepFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    driver.stepFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
