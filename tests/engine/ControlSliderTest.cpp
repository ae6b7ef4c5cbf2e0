/*
 * Moves a slider by code and by simulated touches, and compares the values it reports with those
 * worked out from its geometry. The fixture registers fake images, builds a slider running from 0
 * to 10 and appends each value-changed callback to a shared list. The tests then check that list
 * along with the thumb and the progress bar.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FakeAssets.h"
#include "engine/ControlSlider.h"
#include "engine/EngineTestDriver.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

class ControlSliderTest : public ::testing::Test {
protected:
    ControlSliderTest() {
        // The images have to be registered before the slider is created, because creation returns
        // null when one is missing.
        assets.addImage("slider.png", {200, 20});
        assets.addImage("eOrbCenter.png", {30, 30});
        driver.runScene(scene);
        slider = ControlSlider::create("slider.png", "slider.png", "eOrbCenter.png");
        slider->setPosition(300, 500);
        slider->setMaximumValue(10);
        slider->setValueChangedCallback(
            [this](ControlSlider& sender) { reported.push_back(sender.getValue()); });
        scene->addChild(slider);
    }

    EngineTestDriver driver;
    FakeAssets assets;
    std::shared_ptr<Scene> scene = Scene::create();
    ControlSliderPtr slider;
    std::vector<float> reported;
};

TEST_F(ControlSliderTest, ValueSetsTheThumbAndTheProgressBarAndIsClamped) {
    slider->setValue(7.5f);
    // 7.5 out of 10 along a 200 wide track is 150.
    EXPECT_EQ(slider->getThumb()->getPositionX(), 150);
    EXPECT_EQ(slider->getProgress()->getContentSize().width, 150);
    // 12 is clamped and reported as 10. Setting 10 afterwards changes nothing, so no third report
    // follows.
    slider->setValue(12);
    EXPECT_EQ(slider->getValue(), 10);
    slider->setValue(10);
    EXPECT_EQ(reported, (std::vector<float>{7.5f, 10}));
}

TEST_F(ControlSliderTest, DraggingAlongTheTrackReportsEachNewValue) {
    // The slider's left end is at x = 200 in the window.
    driver.touchDown({250, 500});
    driver.touchMove({290, 505});
    driver.touchMove({600, 505});
    driver.touchUp({600, 505});
    // Each value is the distance from the left end over 20 units per step: 50 gives 2.5 and 90
    // gives 4.5, while 400 is past the end and gives 10. Lifting at the same spot adds no report.
    EXPECT_EQ(reported, (std::vector<float>{2.5f, 4.5f, 10}));
    driver.tap({250, 560});
    EXPECT_EQ(reported.size(), 3u) << "a touch beside the slider is not taken";
    slider->setEnabled(false);
    driver.tap({250, 500});
    EXPECT_EQ(reported.size(), 3u);
}

TEST_F(ControlSliderTest, AMissingImageGivesNoSlider) {
    EXPECT_EQ(ControlSlider::create("slider.png", "none.png", "eOrbCenter.png"), nullptr);
}

}  // namespace
