/*
 * Drives a scroll view through simulated touches, wheel events and a recorded draw, and checks
 * where its container ends up. The fixture puts a 400 by 600 view at (100, 100) over a container
 * 1000 high, so the content offset runs from -400, the top of the list, to 0, its bottom. Touches
 * go through the driver, and wheel events go straight to the Director's dispatcher. The tests
 * start at -400 and read the result back from the view.
 */
#include <gtest/gtest.h>

#include "RecordingRenderer.h"
#include "engine/Director.h"
#include "engine/EngineTestDriver.h"
#include "engine/EventMouse.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

namespace {

class ScrollViewTest : public ::testing::Test {
protected:
    ScrollViewTest() {
        driver.runScene(scene);
        container = LayerColor::create({20, 100, 180, 255}, 400, 1000);
        view = ScrollView::create({400, 600}, container);
        view->setPosition(100, 100);
        scene->addChild(view);
        // The top of the list in view.
        view->setContentOffset({0, 600 - 1000});
    }

    // Declared first, so it is built before the scene the constructor runs and destroyed after the
    // scene and view.
    EngineTestDriver driver;
    std::shared_ptr<Scene> scene = Scene::create();
    LayerColorPtr container;
    ScrollViewPtr view;
};

TEST_F(ScrollViewTest, DraggingMovesTheContainerVerticallyOnly) {
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -400));
    driver.touchDown({200, 300});
    driver.touchMove({250, 450});
    // The finger rises 150, so -400 becomes -250; its 50 sideways leave no trace.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -250));
    driver.touchUp({250, 450});
    driver.stepFrames(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -250));
}

TEST_F(ScrollViewTest, ABouncingViewSlidesBackInsideWhenTheFingerLifts) {
    driver.touchDown({200, 300});
    driver.touchMove({200, 800});
    // The finger rises 500: -400 + 500 = 100, which is past the end at 0 while the touch lasts.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 100));
    driver.touchUp({200, 800});
    driver.stepSeconds(ScrollView::kBounceBackSeconds);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AViewThatDoesNotBounceStopsAtTheEnds) {
    view->setBounceable(false);
    driver.touchDown({200, 300});
    driver.touchMove({200, 50});
    // Moving down 250 would give -650, so the offset is held at -400.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrWithTouchOffAreNotTaken) {
    driver.touchDown({50, 300});
    driver.touchMove({50, 500});
    driver.touchUp({50, 500});
    // Both gestures rise 200, so either one, if taken, would leave -200 instead of -400.
    view->setTouchEnabled(false);
    driver.touchDown({200, 300});
    driver.touchMove({200, 500});
    driver.touchUp({200, 500});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheView) {
    RecordingRenderer renderer;
    Director::instance().drawScene(renderer);
    ASSERT_EQ(renderer.clips.size(), 1u);
    EXPECT_EQ(renderer.clips[0].rect, Rect(100, 100, 400, 600));
    EXPECT_EQ(renderer.pops, 1);
    ASSERT_EQ(renderer.quads.size(), 1u);
    // The lower-left corner is the view's y of 100 plus the offset of -400; clipping does not trim
    // the quad itself.
    EXPECT_EQ(renderer.quads[0].vertices[0].position, Vec2(100, -300));
}

// Returns whether the wheel went on to the listeners behind the view.
bool turnWheel(Vec2 point, float steps) {
    EventMouse event = EventMouse::scrolled(point, steps);
    Director::instance().getEventDispatcher().dispatchEvent(event);
    return !event.isStopped();
}

// A step is an eighth of the view; positive steps go towards the top, and the wheel never
// bounces past the ends. The wheel over the view is the view's; elsewhere, or with touch off, it
// goes on.
TEST_F(ScrollViewTest, TheWheelOverTheViewScrollsItWithinItsEnds) {
    EXPECT_FALSE(turnWheel({200, 300}, -2));
    // An eighth of 600 is 75, so two steps down the list add 150 to -400.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -250));
    EXPECT_FALSE(turnWheel({200, 300}, 0.5f));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -287.5f));
    turnWheel({200, 300}, 10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
    turnWheel({200, 300}, -10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    EXPECT_TRUE(turnWheel({50, 300}, 1));
    view->setTouchEnabled(false);
    EXPECT_TRUE(turnWheel({200, 300}, 1));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

}  // namespace
