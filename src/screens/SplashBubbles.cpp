/*
 * Fills a potion sprite with bubbles that grow, rise, burst into smoke and start over without end.
 * addPotionBubbles measures the potion once with spaceOf, and addBubble then gives each bubble one
 * repeating chain of actions. Bubbles and smoke are children of the potion and share its
 * coordinates. A bubble's timings and burst height are drawn when it is built and stay the same in
 * every round; only its start is drawn again, by nextStart.
 */
#include "screens/SplashBubbles.h"

#include <algorithm>
#include <memory>

#include "engine/CallFunc.h"
#include "engine/ColorBrightness.h"
#include "engine/DelayTime.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Speed.h"
#include "engine/Sprite.h"
#include "state/CGameData.h"

namespace SplashBubbles {
namespace {

// firstStart and nextStart build this count into their formulas (n - 8 and n - 4), so they have to
// change with it.
constexpr int kBubbleCount = 8;

// Seconds from `low` in steps of a hundredth, `steps` of them at most.
float randomSeconds(float low, int steps) {
    return low + static_cast<float>(GameData.decorationRandom.below(steps)) / 100.0f;
}

// The potion's measures the bubbles move within, in the potion's own points.
struct PotionSpace {
    int c = 0;  // half the potion's width
    int a = 0;  // spread of the start positions
    int b = 0;  // lowest start height
    int d = 0;  // height at which bubbles burst
};

// The measures are cut to whole points: a potion of 200 by 300 gives c = 100, a = 20, b = 60 and d
// = 180.
PotionSpace spaceOf(const Sprite& potion) {
    const Size size = potion.getContentSize();
    PotionSpace space;
    space.c = static_cast<int>(size.width / 2);
    space.a = static_cast<int>(0.2f * static_cast<float>(space.c));
    space.b = static_cast<int>(0.2f * size.height);
    space.d = static_cast<int>(0.6f * size.height);
    return space;
}

Vec2 firstStart(const PotionSpace& space, int n) {
    // Bubbles 5 to 7 become -3 to -1 and start to the left of bubble 0. With c = 100 and a = 20,
    // before the random part, bubble 0 is at x = 80, bubble 4 at 104 and bubble 5 at 62.
    const int k = n <= 4 ? n : n - 8;
    const float x =
        static_cast<float>(space.c) + static_cast<float>(k) * (0.3f * static_cast<float>(space.a)) -
        static_cast<float>(space.a) + static_cast<float>(GameData.decorationRandom.below(space.a / 2));
    const float y = static_cast<float>(
        space.b + GameData.decorationRandom.below(static_cast<int>(0.75f * static_cast<float>(space.b))));
    return {x, y};
}

// The start of the next rise (bubbleReset).
Vec2 nextStart(const PotionSpace& space, int n) {
    // Two bubbles share each of four slots, e / 2 wide: with c = 100, e is 45 and the slots begin
    // at 55, 77.5, 100 and 122.5.
    const int k = n <= 3 ? n : n - 4;
    const float e = 0.45f * static_cast<float>(space.c);
    const float x = static_cast<float>(space.c) + static_cast<float>(k) * e / 2 - e +
                    static_cast<float>(GameData.decorationRandom.below(static_cast<int>(e / 2)));
    const float y = static_cast<float>(
        space.b + GameData.decorationRandom.below(static_cast<int>(0.75f * static_cast<float>(space.b))));
    return {x, y};
}

// A puff of smoke where the bubble burst (bubblePop).
void bubblePop(Sprite& potion, const Sprite& bubble, Color3B colour) {
    auto smoke = Sprite::create(GameData.getResourcePath("smoke.png"));
    if (!smoke) {
        return;
    }
    smoke->setPosition(bubble.getPosition());
    smoke->setScale(bubble.getScale() / 2);
    smoke->setAnchorPoint({0.75f, 0.5f});
    smoke->setOpacity(130);
    smoke->setColor(adjustColorBrightNess(colour, 1.4f));
    // Growing takes 0.1 s and fading 0.75 s; the removal waits for both, so spent puffs do not
    // pile up in the potion.
    smoke->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.1f, 1.1f * bubble.getScale()), FadeOut::create(0.75f)),
        RemoveSelf::create()));
    potion.addChild(smoke, 1000);
}

void addBubble(Sprite& potion, Color3B colour, const PotionSpace& space, int n, float s) {
    auto bubble = Sprite::create(GameData.getResourcePath("big_bubble.png"));
    if (!bubble) {
        return;
    }
    const float startScale = s * static_cast<float>(4 + GameData.decorationRandom.below(3)) / 10.0f;
    const Vec2 start = firstStart(space, n);
    bubble->setColor(colour);
    bubble->setAnchorPoint({0.75f, 0.5f});
    bubble->setOpacity(255);
    bubble->setScale(startScale);
    bubble->setPosition(start);

    const float xOffset = start.x - static_cast<float>(space.c);
    const float r = static_cast<float>(
        GameData.decorationRandom.below(static_cast<int>(0.55f * static_cast<float>(space.d))));
    // The lowest burst height is d, and r raises it by up to about 0.55 of d.
    const float top = static_cast<float>(space.d) + r;
    // A fifth of the start's offset is kept: from x = 70 with c = 100 the bubble rises towards 94.
    const float riseX = static_cast<float>(space.c) + xOffset / 5;
    const float riseStep = randomSeconds(0.4f, 31);
    // The potion owns the bubble, so the bubble's actions never outlive either.
    Sprite* potionNode = &potion;
    Sprite* bubbleNode = bubble.get();
    // The burst has to come before the move to a new start, because bubblePop reads the bubble's
    // position.
    auto cycle = Sequence::create(
        ScaleTo::create(randomSeconds(0.25f, 125),
                        s * static_cast<float>(80 + GameData.decorationRandom.below(51)) / 100.0f),
        MoveTo::create(riseStep, {riseX, top / 1.5f}), MoveTo::create(riseStep, {riseX, top}),
        FadeOut::create(0.25f),
        CallFunc::create([potionNode, bubbleNode, colour] { bubblePop(*potionNode, *bubbleNode, colour); }),
        // Back down, invisible, to a new start for the next rise (bubbleReset).
        CallFunc::create([bubbleNode, space, n] { bubbleNode->setPosition(nextStart(space, n)); }),
        ScaleTo::create(0.01f, startScale), FadeIn::create(0.25f),
        DelayTime::create(randomSeconds(0.05f, 250)));
    auto forever = Speed::create(RepeatForever::create(cycle), 1.0f);
    forever->setTag(n);
    bubble->runAction(forever);
    potion.addChild(bubble, 2);
}

}  // namespace

void addPotionBubbles(Sprite& potion, Color3B colour) {
    const PotionSpace space = spaceOf(potion);
    const float s = 0.4f * potion.getScale();
    for (int n = 0; n < kBubbleCount; ++n) {
        addBubble(potion, colour, space, n, s);
    }
}

}  // namespace SplashBubbles
