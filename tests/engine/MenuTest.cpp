/*
 * Drives menus with simulated touches and pointer moves, then checks which item reacts, how it
 * looks and whether its action ran. The fixture runs a scene in a 720 by 1280 window, and a new
 * menu sits at the window's centre, which is why most taps go to (360, 640). Items made by the
 * fixture record their names in one list when activated, so that list shows both which actions ran
 * and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeAssets.h"
#include "RecordingRenderer.h"
#include "engine/Director.h"
#include "engine/EngineTestDriver.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/EventMouse.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SystemFontLabel.h"

namespace {

// Members are built from top to bottom, so the driver and the assets exist before the scene does.
// They are destroyed in the reverse order, so the assets withdraw from the director while the
// driver is still there.
class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        // The images must be known before a sprite asks for them. They share one size, so a lone
        // item in a centred menu covers x 310 to 410 and y 620 to 660.
        assets.addImage("button.png", {100, 40});
        assets.addImage("pressed.png", {100, 40});
        assets.addImage("off.png", {100, 40});
        driver.runScene(scene);
    }

    MenuItemSpritePtr button(const std::string& name) {
        return MenuItemSprite::create(Sprite::create("button.png"), Sprite::create("pressed.png"),
                                      Sprite::create("off.png"),
                                      [this, name](Node*) { pressed.push_back(name); });
    }

    EngineTestDriver driver{{720, 1280}};
    FakeAssets assets;
    std::shared_ptr<Scene> scene = Scene::create();
    std::vector<std::string> pressed;
};

void movePointer(Vec2 point, bool hovering = true) {
    // Passing false for hovering stands for a pointer that moves with a button held down.
    EventMouse event = EventMouse::moved(point, hovering);
    Director::instance().getEventDispatcher().dispatchEvent(event);
}

TEST_F(MenuTest, ItemsAlignAroundTheMenuCentreWithPadding) {
    auto left = button("left");
    auto right = button("right");
    // Alignment works with scaled sizes, so this item counts as 50 by 20.
    right->setScale(0.5f);
    auto menu = Menu::create(left, right);
    EXPECT_EQ(menu->getPosition(), Vec2(360, 640));
    menu->alignItemsHorizontallyWithPadding(10);
    // 100 + 10 + 50 = 160 wide, from −80.
    EXPECT_EQ(left->getPosition(), Vec2(-30, 0));
    // The second item's centre is −80 + 100 + 10 + 25 = 55.
    EXPECT_EQ(right->getPosition(), Vec2(55, 0));
    menu->alignItemsVerticallyWithPadding(20);
    // 40 + 20 + 20 = 80 high, from +40 down.
    EXPECT_EQ(left->getPosition(), Vec2(0, 20));
    // Going down from the top, 40 − 40 − 20 − 10 = −30.
    EXPECT_EQ(right->getPosition(), Vec2(0, -30));
}

TEST_F(MenuTest, ATapOnAnItemShowsItPressedAndActivatesItOnRelease) {
    auto play = button("play");
    auto menu = Menu::create(play);
    scene->addChild(menu);
    driver.touchDown({360, 640});
    EXPECT_TRUE(play->isSelected());
    EXPECT_FALSE(play->getNormalImage()->isVisible());
    EXPECT_TRUE(play->getSelectedImage()->isVisible());
    EXPECT_TRUE(pressed.empty());
    driver.touchUp({360, 640});
    EXPECT_FALSE(play->isSelected());
    EXPECT_TRUE(play->getNormalImage()->isVisible());
    EXPECT_EQ(pressed, std::vector<std::string>{"play"});
}

TEST_F(MenuTest, SlidingOffReleasesThePressAndSlidingOntoAnotherItemPressesThatOne) {
    auto first = button("first");
    auto second = button("second");
    auto menu = Menu::create(first, second);
    // Without padding the items meet at the menu's centre: the first covers x 260 to 360 and the
    // second 360 to 460.
    menu->alignItemsHorizontallyWithPadding(0);
    scene->addChild(menu);
    driver.touchDown({320, 640});
    // The items end at y 660, so 700 is off both of them although the finger is still down.
    driver.touchMove({320, 700});
    EXPECT_FALSE(first->isSelected());
    driver.touchMove({400, 640});
    EXPECT_TRUE(second->isSelected());
    driver.touchUp({400, 640});
    EXPECT_EQ(pressed, std::vector<std::string>{"second"});
    driver.touchDown({320, 640});
    driver.touchMove({320, 900});
    driver.touchUp({320, 900});
    // Releasing away from both items activates nothing, so the list still holds only the earlier
    // entry.
    EXPECT_EQ(pressed, std::vector<std::string>{"second"});
}

TEST_F(MenuTest, DisabledItemsHiddenMenusAndPausedListenersTakeNoPress) {
    auto item = button("item");
    auto menu = Menu::create(item);
    // The menu hangs below a plain node, so hiding that node tests visibility through an ancestor
    // and not the menu's own flag.
    auto holder = Node::create();
    holder->addChild(menu);
    scene->addChild(holder);

    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    driver.tap({360, 640});
    item->setEnabled(true);
    holder->setVisible(false);
    driver.tap({360, 640});
    holder->setVisible(true);
    // Item and menu are enabled and visible again by now, so only the paused listener can stop
    // this tap.
    Director::instance().getEventDispatcher().pauseEventListenersForTarget(menu.get());
    driver.tap({360, 640});
    EXPECT_TRUE(pressed.empty());
    Director::instance().getEventDispatcher().resumeEventListenersForTarget(menu.get());
    driver.tap({360, 640});
    EXPECT_EQ(pressed, std::vector<std::string>{"item"});
}

TEST_F(MenuTest, AnItemScaledToZeroBeforeItPopsInTakesNoTap) {
    auto item = button("popup");
    item->setScale(0);
    scene->addChild(Menu::create(item));
    // At a scale of zero every world point maps to one point of the item, so a plain area test
    // could accept a tap anywhere. That is why a far tap is tried as well as one on the item's own
    // position.
    driver.tap({10, 10});
    driver.tap({360, 640});
    EXPECT_TRUE(pressed.empty());
}

TEST_F(MenuTest, AMenuPausedWhileAFingerIsDownLetsGoAndAnswersAfterResuming) {
    auto play = button("play");
    auto menu = Menu::create(play);
    scene->addChild(menu);
    driver.touchDown({360, 640});
    menu->pause();
    // The release comes while the menu is paused, so the press has to be dropped without it or the
    // item would stay selected.
    driver.touchUp({360, 640});
    EXPECT_FALSE(play->isSelected());
    menu->resume();
    driver.tap({360, 640});
    // The single entry comes from the tap after resuming; the interrupted press activates nothing.
    EXPECT_EQ(pressed, (std::vector<std::string>{"play"}));
}

TEST_F(MenuTest, TheMenuSwallowsItsTouchesButLetsMissesThrough) {
    auto menu = Menu::create(button("item"));
    scene->addChild(menu, 1);
    int behind = 0;
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        // Returning false claims no touch, so the listener only counts what gets past the menu,
        // which is drawn in front of the scene that owns the listener.
        ++behind;
        return false;
    };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene.get());
    driver.tap({360, 640});
    driver.tap({10, 10});
    // The tap on the item is swallowed, and the one at (10, 10) misses it and is counted.
    EXPECT_EQ(behind, 1);
}

TEST_F(MenuTest, AnItemWhoseActionRemovesTheMenuIsSafe) {
    MenuPtr menu;
    auto close = MenuItemSprite::create(Sprite::create("button.png"), nullptr, nullptr, [&](Node*) {
        // This drops the scene's hold on the menu and the next line the test's own. The push after
        // them still uses the lambda's captures, so the item that owns the lambda has to stay
        // alive until the action returns.
        menu->removeFromParent();
        menu.reset();
        pressed.push_back("closed");
    });
    menu = Menu::create(close);
    // Leaves the menu as the item's owner, so that removing the menu really puts the item's
    // lifetime at stake.
    close.reset();
    scene->addChild(menu);
    driver.tap({360, 640});
    EXPECT_EQ(pressed, std::vector<std::string>{"closed"});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MenuTest, OpacityAndColourCascadeFromMenuToItemToImagesAndLabels) {
    auto label = SystemFontLabel::create("Play", "Arial", 20);
    auto item = MenuItemLabel::create(label, nullptr);
    // Four characters at size 20 are 4 × 0.5 × 20 = 40 wide.
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    // A larger item adds nothing to draw: the renderer still gets the label's single quad.
    item->setContentSize({700, 60});
    auto menu = Menu::create(item);
    menu->setOpacity(128);
    item->setColor({255, 0, 0});
    scene->addChild(menu);
    RecordingRenderer renderer;
    Director::instance().drawScene(renderer);
    ASSERT_EQ(renderer.quads.size(), 1u);
    // Red comes from the item and the opacity from the menu; the label itself is still white and
    // opaque.
    EXPECT_EQ(renderer.quads[0].vertices[0].color, Color4B(255, 0, 0, 128));
    item->setEnabled(false);
    // This is the label's own colour, without the item's red: grey while disabled, then the white
    // it had before.
    EXPECT_EQ(label->getColor(), Color3B(126, 126, 126));
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B::white());
}

// The pointer's item swells about its centre; only the front-most item under the pointer does,
// and none while a button is down, in a disabled menu or once the pointer has gone.
TEST_F(MenuTest, TheItemUnderThePointerShowsItsHoverLook) {
    auto back = button("back");
    auto front = button("front");
    auto backMenu = Menu::create(back);
    auto frontMenu = Menu::create(front);
    scene->addChild(backMenu, 1);
    scene->addChild(frontMenu, 2);
    // The front item now covers x 350 to 450 and the back one 310 to 410, so 330 is over the back
    // item only and 390 is over both.
    frontMenu->setPosition(400, 640);  // overlapping the back item's right part

    movePointer({330, 640});
    EXPECT_TRUE(back->isHovered());
    EXPECT_FALSE(front->isHovered());
    Node* image = back->getNormalImage();
    EXPECT_FLOAT_EQ(image->getScaleX(), 1.06f);
    EXPECT_NEAR(image->getPositionX(), -3.0f, 1e-4);  // 6 pixels wider, half of them to the left
    // The height grows from 40 to 42.4, and half of the extra 2.4 goes below.
    EXPECT_NEAR(image->getPositionY(), -1.2f, 1e-4);

    movePointer({390, 640});  // over both: the front one
    EXPECT_FALSE(back->isHovered());
    EXPECT_TRUE(front->isHovered());
    // Losing the hover puts the image back to its former scale and place, so repeated hovering
    // does not add up.
    EXPECT_FLOAT_EQ(image->getScaleX(), 1.0f);
    EXPECT_NEAR(image->getPositionX(), 0.0f, 1e-5);

    movePointer({390, 640}, false);  // a button goes down
    EXPECT_FALSE(front->isHovered());
    frontMenu->setEnabled(false);
    movePointer({390, 640});
    EXPECT_FALSE(front->isHovered());
    EXPECT_TRUE(back->isHovered()) << "the disabled menu in front takes nothing";
    movePointer({10, 10});
    EXPECT_FALSE(back->isHovered());
}

}  // namespace
