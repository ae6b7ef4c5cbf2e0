// The decorations that make a potion live: bubbles rising in a colour potion, orbs in a bomb,
// sparkles in a zap or a super potion. Each loops until the potion pops or changes power.
#include <array>

#include "board/GameVocabulary.h"
#include "engine/CallFunc.h"
#include "engine/ColorBrightness.h"
#include "engine/DelayTime.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/MoveBy.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "level/CCPotion.h"
#include "level/RisingDecorations.h"
#include "state/CGameData.h"

namespace {

// Also the number of slices that the orbs of a bomb are spread over, not just the count of
// bubbles.
constexpr int kBubbles = 4;
// Sets the number of orbs in a bomb and of sparkles in a zap, as well as the length of the super
// potion's colour table.
constexpr int kSparkles = 8;

Color3B bubbleTint(char code) {
    switch (code) {
        case CellCode::kBlue:
            return {200, 220, 255};
        case CellCode::kGreen:
            return {190, 255, 190};
        case CellCode::kOrange:
            return {255, 230, 180};
        case CellCode::kRed:
            return {255, 200, 200};
        case CellCode::kViolet:
            return {255, 200, 245};
        case CellCode::kYellow:
            return {255, 255, 190};
        default:
            return Color3B::white();
    }
}

// One sparkle is made per entry, since addSparkles takes its count from the list of tints.
const std::array<Color3B, kSparkles> kSuperSparkles = {{{150, 255, 220},
                                                        {255, 170, 170},
                                                        {255, 255, 190},
                                                        {180, 200, 255},
                                                        {180, 255, 180},
                                                        {255, 200, 150},
                                                        {255, 190, 240},
                                                        {200, 255, 200}}};

// A start low in the potion, in the slot-th of `slots` slices of its middle.
Vec2 lowStart(Size potion, int slot, int slots) {
    const float sliceWidth = 0.6f * potion.width / static_cast<float>(slots);
    // The slots share the middle 60 percent of the width. At width 100 with four slots a slice is
    // 15 wide, so slot 2 with a draw of 0.5 starts at 20 + 15 * 2.5 = 57.5. Draws from 0.2 to 0.8
    // keep neighbours from starting at the same x.
    const float x = 0.2f * potion.width +
                    sliceWidth * (static_cast<float>(slot) + GameData.decorationRandom.between(0.2f, 0.8f));
    return {x, potion.height * GameData.decorationRandom.between(0.2f, 0.35f)};
}

// The pause comes before the growing time: a seeded game's potions have always drawn them so.
RisingDecorations::Cycle riseCycle(float grown) {
    RisingDecorations::Cycle cycle;
    cycle.grown = grown;
    cycle.pause = GameData.decorationRandom.between(0.3f, 3.0f);
    cycle.growSeconds = GameData.decorationRandom.between(2.0f, 4.0f);
    return cycle;
}

}  // namespace

// Fills a colour potion with its bubbles and then moves the potion's own colour to their pale
// tint. If the bubble image is missing, the colour and the overlays stay as they were.
void CCPotion::addBubbles() {
    auto bubbles = addRisingDecorations("bubble.png", false);
    if (!bubbles) {
        return;
    }
    const Size size = getContentSize();
    const Color3B tint = bubbleTint(code_);
    for (int slot = 0; slot < kBubbles; ++slot) {
        const Vec2 start = lowStart(size, slot, kBubbles);
        // Either 0.4 or 0.5 of the potion's own scale.
        const float scale = (4 + GameData.decorationRandom.below(2)) / 10.0f * getScale();
        // About one bubble in three stays hidden, so the potions do not bubble in step.
        if (GameData.decorationRandom.below(3) == 0) {
            // A hidden bubble still takes up its slot with a start, a scale and a tint, but gets
            // no cycle, so no numbers are drawn for one here.
            bubbles->addHidden(start, scale, tint);
            continue;
        }
        const float grown = GameData.decorationRandom.between(0.7f, 1.0f) * getScale();
        bubbles->addRising(start, scale, tint, riseCycle(grown));
    }
    bubbles->startRising();
    // From here on the pops, the puffs and the power-ups work from the tint: a red potion becomes
    // 255, 200, 200. The overlays take the same colour so that they match, and either of them may
    // be null.
    colour_ = tint;
    for (Sprite* overlay : {grayOverlay_, whiteOverlay_}) {
        if (overlay) {
            overlay->setColor(colour_);
        }
    }
}

