// Callbacks that tear down what the engine is in the middle of updating. Run under AddressSanitizer,
// these catch uses after free as well as skipped or doubled callbacks.
#include <gtest/gtest.h>

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EngineTestDriver.h"
#include "engine/MoveBy.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"

namespace {

// The members are built in declaration order, driver first and scene second, and destroyed in
// reverse. The fixture keeps its own reference to the scene, so a test that expects the scene to
// be freed has to reset that member first.
class CallbackSafetyTest : public ::testing::Test {
protected:
    void SetUp() override { driver.runScene(scene); }

    // The caller gets a shared reference. A test that expects the node to be freed must drop it,
    // or the watching weak pointer would not expire.
    NodePtr addNode() {
        auto node = Node::create();
        scene->addChild(node);
        return node;
    }

    EngineTestDriver driver;
    std::shared_ptr<Scene> scene = Scene::create();
};

TEST_F(CallbackSafetyTest, RemovingItselfEndsTheChainAndFreesTheNode) {
    int after = 0;
    std::weak_ptr<Node> watch;
    {
        auto node = addNode();
        watch = node;
        // A tenth of a second is about six frames at a sixtieth each, so the ten frames stepped
        // below reach the removal with room to spare. The block ends before stepping, which drops
        // the local reference.
        node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                         CallFunc::create([&] { ++after; })));
    }
    driver.stepFrames(10);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(CallbackSafetyTest, ACallbackRemovingItsOwnTargetFinishesThatCallbackOnly) {
    int calls = 0;
    auto node = addNode();
    // The lambdas capture by reference, so calling through `node` would find it empty after the
    // reset below. The raw pointer still reaches the node and does not keep it alive.
    Node* raw = node.get();
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         ++calls;
                                         raw->removeFromParent();
                                     }),
                                     CallFunc::create([&] { ++calls; })));
    // With this reference gone, removing the node inside the callback can release it while its own
    // action is still running, which is the case under test.
    node.reset();
    driver.stepFrames(3);
    // One call rather than two: the second callback belongs to the same sequence and must be
    // dropped with the node.
    EXPECT_EQ(calls, 1);
}

TEST_F(CallbackSafetyTest, RemovingANodeLaterInTheSamePassSkipsItsActions) {
    int victimCalls = 0;
    auto killer = addNode();
    auto victim = addNode();
    Node* rawVictim = victim.get();
    // The killer is added first and its action is started first. The expected count of zero relies
    // on it being stepped ahead of the victim in the same pass.
    killer->runAction(CallFunc::create([&] { rawVictim->removeFromParent(); }));
    // Left alone, this would count once per frame, so any value above zero after three frames
    // means that the removed node was still stepped.
    victim->runAction(RepeatForever::create(CallFunc::create([&] { ++victimCalls; })));
    std::weak_ptr<Node> watch = victim;
    victim.reset();
    driver.stepFrames(3);
    EXPECT_EQ(victimCalls, 0);
    EXPECT_TRUE(watch.expired());
}

TEST_F(CallbackSafetyTest, StoppingEverythingFromInsideARepeatFiresNoMoreCallbacks) {
    int before = 0, after = 0;
    auto node = addNode();
    Node* raw = node.get();
    // Two things could go wrong here: the rest of the current round could still run, raising
    // `after`, or a new round could start, raising `before` past one.
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] {
                                                               ++before;
                                                               raw->stopAllActions();
                                                           }),
                                                           CallFunc::create([&] { ++after; }))));
    driver.stepFrames(5);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CallbackSafetyTest, ActionsStartedDuringAnUpdateWaitForTheNextFrame) {
    auto first = addNode();
    auto second = addNode();
    int secondCalls = 0;
    // The second node was added later, so its turn may still be ahead in this pass. Its new action
    // must wait all the same, and so must the one put on the node being stepped.
    first->runAction(CallFunc::create([&] {
        second->runAction(CallFunc::create([&] { ++secondCalls; }));
        // Also onto the node being stepped right now.
        first->runAction(CallFunc::create([&] { ++secondCalls; }));
    }));
    driver.stepFrames(1);
    EXPECT_EQ(secondCalls, 0);
    driver.stepFrames(1);
    EXPECT_EQ(secondCalls, 2);
}

TEST_F(CallbackSafetyTest, SchedulesThatUnscheduleOrRemoveTheirNodeAreSafe) {
    int ticks = 0, latecomer = 0;
    auto ticking = addNode();
    Node* raw = ticking.get();
    // The callback removes its own entry while it is running and then adds another to the same
    // node, so the list of schedules changes twice under the engine's feet.
    ticking->schedule(
        [&](float) {
            ++ticks;
            raw->unschedule("tick");
            raw->scheduleOnce([&](float) { ++latecomer; }, 0, "later");
        },
        "tick");
    auto doomed = addNode();
    Node* rawDoomed = doomed.get();
    doomed->schedule([&](float) { rawDoomed->removeFromParent(); }, "gone");
    std::weak_ptr<Node> watch = doomed;
    doomed.reset();
    driver.stepFrames(1);
    EXPECT_EQ(ticks, 1);
    // A delay of zero still means the next frame and not the current one. The three further frames
    // below then show that it fires exactly once.
    EXPECT_EQ(latecomer, 0);
    EXPECT_TRUE(watch.expired());
    driver.stepFrames(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(latecomer, 1);
}

TEST_F(CallbackSafetyTest, ReplacingTheSceneFromACallbackReleasesTheOldScene) {
    int oldSceneCalls = 0;
    auto next = Scene::create();
    auto node = addNode();
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++oldSceneCalls; })));
    node->runAction(Sequence::create(DelayTime::create(0.05f),
                                     CallFunc::create([&] { Director::instance().replaceScene(next); })));
    // The watch is taken before the fixture's reference is dropped; otherwise that reference would
    // keep the old scene alive and the expiry check could not pass.
    std::weak_ptr<Scene> oldScene = scene;
    scene.reset();
    node.reset();
    driver.stepFrames(10);
    EXPECT_TRUE(oldScene.expired());
    EXPECT_EQ(driver.scene(), next.get());
    // Three frames until the delay ran out; the switch comes at the end of the third.
    EXPECT_EQ(oldSceneCalls, 3);
}

}  // namespace
