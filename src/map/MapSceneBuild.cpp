/*
 * Turns the parsed map file into the nodes of the scrolling map: level buttons, path pieces, signs
 * and decorations over a backdrop of stacked gradients. Places in the file are in map units, and
 * GameData.layoutScale turns them into points. loadXML has to run before addBackground, which
 * reads the content size, mapHeight and lands it leaves behind. Building also writes to GameData:
 * the current level follows the unlocked levels met in the file, and a requested focus level sets
 * the scroll.
 */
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
constexpr const char* kLockedColour = "#C0C0C0";
// Drawn over the ground, under the path: the far scenery, the decorations, the clouds.
constexpr int kDecorZ = 20;
// How far into each neighbour a land's ground fades.
constexpr float kLandBlend = 0.5f;

// The cast drops the fraction, so results are whole points: 101 units at a layoutScale of 1.5 give
// 151, not 151.5.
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
    // Stays empty when the map file is missing; addBackground then makes up a single land.
    lands = landSpans(*map);
    for (const MapElement& element : map->elements) {
        addMapElement(element);
    }
}

void MapScene::addMapElement(const MapElement& element) {
    switch (element.kind) {
        case MapElement::Kind::Button:
        case MapElement::Kind::Light: {
            const bool locked = GameData.GetLevel(element.id).locked;
            // Each unlocked level overwrites the one before, so loadXML leaves the current level
            // at the unlocked one that stands last in the file, whatever its number.
            if (!locked) {
                GameData.currentLevel = element.id;
            }
            addPlayButton(element.id, scaledPoint(element),
                          colorWithHexString(locked ? kLockedColour : element.color), locked);
            // A Light with the same id does not take the focus. The scroll is the button's height
            // negated: 400 units at a layoutScale of 2 give -800. Clearing the request keeps the
            // next build of the map from jumping here again.
            if (element.kind == MapElement::Kind::Button && element.id == GameData.mapFocusLevel) {
                GameData.mapScrollY = -scaled(element.y);
                GameData.mapFocusLevel = 0;
            }
            break;
        }
        case MapElement::Kind::Path:
        case MapElement::Kind::Sign:
        case MapElement::Kind::Decor: {
            auto sprite = Sprite::create(GameData.getResourcePath(element.image));
            // A missing image costs only its own element; loadXML goes on with the next.
            if (!sprite) {
                return;
            }
            sprite->setPosition(scaledPoint(element));
            if (element.kind == MapElement::Kind::Path) {
                sprite->setScale(0.5f);
                sprite->setRotation(static_cast<float>(-element.angle));
                // Plain enough to show the way over every land's ground, still under the buttons.
                sprite->setOpacity(170);
                addChild(sprite, 998);
            } else if (element.kind == MapElement::Kind::Sign) {
                sprite->setScale(0.6f);
                nameSign(*sprite);
                // Taken once position and scale are set. addProfessor checks these boxes while a
                // button is being added, so a sign must come before the current level's button in
                // the file to be kept clear.
                signBoxes.push_back(sprite->getBoundingBox());
                addChild(sprite, 999);
            } else {
                addChild(sprite, kDecorZ);
            }
            break;
        }
    }
}

void MapScene::addBackground() {
    if (lands.empty()) {
        // Spans are in map units but mapHeight is in points, so it is divided back: 900 points at
        // a layoutScale of 1.5 make 600 units.
        lands.push_back({0, 0, static_cast<int>(static_cast<float>(mapHeight) / GameData.layoutScale)});
    }
    // Two panels a land: from halfway with the land below up to its own ground, then on to
    // halfway with the land above, so that one land fades into the next.
    for (size_t n = 0; n < lands.size(); ++n) {
        const auto ground = [](const LandSpan& span, bool top) {
            const MapLand& land = landOfDecade(span.decade);
            return blend(top ? land.top : land.foot, land.accent, 0.15f);
        };
        const LandSpan& span = lands[n];
        const Color3B foot = ground(span, false);
        const Color3B top = ground(span, true);
        const Color3B middle = blend(foot, top, 0.5f);
        // The neighbours are taken by index, so lands must run from the bottom up. The lowest
        // keeps its own foot colour and the highest its own top, having nothing to fade into.
        const Color3B below = n > 0 ? blend(foot, ground(lands[n - 1], true), kLandBlend) : foot;
        const Color3B above =
            n + 1 < lands.size() ? blend(top, ground(lands[n + 1], false), kLandBlend) : top;
        // The upper panel takes the unit that halving an odd height drops: 125 splits into 62 and
        // 63, so the panels still add up to the span.
        const int half = (span.top - span.bottom) / 2;
        addBackgroundPanel(Color4B(middle, 255), Color4B(below, 255), half);
        addBackgroundPanel(Color4B(above, 255), Color4B(middle, 255), span.top - span.bottom - half);
    }
    addScenery();
}

void MapScene::addBackgroundPanel(Color4B from, Color4B to, int height) {
    auto panel = LayerGradient::create(from, to);
    const float panelHeight = static_cast<float>(height) * GameData.layoutScale;
    panel->setContentSize({getContentSize().width, panelHeight});
    // Panels stack by panelTop alone, never by a span's own bottom, so calls must come from the
    // ground up and a gap between spans would shift all the panels above it.
    panel->setPosition(0, panelTop);
    addChild(panel, 0);
    landPanels.push_back(panel.get());
    panelTop += panelHeight;
}

void MapScene::showPrompts() {
    // The flag is lowered before the box is asked for, so a later call does not ask again. With
    // both flags up, the token prompt comes first.
    if (GameData.outOfTokensPrompt) {
        GameData.outOfTokensPrompt = false;
        showOutOfTokensPrompt();
    }
    if (GameData.moreLevelsPrompt) {
        GameData.moreLevelsPrompt = false;
        MessageBox("Have you got 3 stars on all levels?", "More Levels Coming Soon!");
    }
}