// Bubbles and orbs rise, burst with a puff and start again low in the potion after a pause.
RisingDecorations* CCPotion::addRisingDecorations(const std::string& image, bool orb) {
    const Size size = getContentSize();
    // A bomb has eight orbs on four slices, so slot 6 starts again in slice 2. The size is
    // captured by value because the function is called long after this method has returned.
    auto newStart = [size](int slot) { return lowStart(size, slot % kBubbles, kBubbles); };
    // Holds a plain pointer to this potion, so the decorations must not outlive it. They are added
    // as its child below.
    auto puff = [this, orb](const RisingDecorations::Look& burst) {
        auto smoke = smokeSprite();
        if (!smoke) {
            return;
        }
        // bubblePop and bombBubblePop: a puff where the decoration burst.
        smoke->setPosition(burst.position);
        // Read when the decoration bursts, not when it is made, so bubbles created before
        // addBubbles changes the colour still burst in the new tint.
        smoke->setColor(colour_);
        smoke->setOpacity(130);
        if (orb) {
            smoke->setAnchorPoint({0.5f, 0.35f});
        }
        smoke->setScale((orb ? 0.15f : 0.05f) * burst.scale);
        // An orb's puff grows eightfold, from 0.15 to 1.2 of the burst's scale, and a bubble's
        // ninefold, from 0.05 to 0.45. The fade starts after the 0.1 s of growth, and removal
        // comes last.
        smoke->runAction(Sequence::create(ScaleTo::create(0.1f, (orb ? 1.2f : 0.45f) * burst.scale),
                                          FadeOut::create(orb ? 1.0f : 0.75f), RemoveSelf::create()));
        addChild(smoke, 3);
    };
    auto decorations = RisingDecorations::create(GameData.getResourcePath(image), size, std::move(newStart),
                                                 std::move(puff));
    if (!decorations) {
        return nullptr;
    }
    // A plain pointer for later use; the potion's child list is what keeps the decorations alive.
    risers_ = decorations.get();
    addChild(decorations, 2);
    return risers_;
}

// Swaps the current decorations for orbs. The old ones go first, so bubbles and orbs do not rise
// together.
void CCPotion::bombPowerUp() {
    removeDecorations();
    auto orbs = addRisingDecorations("orbDot.png", true);
    if (!orbs) {
        return;
    }
    const Size size = getContentSize();
    const float small = 1.2f;
    for (int slot = 0; slot < kSparkles; ++slot) {
        const Vec2 start = lowStart(size, slot % kBubbles, kBubbles);
        // The orbs grow from 1.2 to 1.32. Unlike the bubbles they are not multiplied by the
        // potion's scale, and none of them is hidden.
        orbs->addRising(start, small, adjustColorBrightNess(colour_, 1.1f), riseCycle(small * 1.1f));
    }
    orbs->startRising();
}

void CCPotion::zapPowerUp() {
    // All eight sparkles share one brightened shade of the potion's current colour, where a super
    // potion gives each its own.
    std::vector<Color3B> tints(kSparkles, adjustColorBrightNess(colour_, 1.15f));
    addSparkles(tints);
}

void CCPotion::superPowerUp() {
    addSparkles({kSuperSparkles.begin(), kSuperSparkles.end()});
}

// Sparkles that appear, rise a little and vanish at random moments inside the potion.
void CCPotion::addSparkles(const std::vector<Color3B>& tints) {
    removeDecorations();
    const Size size = getContentSize();
    for (size_t slot = 0; slot < tints.size(); ++slot) {
        auto sparkle = Sprite::create(GameData.getResourcePath("sparkle.png"));
        if (!sparkle) {
            return;
        }
        sparkle->setColor(tints[slot]);
        sparkle->setRotation(static_cast<float>(GameData.decorationRandom.below(360)));
        sparkle->setScale((4 + GameData.decorationRandom.below(2)) / 10.0f * getScale());
        // The loop below begins with a pause, so a sparkle that started visible would stand still
        // in view until its first fade.
        sparkle->setOpacity(0);
        sparkle->setPosition(size.width * GameData.decorationRandom.between(0.25f, 0.75f),
                             size.height * GameData.decorationRandom.between(0.2f, 0.6f));
        // The action belongs to the sprite it moves. Capturing the shared pointer instead would
        // make the sprite keep itself alive.
        Sprite* node = sparkle.get();
        auto move = CallFunc::create([node, size] {
            node->setPosition(size.width * GameData.decorationRandom.between(0.25f, 0.75f),
                              size.height * GameData.decorationRandom.between(0.2f, 0.6f));
        });
        auto rise = Vec2(0, 0.05f * size.height);
        // The pause is drawn once per sparkle and repeats unchanged, which keeps the sparkles out
        // of step with one another. The new place is drawn again in each round, after the
        // fade-out, so the jump is not seen. At height 100 each of the two moves rises by 5.
        sparkle->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(GameData.decorationRandom.between(0.2f, 2.5f)),
                             Spawn::create(FadeIn::create(0.35f), MoveBy::create(0.25f, rise)),
                             Spawn::create(FadeOut::create(0.75f), MoveBy::create(0.25f, rise)), move)));
        // These pointers do not own the sprites; the child list does.
        decorations_.push_back(node);
        addChild(sparkle, 2);
    }
}
