/*
 * Throws a ring of dots outward from a point, shrinking and fading them as they fly. `play` asks
 * `idleDot` for one dot at a time, and a dot's visibility is the mark that it is in use: `play`
 * shows it, and the last action of its flight hides it again, which returns it to the pool.
 */
#include "level/PopBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/CallFunc.h"
#include "engine/ColorBrightness.h"
#include "engine/DelayTime.h"
#include "engine/EaseOut.h"
#include "engine/FadeTo.h"
#include "engine/MoveBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "state/CGameData.h"

namespace {

constexpr float kTurn = 6.2831853f;

// The potions' light tints made deeper, so the dots read as the potion's colour on the dark board:
// each channel moves away from white to about twice its distance.
Color3B deeper(Color3B light) {
    // A channel of 200 becomes 145; values of 127 and below would go negative and are held at 0.
    const auto channel = [](uint8_t value) {
        return static_cast<uint8_t>(std::max(0, 255 - (255 - value) * 2));
    };
    return {channel(light.r), channel(light.g), channel(light.b)};
}

}  // namespace

std::shared_ptr<PopBurst> PopBurst::create() {
    return std::make_shared<PopBurst>();
}

Sprite* PopBurst::idleDot() {
    for (const auto& dot : dots_) {
        if (!dot->isVisible()) {
            return dot.get();
        }
    }
    auto dot = Sprite::create(GameData.getResourcePath("orbDot.png"));
    if (!dot) {
        return nullptr;
    }
    // Stays hidden until `play` shows it, which happens before the next dot is asked for, so one
    // burst cannot be given the same dot twice.
    dot->setVisible(false);
    addChild(dot);
    dots_.push_back(dot);
    return dot.get();
}

void PopBurst::play(Vec2 centre, Color3B colour, float reach) {
    RandomSource& random = GameData.decorationRandom;
    const float start = random.between(0.0f, kTurn);
    for (int i = 0; i < kDots; ++i) {
        Sprite* dot = idleDot();
        if (!dot) {
            return;
        }
        // Six dots stand about 1.05 radians apart and stray by up to 0.3 each, so neighbours keep
        // at least about 0.45 between them.
        const float angle = start + kTurn * static_cast<float>(i) / kDots + random.between(-0.3f, 0.3f);
        const float distance = reach * random.between(0.7f, 1.1f);
        // An image's size in the parent's units, whatever the profile's pixels.
        const float size = reach * random.between(0.3f, 0.45f) / dot->getContentSize().width;
        // A reused dot still has the end state of its last flight, with opacity 0 and a shrunken
        // scale, so everything the flight changes is set afresh.
        dot->stopAllActions();
        dot->setPosition(centre);
        dot->setScale(size);
        dot->setOpacity(255);
        dot->setColor(adjustColorBrightNess(deeper(colour), random.between(0.9f, 1.0f)));
        dot->setVisible(true);
        const Vec2 flight{distance * std::cos(angle), distance * std::sin(angle)};
        dot->runAction(Sequence::create(
            Spawn::create(EaseOut::create(MoveBy::create(kSeconds, flight), 2.0f),
                          FadeTo::create(kSeconds, 0), ScaleTo::create(kSeconds, size * 0.4f)),
            CallFunc::create([dot] { dot->setVisible(false); })));
    }
}
