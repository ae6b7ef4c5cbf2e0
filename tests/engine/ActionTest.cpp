/*
 * Runs the engine's actions on a single node and checks where they leave it after a given time.
 * Some tests step frames of 1/60 s through the driver, so that the action manager advances the
 * actions; others call step() directly to see the time an action hands back unused. That left-over
 * time ties the tests together, because sequences and repeats pass it on and so neither lose time
 * nor drift. A table of actions, checked halfway and at their end, covers the individual kinds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EaseOut.h"
#include "engine/EngineTestDriver.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/JumpBy.h"
#include "engine/JumpTo.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/RotateTo.h"
#include "engine/ScaleBy.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SkewTo.h"
#include "engine/Spawn.h"
#include "engine/Speed.h"
#include "engine/TintTo.h"

namespace {

class ActionTest : public ::testing::Test {
protected:
    // The node has to hang in the running scene, because actions of a node off the scene do not
    // advance. The scene must be running before the driver can hand it out.
    void SetUp() override {
        driver.runScene(Scene::create());
        driver.scene()->addChild(node);
    }

    EngineTestDriver driver;
    NodePtr node = Node::create();
};

TEST_F(ActionTest, MoveToTakesExactlyItsDurationAndThenLeavesTheNode) {
    node->runAction(MoveTo::create(1.0f, {120, 60}));
    // 30 frames are 0.5 s, half of the way to (120, 60).
    driver.stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    driver.stepFrames(30);
    // Compared exactly, unlike the halfway point: the last step must land on the target itself and
    // not on a rounded sum of 60 frames.
    EXPECT_EQ(node->getPosition(), Vec2(120, 60));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequencePassesLeftOverTimeToItsNextStep) {
    auto sequence = Sequence::create(MoveBy::create(0.2f, {100, 0}), MoveBy::create(0.2f, {0, 100}));
    // The first move uses 0.2 s of the 0.3 s, and the other 0.1 s takes the second move halfway to
    // 50. An action that is not finished returns 0, as it has used up all its time.
    EXPECT_EQ(sequence->step(*node, 0.3f), 0.0f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    // The last 0.1 s of the move and 0.25 s to spare.
    EXPECT_NEAR(sequence->step(*node, 0.35f), 0.25f, 1e-5);
    EXPECT_TRUE(sequence->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(ActionTest, RepeatedSequencesDoNotDrift) {
    int beats = 0;
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++beats; }))));
    // 600 frames are 10 s, which makes 100 beats of 0.1 s. If the time beyond each delay were
    // thrown away, small rounding errors would push beats into later frames and the count would
    // fall short.
    driver.stepFrames(60 * 10);
    EXPECT_EQ(beats, 100);
}

TEST_F(ActionTest, OneLongFrameRunsEveryStepItCoversInOrder) {
    std::vector<int> calls;
    // The list is captured by reference and the id by value, because id is gone by the time the
    // action runs.
    const auto call = [&](int id) { return CallFunc::create([&calls, id] { calls.push_back(id); }); };
    auto chain = Sequence::create(call(1), DelayTime::create(0.2f), call(2), DelayTime::create(0.2f), call(3),
                                  DelayTime::create(5.0f), call(4));
    // The two short delays take 0.4 s and the remaining 0.6 s goes into the 5 s delay, so the
    // fourth call is not reached and nothing is handed back.
    EXPECT_EQ(chain->step(*node, 1.0f), 0.0f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(ActionTest, ZeroDurationActionsCompleteInTheFrameTheyStart) {
    int calls = 0;
    Node* seen = nullptr;
    // None of the three parts takes any time, so the first frame runs them all, in order, and
    // removes the sequence.
    node->runAction(Sequence::create(CallFunc::create([&] { ++calls; }), MoveTo::create(0, {5, 5}),
                                     CallFuncN::create([&](Node* target) { seen = target; })));
    driver.stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_EQ(seen, node.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    driver.stepFrames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, RepeatForeverOfAnInstantOrNearlyInstantActionPlaysOncePerFrame) {
    // An instant action never uses up the frame's time, so repeating it until the time is gone
    // would not end. At 5e-6 s it would end, but only after some 3,300 plays in a 1/60 s frame.
    // One play per frame is the limit for both.
    for (const float duration : {0.0f, 5e-6f}) {
        int calls = 0;
        node->runAction(RepeatForever::create(
            Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(duration))));
        driver.stepFrames(3);
        EXPECT_EQ(calls, 3) << duration;
        // Without this the endless action of the first pass would go on running beside the second.
        node->stopAllActions();
    }
}

TEST_F(ActionTest, AnActionRunAgainAfterItFinishedOrWasStoppedPlaysFromTheStart) {
    auto move = MoveBy::create(0.1f, {10, 0});
    node->runAction(move);
    driver.stepFrames(10);
    // Ten frames are more than the six the move lasts, so it has ended and may run again. It
    // starts from the current position and adds another 10.
    node->runAction(move);
    driver.stepFrames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);

    int calls = 0;
    auto pulse = Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }));
    node->runAction(pulse);
    driver.stepFrames(1);
    // Stopped after one frame of its 0.1 s delay, it has not called yet. The ten frames that
    // follow contain one complete play.
    node->stopAction(pulse.get());
    node->runAction(pulse);
    driver.stepFrames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, AnActionAlreadyRunningOnTheNodeIsNotRunTwice) {
    auto move = MoveBy::create(0.1f, {10, 0});
    node->runAction(move);
    driver.stepFrames(3);
    // While the action runs, this call must not enter it a second time, or it would be stepped
    // twice per frame.
    node->runAction(move);
    driver.stepFrames(1);
    // Four frames of a six-frame move, not five.
    EXPECT_NEAR(node->getPositionX(), 10 * 4 / 6.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart) {
    auto spawn = Spawn::create(MoveTo::create(0.5f, {50, 0}), FadeTo::create(1.0f, 55));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
    node->runAction(spawn);
    // At 0.5 s the move is complete and stays on its target, while the fade from 255 to 55 is
    // halfway: 255 - 100 = 155.
    driver.stepFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
    EXPECT_EQ(node->getOpacity(), 155);
    driver.stepFrames(30);
    EXPECT_EQ(node->getOpacity(), 55);
    EXPECT_TRUE(spawn->isDone());
}

TEST_F(ActionTest, RepeatStartsEachPlayFromTheCurrentState) {
    // Each play lasts 15 frames and doubles the scale it finds: 1, 2, 4, 8. Doubling the scale of
    // the very first start each time would end at 2.
    node->runAction(Repeat::create(ScaleBy::create(0.25f, 2.0f), 3));
    driver.stepFrames(45);
    EXPECT_NEAR(node->getScale(), 8.0f, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EaseOutFollowsItsCurveAndEndsOnTheTarget) {
    node->runAction(EaseOut::create(MoveTo::create(1.0f, {100, 0}), 2.0f));
    driver.stepFrames(30);
    // With rate 2 the curve is the time to the power of 1/2, so halfway through it has already
    // covered about 70.7 of the 100.
    EXPECT_NEAR(node->getPositionX(), 100 * std::sqrt(0.5f), 1e-2);
    driver.stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionTest, SpeedScalesTimeAndHandsBackScaledLeftOver) {
    auto fast = Speed::create(MoveBy::create(1.0f, {100, 0}), 2.0f);
    // At double speed 0.75 s become 1.5 s for the move, which needs 1. The 0.5 s left over are in
    // the move's own time and are halved again before they are handed back.
    EXPECT_NEAR(fast->step(*node, 0.75f), 0.25f, 1e-5);
    EXPECT_TRUE(fast->isDone());
    // Speed 0 is accepted here and holds the action until the speed is raised, whereas the action
    // manager refuses a speed of 0.
    auto held = Speed::create(RepeatForever::create(RotateBy::create(1.0f, 90)), 0.0f);
    node->runAction(held);
    driver.stepFrames(60);
    EXPECT_EQ(node->getRotation(), 0);
    held->setSpeed(1.0f);
    driver.stepFrames(60);
    EXPECT_NEAR(node->getRotation(), 90, 1e-3);
}

// The manager's speed hurries every action by the same factor, leaving the scheduler's clock
// alone; a refused speed keeps the pace, and the director's reset brings the clock's pace back.
TEST_F(ActionTest, TheManagersSpeedHurriesEveryActionButNotTheClock) {
    ActionManager& actions = Director::instance().getActionManager();
    float clock = 0;
    // Sums up the time the scheduler hands out per frame, as a measure that the manager's speed
    // must not touch.
    Director::instance().getScheduler().schedule([&](float dt) { clock += dt; }, *node, "clock", 0,
                                                 Scheduler::kRepeatForever, 0);
    node->runAction(MoveBy::create(2.0f, {100, 0}));
    actions.setSpeed(10.0f);
    actions.setSpeed(0.0f);
    actions.setSpeed(-1.0f);
    EXPECT_EQ(actions.getSpeed(), 10.0f);
    driver.stepFrames(6);  // 0.1 s of clock, 1 s of action
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(clock, 0.1f, 1e-4);
    // Clearing the manager also takes its speed back to 1. It is reached through the shared
    // Director, so a speed left at 10 would outlast this test.
    actions.clear();
    EXPECT_EQ(actions.getSpeed(), 1.0f);
}

// One row of the table below. It holds a function that makes the action instead of the action
// itself, because the rows are built before a fixture exists, and so each test gets a fresh one.
struct Midpoint {
    // Becomes part of the test's name, so it must be unique in the table and consist of letters,
    // digits and underscores.
    const char* name;
    std::function<FiniteTimeActionPtr()> make;
    // Sets the state from which the action starts. It has to run before the first step.
    std::function<void(Node&)> prepare;
    // Judges the node at the halfway point only. The end is tested through isDone().
    std::function<void(const Node&)> check;
};

// GoogleTest finds this function through the namespace of Midpoint, so the two must stay together.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Midpoint& row, std::ostream* out) {
    *out << row.name;
}

class ActionMidpointTest : public ActionTest, public ::testing::WithParamInterface<Midpoint> {};

TEST_P(ActionMidpointTest, HalfwayAndEnd) {
    const Midpoint& row = GetParam();
    row.prepare(*node);
    auto action = row.make();
    // A step of no length starts the action, so that it takes its starting values from the
    // prepared node. The two halves then add up to 1 s, the duration every row must use.
    action->step(*node, 0.0f);
    action->step(*node, 0.5f);
    row.check(*node);
    action->step(*node, 0.5f);
    EXPECT_TRUE(action->isDone());
}

// Each row works out its halfway value from the start set by its prepare function, or else from
// the node's defaults. Both fades pass 127.5 and must round it to 128. RotateTo goes from 350 to
// 10 by the short way, 20 degrees forward, so halfway it stands at 360 and is not wrapped to 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ActionMidpointTest,
    ::testing::Values(Midpoint{"JumpByPeaksHalfwayAtItsHeight",
                               [] {
                                   return JumpBy::create(1, {100, 0}, 40, 1);
                               },
                               [](Node&) {}, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(50, 40)); }},
                      Midpoint{"JumpToWithTwoJumpsTouchesGroundHalfway",
                               [] {
                                   return JumpTo::create(1, {10, 20}, 40, 2);
                               },
                               [](Node& n) { n.setPosition(-10, 0); },
                               [](const Node& n) {
                                   // Halfway through, the first of the two jumps has just landed.
                                   // The height of 40 adds nothing there, and the node lies on the
                                   // straight line from (-10, 0) to (10, 20).
                                   EXPECT_NEAR(n.getPositionX(), 0, 1e-4);
                                   EXPECT_NEAR(n.getPositionY(), 10, 1e-3);
                               }},
                      Midpoint{"ScaleToPerAxis", [] { return ScaleTo::create(1, 3, 0); }, [](Node&) {},
                               [](const Node& n) {
                                   // Both axes start at 1, so x is halfway to 3 and y halfway to
                                   // 0.
                                   EXPECT_FLOAT_EQ(n.getScaleX(), 2);
                                   EXPECT_FLOAT_EQ(n.getScaleY(), 0.5f);
                               }},
                      Midpoint{"SkewTo", [] { return SkewTo::create(1, -2, 4); }, [](Node&) {},
                               [](const Node& n) {
                                   EXPECT_FLOAT_EQ(n.getSkewX(), -1);
                                   EXPECT_FLOAT_EQ(n.getSkewY(), 2);
                               }},
                      Midpoint{"RotateToTakesTheShortWayRound", [] { return RotateTo::create(1, 10); },
                               [](Node& n) { n.setRotation(350); },
                               [](const Node& n) { EXPECT_NEAR(n.getRotation(), 360, 1e-3); }},
                      Midpoint{"RotateByKeepsGoingPastAFullTurn", [] { return RotateBy::create(1, 720); },
                               [](Node&) {}, [](const Node& n) { EXPECT_NEAR(n.getRotation(), 360, 1e-3); }},
                      Midpoint{"FadeIn", [] { return FadeIn::create(1); }, [](Node& n) { n.setOpacity(0); },
                               [](const Node& n) { EXPECT_EQ(n.getOpacity(), 128); }},
                      Midpoint{"FadeOut", [] { return FadeOut::create(1); }, [](Node&) {},
                               [](const Node& n) { EXPECT_EQ(n.getOpacity(), 128); }},
                      Midpoint{"TintTo", [] { return TintTo::create(1, 0, 200, 255); },
                               [](Node& n) {
                                   // Each channel runs separately: red falls from 100 to 50, green
                                   // rises from 0 to 100, and blue stays at 255.
                                   n.setColor({100, 0, 255});
                               },
                               [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(50, 100, 255)); }},
                      Midpoint{
                          "MovesRunningTogetherAddUp",
                          [] {
                              // Both moves write the same position in the same step. Each has to
                              // add its own share to what it finds, or the second would wipe out
                              // the first.
                              return Spawn::create(MoveBy::create(1, {100, 0}), MoveBy::create(1, {0, 60}));
                          },
                          [](Node&) {}, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(50, 30)); }}),
    [](const ::testing::TestParamInfo<Midpoint>& row) { return std::string(row.param.name); });

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto pulse = RepeatForever::create(ScaleTo::create(0.5f, 2.0f));
    pulse->setTag(108);
    node->runAction(pulse);
    // runAction returns the action it was given, so the tag can be set in the same statement.
    node->runAction(MoveBy::create(1.0f, {10, 0}))->setTag(1);
    EXPECT_EQ(node->getActionByTag(108), pulse.get());
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    node->stopActionByTag(108);
    EXPECT_EQ(node->getActionByTag(108), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    driver.stepFrames(60);
    // No frame was stepped before the actions were stopped, so neither the move nor the scaling
    // may have left a trace.
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getScale(), 1.0f);
}

TEST_F(ActionTest, ActionsWaitWhileTheirNodeIsPausedOrOffTheScene) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    node->pause();
    // The paused half second does not count: after resuming, the move still has its full second
    // ahead, and 30 more frames bring it to 30 of 60.
    driver.stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 0);
    node->resume();
    driver.stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    // Off the scene without cleanup: held; back on: it goes on.
    node->removeFromParentAndCleanup(false);
    driver.stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    // Back on the scene, the same action carries on with the 0.5 s it had left and ends exactly at
    // 60.
    driver.scene()->addChild(node);
    driver.stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 60);
}

}  // namespace
