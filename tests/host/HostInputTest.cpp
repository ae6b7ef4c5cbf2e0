#include "host/HostInput.h"

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/EngineTestDriver.h"
#include "engine/Scene.h"

// A touch screen's fingers are down together, each its own, beside the mouse's: a second
// finger must not lift the first (the board cancels a swap when two fingers are down).
TEST(HostInput, TouchFingersAreDownTogetherBesideTheMouse) {
    EngineTestDriver driver({412, 915});
    driver.runScene(Scene::create());
    driver.stepFrames();
    const TouchInput& touches = driver.director().getTouchInput();
    HostInput input;

    input.fingerDown({10, 10});
    input.touchDown(1, {100, 100});
    input.touchDown(2, {200, 200});
    EXPECT_EQ(touches.fingersDown(), 3u);
    input.touchMove(2, {210, 220});
    input.touchUp(1, {100, 100});
    EXPECT_EQ(touches.fingersDown(), 2u);
    input.fingerUp({10, 10});
    input.touchCancel(2, {210, 220});
    EXPECT_EQ(touches.fingersDown(), 0u);
}
