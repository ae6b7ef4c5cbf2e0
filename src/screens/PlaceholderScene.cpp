/*
 * Builds the background and two labels once on entry, then positions them from the per-frame
 * update, using the window's current size. The children are linked to the layout only through
 * their tags.
 */
#include "screens/PlaceholderScene.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/SystemFontLabel.h"
#include "state/CGameData.h"

namespace {

// The layout looks children up by these tags and uses the result unchecked, so each tag must
// belong to a child added on entry.
enum Tag { kBackground = 1, kTitle = 2, kNotice = 3 };

}  // namespace

std::shared_ptr<Scene> PlaceholderScene::scene() {
    auto scene = Scene::create();
    scene->addChild(std::make_shared<PlaceholderScene>());
    return scene;
}

void PlaceholderScene::onEnter() {
    Layer::onEnter();
    const float scale = GameData.layoutScale;
    addChild(LayerColor::create({0, 100, 180, 255}), -5, kBackground);
    addChild(SystemFontLabel::create("Vialora", "Arial", 40 * scale, TextHAlignment::Center), 1, kTitle);
    addChild(SystemFontLabel::create("The game's screens are on their way.", "Arial", 12 * scale,
                                     TextHAlignment::Center),
             1, kNotice);
    scheduleUpdate();
}

void PlaceholderScene::update(float) {
    const Size window = Director::instance().getWinSize();
    if (window.width != lastWindowSize_.width && window.height != lastWindowSize_.height) {
        lastWindowSize_ = window;
        layout(window);
    }
}

void PlaceholderScene::layout(Size window) {
    // A square a tenth longer than the longer side covers either orientation: 800 x 600 gives 880.
    const float side = 1.1f * std::max(window.width, window.height);
    getChildByTag(kBackground)->setContentSize({side, side});
    getChildByTag(kTitle)->setPosition(window.width / 2, window.height / 2 + 30 * GameData.layoutScale);
    getChildByTag(kNotice)->setPosition(window.width / 2, window.height / 2 - 20 * GameData.layoutScale);
}
