/*
 * Builds a bubble from one image used twice, the second time as its own black shadow, and
 * separately the endless wobble, which callers run themselves.
 */
#include "app/BubbleLook.h"

#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SkewTo.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "state/CGameData.h"

namespace BubbleLook {

std::shared_ptr<Sprite> bubbleSprite(float widthFactor, float heightFactor, int opacity, float tileScale) {
    auto bubble = Sprite::create(GameData.getResourcePath("popup.png"));
    // Callers get a sprite either way and need no null check.
    if (!bubble) {
        return Sprite::create();
    }
    const float sx = widthFactor * tileScale * 0.95f;
    const float sy = heightFactor * tileScale * 0.95f;
    const Size image = bubble->getContentSize();
    bubble->setScale(sx, sy);
    // Uses the size read before any change: a 200 wide image with width factor 0.26 and tile scale
    // 1 gives 200 x 0.247 = 49.4.
    bubble->setContentSize({image.width * sx, image.height * sy});
    bubble->setOpacity(static_cast<uint8_t>(opacity));

    auto shadow = Sprite::create(GameData.getResourcePath("popup.png"));
    shadow->setColor({0, 0, 0});
    shadow->setOpacity(50);
    shadow->setScale(1.1f);
    shadow->setAnchorPoint({0.035f, 0.06f});
    shadow->setPosition(0, 5 * GameData.layoutScale);
    bubble->addChild(shadow, -1);
    return bubble;
}

std::shared_ptr<RepeatForever> simpleBubbleActions() {
    // The squash takes 0.55 + 0.65 = 1.2 s and the skew 0.8 + 0.7 = 1.5 s, so the two don't turn
    // at the same moments.
    auto wobble = Spawn::create(
        Sequence::create(ScaleTo::create(0.55f, 1.01f, 0.99f), ScaleTo::create(0.65f, 0.99f, 1.01f)),
        Sequence::create(SkewTo::create(0.8f, -1, -1), SkewTo::create(0.7f, 1, 1)));
    return RepeatForever::create(Repeat::create(wobble, 2));
}

}  // namespace BubbleLook
