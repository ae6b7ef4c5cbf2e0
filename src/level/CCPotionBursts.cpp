// What a potion leaves when it pops: sparkles for a normal potion, smoke for a bomb, streaks
// for a zap. Every piece removes itself when its animation ends.
#include <cmath>

#include "engine/ColorBrightness.h"
#include "engine/FadeTo.h"
#include "engine/RemoveSelf.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "level/CCPotion.h"
#include "level/LevelSceneTags.h"
#include "level/PopBurst.h"
#include "state/CGameData.h"

namespace {

// Used for smoke and streaks, which are added to the potion's parent and so are stacked among the
// potion's siblings. The sparkles of a normal pop are children of the potion and use a small z of
// their own.
constexpr int kBurstZ = 92;

// Returns null when the image gives no sprite. The pops below then return early, leaving out the
// remaining pieces.
std::shared_ptr<Sprite> burstSprite(const char* image, Vec2 position, Color3B colour, float scale) {
    auto sprite = Sprite::create(GameData.getResourcePath(image));
    if (sprite) {
        sprite->setPosition(position);
        sprite->setColor(colour);
        sprite->setScale(scale);
    }
    return sprite;
}

}  // namespace

void CCPotion::normalPop() {
    const Size size = getContentSize();
    for (int slice = 0; slice < 8; ++slice) {
        // One sparkle per eighth of the width: at width 80, slice 3 with a draw of 0.5 lands at x
        // = 80 * 3.5 / 8 = 35. The braces fix the order of the draws, x before y.
        const Vec2 position{
            size.width * (static_cast<float>(slice) + GameData.decorationRandom.between(0.2f, 0.8f)) / 8.0f,
            size.height * GameData.decorationRandom.between(0.6f, 0.85f)};
        auto sparkle =
            burstSprite("sparkle.png", position,
                        adjustColorBrightNess(colour_, GameData.decorationRandom.between(0.9f, 1.4f)),
                        GameData.decorationRandom.between(0.4f, 0.8f));
        if (!sparkle) {
            return;
        }
        // Turn and fade run together for 0.35 s. The fade stops at opacity 80, so the sparkle is
        // still faintly visible when it is removed.
        sparkle->runAction(Sequence::create(
            Spawn::create(RotateBy::create(0.35f, GameData.decorationRandom.between(-400.0f, 99.0f)),
                          FadeTo::create(0.35f, 80)),
            RemoveSelf::create()));
        addChild(sparkle, 2);
    }
}

void CCPotion::throwBurst() {
    Node* parent = getParent();
    if (auto* burst =
            parent ? dynamic_cast<PopBurst*>(parent->getChildByTag(LevelTag::kPopBurst)) : nullptr) {
        // Without a parent, or without a burst under that tag in it, nothing is thrown. The width
        // is multiplied by the potion's scale because the burst is the potion's sibling and does
        // not inherit that scale.
        burst->play(getPosition(), colour_, 0.7f * getContentSize().width * getScale());
    }
}

void CCPotion::bombPop() {
    playSound("Audio/potion_bomb.wav");
    Node* parent = getParent();
    if (!parent) {
        return;
    }
    // At width 100 and scale 0.5 the ring of puffs has a radius of 12.5 in the parent's
    // coordinates.
    const float radius = 0.25f * getContentSize().width * getScale();
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 4.0f;
        const Vec2 position = getPosition() + Vec2(std::cos(angle), std::sin(angle)) * radius;
        const Color3B tint =
            i % 2 == 0 ? colour_
                       : adjustColorBrightNess(colour_, GameData.decorationRandom.between(0.35f, 1.0f));
        const float scale = GameData.decorationRandom.between(0.15f, 0.44f);
        auto puff = burstSprite("smoke.png", position, tint, scale);
        if (!puff) {
            return;
        }
        // The puff reaches ten times its starting scale, 0.2 to 2.0 for example, in the first
        // 0.0875 s, while the fade goes on to 0.42 s. Removal waits for the longer of the two.
        puff->runAction(
            Sequence::create(Spawn::create(ScaleTo::create(0.0875f, 10 * scale), FadeTo::create(0.42f, 80)),
                             RemoveSelf::create()));
        parent->addChild(puff, kBurstZ);
    }
}

void CCPotion::zapPop() {
    playSound("Audio/potion_zap_pop.wav", 0.5f);
    Node* parent = getParent();
    if (!parent) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        auto streak =
            burstSprite("sparkle.png", getPosition(), i < 2 ? colour_ : Color3B::white(), getScale());
        if (!streak) {
            return;
        }
        // The streaks point a quarter turn apart, each off by less than 45 degrees: the third lies
        // between 180 and 225.
        streak->setRotation(static_cast<float>(i * 90 + GameData.decorationRandom.below(45)));
        // The two factors stretch x far more than y, which turns a round sparkle into a streak
        // along its own rotated axis.
        streak->runAction(Sequence::create(
            Spawn::create(
                ScaleTo::create(0.1225f, GameData.decorationRandom.between(5.0f, 22.0f) * getScale(),
                                GameData.decorationRandom.between(3.0f, 5.4f) * getScale()),
                FadeTo::create(0.2625f, 80)),
            RemoveSelf::create()));
        parent->addChild(streak, kBurstZ);
    }
}
