#include <optional>
#include <string>

#include "engine/Director.h"
#include "engine/FileSource.h"
#include "engine/LayerGradient.h"
#include "engine/Sprite.h"
#include "engine/dialogs/MessageBoxes.h"
#include "map/MapFile.h"
#include "map/MapScene.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

constexpr const char* kMapFile = "map.xml";
constexpr int kPanelHeights[] = {350, 300, 200, 200, 250, 250, 200, 200, 350, 200, 8700};
constexpr Color4B kPanelColour{0, 100, 180, 255};
constexpr const char* kLockedColour = "#C0C0C0";

int scaled(int mapUnits) {
    return static_cast<int>(static_cast<float>(mapUnits) * GameData.layoutScale);
}

Vec2 scaledPoint(const MapElement& element) {
    return {static_cast<float>(scaled(element.x)), static_cast<float>(scaled(element.y))};
}

std::optional<MapFile> readMapFile() {
    FileSource* files = Director::instance().getFileSource();
    const std::optional<std::string> text = files ? files->readFile(kMapFile) : std::nullopt;
    if (!text) {
        Log::print("The map file %s is missing", kMapFile);
        return std::nullopt;
    }
    return MapFile::parse(*text);
}

}  // namespace

void MapScene::loadXML() {
    const std::optional<MapFile> map = readMapFile();
    if (!map) {
        // No map to scroll: an empty one the size of the window, so the tabs and prompts still
        // show and nothing divides by a width of zero.
        Log::print("The map is shown empty");
        const Size window = Director::instance().getWinSize();
        setContentSize(window);
        mapHeight = static_cast<int>(window.height);
        return;
    }
    setContentSize({static_cast<float>(scaled(map->width)), static_cast<float>(scaled(map->height))});
    mapHeight = scaled(map->height);
    for (const MapElement& element : map->elements) {
        addMapElement(element);
    }
}

void MapScene::addMapElement(const MapElement& element) {
    switch (element.kind) {
        case MapElement::Kind::Button:
        case MapElement::Kind::Light: {
            const bool locked = GameData.GetLevel(element.id).locked;
            if (!locked) {
                GameData.currentLevel = element.id;
            }
            addPlayButton(element.id, scaledPoint(element),
                          colorWithHexString(locked ? kLockedColour : element.color), locked);
            if (element.kind == MapElement::Kind::Button && element.id == GameData.mapFocusLevel) {
                GameData.mapScrollY = -scaled(element.y);
                GameData.mapFocusLevel = 0;
            }
            break;
        }
        case MapElement::Kind::Path:
        case MapElement::Kind::Sign: {
            auto sprite = Sprite::create(GameData.getResourcePath(element.image));
            if (!sprite) {
                return;
            }
            sprite->setPosition(scaledPoint(element));
            if (element.kind == MapElement::Kind::Path) {
                sprite->setScale(0.5f);
                sprite->setRotation(static_cast<float>(-element.angle));
                sprite->setOpacity(100);
                addChild(sprite, 998);
            } else {
                sprite->setScale(0.6f);
                addChild(sprite, 999);
            }
            break;
        }
    }
}

void MapScene::addBackground() {
    for (const int height : kPanelHeights) {
        addBackgroundPanel(kPanelColour, kPanelColour, height);
    }
}

void MapScene::addBackgroundPanel(Color4B from, Color4B to, int height) {
    auto panel = LayerGradient::create(from, to);
    const float panelHeight = static_cast<float>(height) * GameData.layoutScale;
    panel->setContentSize({getContentSize().width, panelHeight});
    panel->setPosition(0, panelTop);
    addChild(panel, 0);
    panelTop += panelHeight;
}

void MapScene::showPrompts() {
    if (GameData.outOfTokensPrompt) {
        GameData.outOfTokensPrompt = false;
        showOutOfTokensPrompt();
    }
    if (GameData.moreLevelsPrompt) {
        GameData.moreLevelsPrompt = false;
        MessageBox("Have you got 3 stars on all levels?", "More Levels Coming Soon!");
    }
}
