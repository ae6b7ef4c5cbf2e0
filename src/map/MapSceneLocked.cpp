// How a level button stands on the map and answers when it cannot be played: a soft shadow under
// every button, a glowing ring around the level to play next, and for a locked level a shake and
// a note of what opens it, which fades by itself and takes no touch.
#include <algorithm>
#include <string>

#include "app/LayoutUnit.h"
#include "app/SceneParts.h"
#include "engine/DelayTime.h"
#include "engine/EaseOut.h"
#include "engine/FadeOut.h"
#include "engine/FadeTo.h"
#include "engine/MenuItemSprite.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "map/LevelNumbers.h"
#include "map/MapScene.h"
#include "platform/Log.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

constexpr const char* kShadowImage = "Map/button_shadow.png";
constexpr const char* kRingImage = "Map/current_ring.png";
using LevelNumbers::kFirstBonusLevel;
constexpr int kShakeTag = 71;
constexpr int kLockedNoteTag = 72;
constexpr int kLockedNoteZ = 1002;
constexpr Color3B kRingColour{255, 236, 120};
constexpr Color3B kNoteColour{120, 60, 0};

// The level whose completion opens a locked one: the level before it, or for a decade's bonus
// level the decade's tenth.
std::string whatOpens(int level) {
    if (level >= kFirstBonusLevel) {
        return string_format("Finish level %d first", (level - kFirstBonusLevel + 1) * 10);
    }
    return string_format("Finish level %d first", level - 1);
}

}  // namespace

void MapScene::addButtonSurround(Node& menu, const MenuItemSprite& item, bool current) {
    const float width = item.getBoundingBox().size.width;
    if (auto shadow = Sprite::create(GameData.getResourcePath(kShadowImage))) {
        shadow->setScale(1.1f * width / shadow->getContentSize().width);
        shadow->setPosition(0, -0.42f * width);
        shadow->setOpacity(110);
        menu.addChild(shadow, -2);
    }
    if (!current) {
        return;
    }
    if (auto ring = Sprite::create(GameData.getResourcePath(kRingImage))) {
        const float scale = 1.5f * width / ring->getContentSize().width;
        ring->setScale(scale);
        ring->setColor(kRingColour);
        // A gentle breath: the ring swells and brightens, then settles, for ever.
        ring->runAction(RepeatForever::create(
            Sequence::create(Spawn::create(ScaleTo::create(0.9f, 1.1f * scale), FadeTo::create(0.9f, 255)),
                             Spawn::create(ScaleTo::create(0.9f, scale), FadeTo::create(0.9f, 150)))));
        ring->setOpacity(150);
        menu.addChild(ring, -1);
    }
}

void MapScene::onLockedTap(MenuItemSprite& button) {
    const int level = button.getTag();
    const std::string note = whatOpens(level);
    Log::print("Level %d is locked: %s", level, note.c_str());
    button.stopActionByTag(kShakeTag);
    button.setPosition(0, 0);
    const float step = 4 * u();
    auto shake = Sequence::create(MoveBy::create(0.05f, {step, 0}), MoveBy::create(0.1f, {-2 * step, 0}),
                                  MoveBy::create(0.1f, {2 * step, 0}), MoveBy::create(0.1f, {-2 * step, 0}),
                                  MoveTo::create(0.05f, {0, 0}));
    shake->setTag(kShakeTag);
    button.runAction(shake);

    removeChildByTag(kLockedNoteTag);
    auto bubble = SceneParts::wordBubble(note, kNoteColour, 0.8f * tileScale);
    Node* menu = button.getParent();
    if (!bubble || !menu) {
        return;
    }
    // Drawn inside the map, at the size it would have on the window.
    const float sx = bubble->getScaleX() / getScale();
    const float sy = bubble->getScaleY() / getScale();
    // Above the button, kept inside the map's column.
    const float half = bubble->getContentSize().width * sx / 2;
    const float x = std::clamp(menu->getPositionX(), half, std::max(half, getContentSize().width - half));
    bubble->setPosition(x, menu->getPositionY() + button.getBoundingBox().size.height);
    bubble->setScale(0.5f * sx, 0.5f * sy);
    bubble->runAction(Sequence::create(EaseOut::create(ScaleTo::create(0.2f, sx, sy), 2.0f),
                                       DelayTime::create(1.4f), FadeOut::create(0.4f), RemoveSelf::create()));
    addChild(bubble, kLockedNoteZ, kLockedNoteTag);
}
