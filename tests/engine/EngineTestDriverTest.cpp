/*
 * Tests the test driver itself, since other engine tests lean on it. One test builds a small tree
 * and checks lookup by tags and the text dump; the other sends several fingers and records what an
 * all-at-once listener hears.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EngineTestDriver.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace {

TEST(EngineTestDriverTest, FindsNodesByTagPathsAndDescribesTheTree) {
    EngineTestDriver driver({480, 800});
    auto scene = Scene::create();
    auto layer = Layer::create();
    auto badge = Node::create();
    badge->setPosition(5, 6);
    badge->setContentSize({10, 20});
    badge->setVisible(false);
    layer->addChild(badge, 2, 7);
    scene->addChild(layer, 0, 1);
    driver.runScene(scene);

    // A path starts below the running scene and takes one tag per level: 1 is the layer, 7 the
    // badge inside it. The two lookups after it fail at the last and at the first level, and both
    // give null.
    EXPECT_EQ(driver.findByTags({1, 7}), badge.get());
    EXPECT_EQ(driver.findByTags({1, 8}), nullptr);
    EXPECT_EQ(driver.findByTags({2, 7}), nullptr);
    // The layer was given no size, yet shows the window's. The word "hidden" appears just for the
    // invisible node.
    EXPECT_EQ(driver.describeTree(),
              "Scene tag=-1 z=0 pos=(0,0) size=(480,800) opacity=255\n"
              "  Layer tag=1 z=0 pos=(0,0) size=(480,800) opacity=255\n"
              "    Node tag=7 z=2 pos=(5,6) size=(10,20) hidden opacity=255\n");
}

TEST(EngineTestDriverTest, FingersArriveTogetherOrOneByOneWithTheirIds) {
    EngineTestDriver driver;
    driver.runScene(Scene::create());
    std::vector<std::string> heard;
    auto listener = EventListenerTouchAllAtOnce::create();
    // Builds one handler per phase. The phase pointer is copied into the handler, which is fine
    // for string literals because they outlive it.
    const auto record = [&](const char* phase) {
        return [&heard, phase](const std::vector<Touch*>& touches, Event*) {
            std::string line = phase;
            for (const Touch* touch : touches) {
                line += " " + std::to_string(touch->getId());
            }
            heard.push_back(line);
        };
    };
    listener->onTouchesBegan = record("began");
    listener->onTouchesMoved = record("moved");
    listener->onTouchesEnded = record("ended");
    listener->onTouchesCancelled = record("cancelled");
    Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    driver.touchesDown({{0, {10, 10}}, {1, {50, 50}}});
    driver.touchMove({12, 10}, 0);
    // Finger 5 was not put down, so its move must leave no entry in the list.
    driver.touchMove({12, 10}, 5);
    driver.touchesUp({{1, {50, 50}}});
    driver.touchCancel({12, 10}, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 1", "moved 0", "ended 1", "cancelled 0"}));
    // One finger was lifted and the other cancelled; both ways must take it off the count.
    EXPECT_EQ(Director::instance().getTouchInput().fingersDown(), 0u);
}

}  // namespace
