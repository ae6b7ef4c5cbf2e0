/*
 * Checks which listeners hear an event, in what order, and what happens when listeners or nodes
 * change in the middle of it. The fixture runs a scene, and its `recorder` listeners write their
 * name and phase into one journal, so order and omissions show up in a single comparison. Input
 * goes in through the driver, while custom events are dispatched directly. Many tests alter the
 * scene or the registrations between a touch down and its end, because a claim made at the start
 * decides who hears the rest of the gesture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EngineTestDriver.h"
#include "engine/EventCustom.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace {

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { driver.runScene(scene); }

    EventDispatcher& dispatcher() { return Director::instance().getEventDispatcher(); }

    // A one-by-one listener that writes "<name> <phase>" and claims when told to.
    std::shared_ptr<EventListenerTouchOneByOne> recorder(const std::string& name, bool claims,
                                                         bool swallows) {
        auto listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name and the claim flag are captured by value, since the parameters are gone by the
        // time a touch arrives. The returned flag decides whether the later phases below reach
        // this listener.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { journal.push_back(name + " cancelled"); };
        return listener;
    }

    // Without a parent the node goes straight into the scene. The z order matters to the callers,
    // because it decides which node is in front and hears a touch first.
    NodePtr addNode(int z = 0, Node* parent = nullptr) {
        auto node = Node::create();
        (parent != nullptr ? parent : scene.get())->addChild(node, z);
        return node;
    }

    EngineTestDriver driver;
    std::shared_ptr<Scene> scene = Scene::create();
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(EventDispatcherTest, FixedNegativeFirstThenFrontMostNodeThenFixedPositive) {
    auto back = addNode(0);
    auto front = addNode(5);
    // A negative z puts the child behind its own parent but still in front of `back`, since it
    // belongs to the subtree with z 5.
    auto frontChild = addNode(-1, front.get());
    // The listeners are added in an order unlike the expected one, so the result cannot come from
    // the order of registration.
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("back", false, false), back.get());
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("behind-front", false, false),
                                                        frontChild.get());
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("front", false, false), front.get());
    dispatcher().addEventListenerWithFixedPriority(recorder("fixed 3", false, false), 3);
    dispatcher().addEventListenerWithFixedPriority(recorder("fixed -1", false, false), -1);
    dispatcher().addEventListenerWithFixedPriority(recorder("fixed -9", false, false), -9);
    driver.touchDown({1, 1});
    EXPECT_EQ(journal, (Journal{"fixed -9 began", "fixed -1 began", "front began", "behind-front began",
                                "back began", "fixed 3 began"}));
}

TEST_F(EventDispatcherTest, AListenerAddedAgainIsRefusedAndKeepsItsNodeAndPriority) {
    auto node = addNode();
    auto other = addNode();
    auto onNode = recorder("node", false, false);
    dispatcher().addEventListenerWithSceneGraphPriority(onNode, node.get());
    // This and the next call must change nothing. Had the fixed priority been accepted, the
    // listener would no longer depend on its node and would hear the tap below, although the node
    // is paused.
    dispatcher().addEventListenerWithFixedPriority(onNode, 3);
    dispatcher().addEventListenerWithSceneGraphPriority(onNode, other.get());
    EXPECT_EQ(onNode->getNode(), node);
    node->pause();
    driver.tap({1, 1});
    EXPECT_TRUE(journal.empty()) << "still follows its paused node";

    // The same check the other way round: a listener with a fixed priority takes on neither a node
    // nor a new priority.
    auto fixed = recorder("fixed", false, false);
    dispatcher().addEventListenerWithFixedPriority(fixed, -2);
    dispatcher().addEventListenerWithSceneGraphPriority(fixed, node.get());
    dispatcher().addEventListenerWithFixedPriority(fixed, 7);
    EXPECT_EQ(fixed->getNode(), nullptr);
    EXPECT_EQ(fixed->getFixedPriority(), -2);

    // Removes what is tied to the node, which is `onNode`. The fixed listener had its attachment
    // to this node refused, so it is the one left.
    dispatcher().removeEventListenersForTarget(node.get());
    EXPECT_EQ(dispatcher().listenerCount(), 1u);
    EXPECT_FALSE(onNode->isRegistered());
}

TEST_F(EventDispatcherTest, OnlyClaimersFollowTheFingerAndASwallowerHidesItFromTheRest) {
    auto back = addNode(0);
    auto middle = addNode(1);
    auto front = addNode(2);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("back", true, false), back.get());
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("middle", true, true), middle.get());
    // The front listener is set to swallow but does not claim. Swallowing takes effect with a
    // claim, so the touch goes on to the middle one.
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("front", false, true), front.get());
    auto all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        journal.push_back("all began " + std::to_string(touches.size()));
    };
    dispatcher().addEventListenerWithFixedPriority(all, 1);

    driver.touchDown({1, 1});
    driver.touchMove({2, 1});
    driver.touchUp({3, 1});
    // The middle listener claims and swallows, so neither `back` nor the all-at-once listener
    // hears this finger. The front one heard the start but did not claim it, so it gets no later
    // phase.
    EXPECT_EQ(journal, (Journal{"front began", "middle began", "middle moved", "middle ended"}));
}

TEST_F(EventDispatcherTest, AllAtOnceListenersGetEveryFingerNobodySwallowed) {
    auto layer = addNode();
    auto claimFirstFinger = EventListenerTouchOneByOne::create();
    claimFirstFinger->setSwallowTouches(true);
    // Claims finger 0 and lets the others pass. At priority -1 it is asked before the listeners on
    // nodes.
    claimFirstFinger->onTouchBegan = [](Touch* touch, Event*) { return touch->getId() == 0; };
    dispatcher().addEventListenerWithFixedPriority(claimFirstFinger, -1);
    std::vector<int> ids;
    auto all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        for (const Touch* touch : touches) {
            ids.push_back(touch->getId());
        }
    };
    all->onTouchesMoved = [&](const std::vector<Touch*>& touches, Event*) {
        journal.push_back("moved by " + std::to_string(static_cast<int>(touches.front()->getDelta().x)));
    };
    dispatcher().addEventListenerWithSceneGraphPriority(all, layer.get());
    driver.touchesDown({{0, {1, 1}}, {1, {5, 5}}, {2, {9, 9}}});
    // Finger 0 was swallowed, so the list handed on holds just the other two.
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    driver.touchMove({12, 5}, 1);
    // Finger 1 went from x = 5 to x = 12, a delta of 7. The cast drops the decimals that
    // `to_string` would print for a float.
    EXPECT_EQ(journal, (Journal{"moved by 7"}));
}

TEST_F(EventDispatcherTest, PausedListenersAndPausedOrAbsentNodesHearNothing) {
    auto parent = addNode();
    auto child = addNode(0, parent.get());
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("parent", false, false), parent.get());
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("child", false, false), child.get());

    // Without the second argument the pause covers this node's own listeners, so the child still
    // hears the tap.
    dispatcher().pauseEventListenersForTarget(parent.get());
    driver.tap({1, 1});
    EXPECT_EQ(journal, (Journal{"child began"}));

    journal.clear();
    dispatcher().pauseEventListenersForTarget(parent.get(), true);
    driver.tap({1, 1});
    EXPECT_TRUE(journal.empty());

    dispatcher().resumeEventListenersForTarget(parent.get(), true);
    // Pausing a node does not reach down to its children either, so the child is heard again after
    // the recursive resume.
    parent->pause();
    driver.tap({1, 1});
    EXPECT_EQ(journal, (Journal{"child began"}));

    journal.clear();
    parent->resume();
    // Without cleanup the listener is not dropped by the test, but a node outside the running
    // scene hears nothing.
    child->removeFromParentAndCleanup(false);
    driver.tap({1, 1});
    EXPECT_EQ(journal, (Journal{"parent began"}));
}

TEST_F(EventDispatcherTest, AClaimerThatIsInactiveWhenItsFingerLiftsHearsItCancelled) {
    const struct {
        const char* name;
        // Takes everything that some row needs, so each row can ignore the rest. The action is
        // applied between touch down and the first move.
        std::function<void(EventDispatcher&, EventListener&, const NodePtr&)> deactivate;
    } rows[] = {
        {"node paused", [](EventDispatcher&, EventListener&, const NodePtr& node) { node->pause(); }},
        {"listener paused", [](EventDispatcher& dispatcher, EventListener&,
                               const NodePtr& node) { dispatcher.pauseEventListenersForTarget(node.get()); }},
        {"listener disabled",
         [](EventDispatcher&, EventListener& listener, const NodePtr&) { listener.setEnabled(false); }},
        {"node taken off the scene", [](EventDispatcher&, EventListener&,
                                        const NodePtr& node) { node->removeFromParentAndCleanup(false); }},
    };
    for (const auto& row : rows) {
        journal.clear();
        auto node = addNode();
        auto listener = recorder("node", true, true);
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node.get());
        driver.touchDown({1, 1});
        row.deactivate(dispatcher(), *listener, node);
        driver.touchMove({2, 2});
        driver.touchUp({2, 2});
        // The first lift ends the gesture and delivers the cancellation. This second one for the
        // same finger must add nothing, which shows that the claim was given up.
        driver.touchUp({2, 2});
        // The move leaves no entry, and the lift arrives as "cancelled" in place of "ended", so a
        // claimer can undo what it began.
        EXPECT_EQ(journal, (Journal{"node began", "node cancelled"})) << row.name;
        // Each row has to start without the listener of the row before, or two of them would write
        // to the journal.
        dispatcher().removeEventListener(listener);
        node->removeFromParent();
    }
}

TEST_F(EventDispatcherTest, ListenersRemovedDuringADispatchHearNoMoreAndNewOnesWait) {
    auto late = recorder("late", false, false);
    auto added = recorder("added", false, false);
    auto first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("first began");
        // `late` comes after `first` in this very dispatch, so the removal has to take effect at
        // once and not from the next event on.
        dispatcher().removeEventListener(late);
        // The listener removes itself while its callback runs. The test's own reference keeps the
        // object, and so the running lambda, alive.
        dispatcher().removeEventListener(first);
        dispatcher().addEventListenerWithFixedPriority(added, -5);
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(first, 1);
    dispatcher().addEventListenerWithFixedPriority(late, 2);
    driver.touchDown({1, 1}, 0);
    EXPECT_EQ(journal, (Journal{"first began"}));
    // A second finger starts a new dispatch, as finger 0 is still down. Both removed listeners
    // stay silent and the one added meanwhile gets its first touch.
    driver.touchDown({1, 1}, 1);
    EXPECT_EQ(journal, (Journal{"first began", "added began"}));
}

TEST_F(EventDispatcherTest, AClaimingNodeRemovedMidGestureGetsNothingMoreAndNothingLeaks) {
    auto node = addNode();
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("node", true, true), node.get());
    driver.touchDown({1, 1});
    // Unlike the paused or detached nodes above, this one is removed and released, and its
    // listener goes with it. Nobody is left to be told of a cancellation.
    node->removeFromParent();
    node.reset();
    driver.touchMove({2, 2});
    driver.touchUp({2, 2});
    EXPECT_EQ(journal, (Journal{"node began"}));
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(EventDispatcherTest, CustomEventsReachListenersOfTheirNameInPriorityOrderWithUserData) {
    int payload = 42;
    std::vector<std::string> heard;
    dispatcher().addCustomEventListener("event_message_refresh_yes", [&](EventCustom* event) {
        // User data travels as an untyped pointer, so the listener must cast it to the type the
        // sender passed, here an `int`.
        heard.push_back("yes " + std::to_string(*static_cast<int*>(event->getUserData())));
    });
    auto early = EventListenerCustom::create("event_message_refresh_yes",
                                             [&](EventCustom*) { heard.push_back("early"); });
    // Added second but heard first: -3 comes before the priority that `addCustomEventListener`
    // gives.
    dispatcher().addEventListenerWithFixedPriority(early, -3);
    dispatcher().addCustomEventListener("event_message_refresh_no",
                                        [&](EventCustom*) { heard.push_back("no"); });
    // The payload is a local whose address is passed. The result is checked right after the call,
    // so the listeners have run before it returns.
    dispatcher().dispatchCustomEvent("event_message_refresh_yes", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"early", "yes 42"}));

    dispatcher().removeCustomEventListeners("event_message_refresh_yes");
    heard.clear();
    // Sent without a payload, which the "yes" listener would dereference. It was removed by name
    // just above, so the event finds no listener.
    dispatcher().dispatchCustomEvent("event_message_refresh_yes");
    dispatcher().dispatchCustomEvent("event_message_refresh_no");
    EXPECT_EQ(heard, (std::vector<std::string>{"no"}));
}

TEST_F(EventDispatcherTest, StopPropagationEndsTheDispatch) {
    std::vector<std::string> heard;
    dispatcher().addCustomEventListener("FbStateChanged", [&](EventCustom* event) {
        heard.push_back("first");
        // Both listeners are registered the same way and run in the order they were added, so
        // stopping here is what keeps the second from being called.
        event->stopPropagation();
    });
    dispatcher().addCustomEventListener("FbStateChanged", [&](EventCustom*) { heard.push_back("second"); });
    dispatcher().dispatchCustomEvent("FbStateChanged");
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

// A layer that stores what its overrides receive. Returning true from `onTouchBegan` claims the
// finger, without which `onTouchEnded` would not be called for it.
class KeyLayer : public Layer {
public:
    void onKeyReleased(KeyCode key, Event*) override { released.push_back(key); }
    bool onTouchBegan(Touch* touch, Event*) override {
        began.push_back(touch->getLocation());
        return true;
    }
    void onTouchEnded(Touch* touch, Event*) override { ended.push_back(touch->getLocation()); }

    std::vector<KeyCode> released;
    std::vector<Vec2> began;
    std::vector<Vec2> ended;
};

TEST_F(EventDispatcherTest, LayersHandleTheBackKeyAndTouchesThroughTheirOverrides) {
    auto layer = std::make_shared<KeyLayer>();
    scene->addChild(layer);
    layer->setKeyboardEnabled(true);
    layer->setTouchMode(Layer::TouchMode::OneByOne);
    layer->setTouchEnabled(true);
    // The press leaves no trace, as the layer overrides the release handler and records there. One
    // entry is therefore expected from the two calls.
    driver.pressKey(KeyCode::Back);
    driver.releaseKey(KeyCode::Back);
    driver.touchDown({3, 4});
    driver.touchUp({5, 6});
    EXPECT_EQ(layer->released, std::vector<KeyCode>{KeyCode::Back});
    // Pins the numeric value of the key, so that reordering or extending the enum in front of it
    // fails here.
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    EXPECT_EQ(layer->began, std::vector<Vec2>{Vec2(3, 4)});
    EXPECT_EQ(layer->ended, std::vector<Vec2>{Vec2(5, 6)});
}

}  // namespace
