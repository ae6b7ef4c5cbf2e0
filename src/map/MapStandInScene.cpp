/*
 * Shows the unlocked levels as a grid of buttons and opens the one tapped if the player holds a
 * token. On entry the scene builds its background, title and menu under fixed tags, and layout()
 * finds them again by those tags, so they must be added before it runs. The buttons carry only a
 * level number and call the static onLevel(), which leaves the choice in GameData before switching
 * scenes.
 */
#include "map/MapStandInScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneTable.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/Scene.h"
#include "engine/SystemFontLabel.h"
#include "engine/dialogs/MessageBoxes.h"
#include "state/CGameData.h"

namespace {

enum Tag { kBackground = 1, kTitle = 2, kLevels = 3 };

constexpr int kColumns = 8;

std::vector<int> openLevels() {
    std::vector<int> open;
    for (const auto& [level, record] : GameData.GetLevels()) {
        if (!record.locked) {
            open.push_back(level);
        }
    }
    return open;
}

std::shared_ptr<Menu> levelButtons(float scale) {
    auto menu = Menu::create();
    for (const int level : openLevels()) {
        // Levels from 1000 up are numbered apart with a B: 1000 shows as "B1", 1004 as "B5", while
        // 999 stays "999".
        const std::string name = level >= 1000 ? "B" + std::to_string(level - 999) : std::to_string(level);
        auto label = SystemFontLabel::create(name, "Arial", 14 * scale, TextHAlignment::Center);
        auto button = MenuItemLabel::create(label, [level](Node*) { MapStandInScene::onLevel(level); });
        menu->addChild(button, 0, level);
    }
    return menu;
}

void showOutOfTokens();

}  // namespace

std::shared_ptr<Scene> MapStandInScene::scene() {
    auto scene = Scene::create();
    scene->addChild(std::make_shared<MapStandInScene>());
    return scene;
}

namespace {

void showOutOfTokens() {
    MessageBox("You are out of tokens. Wait until they regenerate.", "Out of Tokens!");
}

}  // namespace

// Holding a token is only checked here; none is taken. The level number must be in GameData before
// the scene is replaced.
void MapStandInScene::onLevel(int level) {
    if (GameData.tokens <= 0) {
        showOutOfTokens();
        return;
    }
    GameData.currentLevel = level;
    SceneTable::replaceWith(SceneId::Level);
}

void MapStandInScene::onEnter() {
    Layer::onEnter();
    const float scale = GameData.layoutScale;
    addChild(LayerColor::create({0, 50, 90, 255}), -5, kBackground);
    addChild(SystemFontLabel::create("Vialora", "Arial", 32 * scale, TextHAlignment::Center), 1, kTitle);
    addChild(levelButtons(scale), 1, kLevels);
    // Laid out before the first frame is drawn; update() lays out again when the window turns.
    lastWindowSize_ = Director::instance().getWinSize();
    layout(lastWindowSize_);
    scheduleUpdate();
    // A level left with the last token spent asks for this notice.
    if (GameData.outOfTokensPrompt) {
        // Cleared before the notice is shown, so one request gives one notice and the next entry
        // stays quiet.
        GameData.outOfTokensPrompt = false;
        showOutOfTokens();
    }
}

void MapStandInScene::update(float) {
    const Size window = Director::instance().getWinSize();
    if (window.width != lastWindowSize_.width && window.height != lastWindowSize_.height) {
        lastWindowSize_ = window;
        layout(window);
    }
}

void MapStandInScene::layout(Size window) {
    // A square a tenth larger than the longer side, 1100 for a 1000 by 600 window, is long enough
    // for both orientations.
    const float side = 1.1f * std::max(window.width, window.height);
    getChildByTag(kBackground)->setContentSize({side, side});
    getChildByTag(kTitle)->setPosition(window.width / 2, window.height * 0.85f);

    // The open levels in rows of eight across the window, from the top down.
    Node* menu = getChildByTag(kLevels);
    menu->setPosition(0, 0);
    // One more cell than columns leaves a margin at each side. In a window 900 wide a cell is 100
    // and the columns stand at 100 to 800; button index 9 falls in row 1, column 1, so at x 200
    // and 60 below the top row.
    const float cell = window.width / (kColumns + 1);
    const float top = window.height * 0.72f;
    int index = 0;
    for (const auto& button : menu->getChildren()) {
        const int row = index / kColumns;
        const int column = index % kColumns;
        button->setPosition(cell * static_cast<float>(column + 1), top - cell * 0.6f * static_cast<float>(row));
        ++index;
    }
}
