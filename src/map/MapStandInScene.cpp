#include "map/MapStandInScene.h"

#include <algorithm>
#include <string>

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/SystemFontLabel.h"
#include "state/CGameData.h"

namespace {

enum Tag { kBackground = 1, kTitle = 2, kLevels = 3 };

// "Levels open: 1, 2, 3" and, on a line of its own, "Bonus levels open: 1000", from the level table.
std::string openLevelsText() {
    std::string regular;
    std::string bonus;
    for (const auto& [level, record] : GameData.GetLevels()) {
        if (record.locked) {
            continue;
        }
        std::string& list = level >= 1000 ? bonus : regular;
        list += (list.empty() ? "" : ", ") + std::to_string(level);
    }
    std::string text = "Levels open: " + (regular.empty() ? std::string("none") : regular);
    if (!bonus.empty()) {
        text += "\nBonus levels open: " + bonus;
    }
    return text;
}

}  // namespace

std::shared_ptr<Scene> MapStandInScene::scene() {
    auto scene = Scene::create();
    scene->addChild(std::make_shared<MapStandInScene>());
    return scene;
}

void MapStandInScene::onEnter() {
    Layer::onEnter();
    const float scale = GameData.layoutScale;
    addChild(LayerColor::create({0, 50, 90, 255}), -5, kBackground);
    addChild(SystemFontLabel::create("Vialora", "Arial", 32 * scale, TextHAlignment::Center), 1, kTitle);
    addChild(SystemFontLabel::create(openLevelsText(), "Arial", 12 * scale, TextHAlignment::Center), 1,
             kLevels);
    // Laid out before the first frame is drawn; update() lays out again when the window turns.
    lastWindowSize_ = Director::instance().getWinSize();
    layout(lastWindowSize_);
    scheduleUpdate();
}

void MapStandInScene::update(float) {
    const Size window = Director::instance().getWinSize();
    if (window.width != lastWindowSize_.width && window.height != lastWindowSize_.height) {
        lastWindowSize_ = window;
        layout(window);
    }
}

void MapStandInScene::layout(Size window) {
    const float side = 1.1f * std::max(window.width, window.height);
    getChildByTag(kBackground)->setContentSize({side, side});
    getChildByTag(kTitle)->setPosition(window.width / 2, window.height * 0.75f);
    getChildByTag(kLevels)->setPosition(window.width / 2, window.height / 2);
}
