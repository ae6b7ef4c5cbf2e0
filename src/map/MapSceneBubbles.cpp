/*
 * Fills level buttons with rising bubbles. addPotionBubbles and addBombPotionBubbles draw random
 * values for each bubble into a BubbleRise, measured against the button through spaceOf, and
 * startRising turns them into an endless action. At the end of each rise that action calls
 * bubblePop for the burst and then bubbleReset for a new start point. Bubbles and smoke are
 * children of the button, so their positions are in its points. The random values come from one
 * shared source in GameData.
 */
#include "app/SceneParts.h"
#include "engine/CallFunc.h"
#include "engine/ColorBrightness.h"
#include "engine/DelayTime.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/MenuItemSprite.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Speed.h"
#include "engine/Sprite.h"
#include "map/MapScene.h"
#include "state/CGameData.h"

namespace {

constexpr int kBombBubbles = 8;

RandomSource& draws() {
    return GameData.decorationRandom;
}

// The fraction is cut off before the draw, so a range of 3.75 asks for a number below 3.
int below(float range) {
    return draws().below(static_cast<int>(range));
}

// The measures of a level button that its bubbles rise within, in the button's own points.
struct ButtonSpace {
    int a = 0;  // half the button's width: the middle
    int b = 0;  // spread of the start positions
    int c = 0;  // lowest start height
    int d = 0;  // height at which bubbles burst
};

// Without a normal image the content size is measured instead. A button of 100 by 100 gives a =
// 50, b = 22, c = 20 and d = 60.
ButtonSpace spaceOf(const MenuItemSprite& button) {
    const Node* image = button.getNormalImage();
    const Size size = image ? image->getBoundingBox().size : button.getContentSize();
    ButtonSpace space;
    space.a = static_cast<int>(size.width / 2);
    space.b = static_cast<int>(0.45f * static_cast<float>(space.a));
    space.c = static_cast<int>(0.2f * size.height);
    space.d = static_cast<int>(0.6f * size.height);
    return space;
}

// Bubbles 0 to 3 start spread across the button's middle; later ones start in the second lane.
int laneOf(int index) {
    return index < 4 ? index : 1;
}

// The lanes of a new rise: 0 to 3, then 0 to 3 again.
int resetLaneOf(int index) {
    return index > 3 ? index - 4 : index;
}

}  // namespace

// What one bubble keeps through its cycles: bubbleReset draws a new start point, but the scales,
// the times and the top stay as first drawn.
struct MapScene::BubbleRise {
    Vec2 start;
    float startScale = 0;
    float grownScale = 0;
    float growSeconds = 0;
    float top = 0;
    float riseSeconds = 0;
    float restSeconds = 0;
};

namespace {

std::shared_ptr<Sprite> makeBubble(Color3B colour, Vec2 start, float startScale) {
    auto bubble = Sprite::create(GameData.getResourcePath("big_bubble.png"));
    if (bubble) {
        bubble->setColor(colour);
        bubble->setScale(startScale);
        bubble->setPosition(start);
    }
    return bubble;
}

}  // namespace

// The opacity must lie within 0 to 255, as the cast would turn 256 into 0.
std::shared_ptr<Sprite> MapScene::getBubbleSprite(float widthFactor, float heightFactor, int opacity) const {
    return SceneParts::getBubbleSprite(widthFactor, heightFactor, static_cast<uint8_t>(opacity), tileScale);
}

std::shared_ptr<RepeatForever> MapScene::getSimpleBubbleActions() {
    return SceneParts::getSimpleBubbleActions();
}

// Rises, bursts, starts again from a new point below, rests; forever.
void MapScene::startRising(Sprite& bubble, MenuItemSprite& button, const BubbleRise& rise, float x, int index) {
    // The callbacks hold plain pointers to the map, the button and the bubble, so all three must
    // live as long as the action runs.
    Sprite* bubbleNode = &bubble;
    MenuItemSprite* buttonNode = &button;
    // The steps run one after another: the bubble grows in place, then rises in two moves of equal
    // time, with a top of 90 first to 60 and then to 90. The pop must come before the reset, since
    // it reads the position where the bubble burst. Moving and shrinking happen between the fades,
    // so the jump back down is not seen.
    auto cycle = Sequence::create(
        ScaleTo::create(rise.growSeconds, rise.grownScale), MoveTo::create(rise.riseSeconds, {x, rise.top / 1.5f}),
        MoveTo::create(rise.riseSeconds, {x, rise.top}), FadeOut::create(0.25f),
        CallFunc::create([this, buttonNode, bubbleNode] { bubblePop(*buttonNode, *bubbleNode); }),
        CallFunc::create([this, buttonNode, bubbleNode, index] { bubbleReset(*bubbleNode, index, *buttonNode); }),
        ScaleTo::create(0.01f, rise.startScale), FadeIn::create(0.25f), DelayTime::create(rise.restSeconds));
    auto forever = Speed::create(RepeatForever::create(Repeat::create(cycle, 2)), 1.0f);
    forever->setTag(index);
    bubble.runAction(forever);
}

void MapScene::addPotionBubbles(MenuItemSprite& item, Color3B colour, int stars) {
    // The bubbles share one tag and a call removes one child, hence the loop. Calling the method
    // again therefore replaces the bubbles instead of adding to them.
    while (item.getChildByTag(MapTag::kBubble)) {
        item.removeChildByTag(MapTag::kBubble);
    }
    const ButtonSpace space = spaceOf(item);
    const float k = 2 * item.getScale();
    // From 4 bubbles without a star to 10 with three.
    const int count = 2 * (stars + 2);
    bool anyMoves = false;
    for (int i = 0; i < count; ++i) {
        // With b = 22 the four lanes begin at -22, -11, 0 and 11 from the middle, and the draw
        // shifts the bubble within its lane.
        const int offset = laneOf(i) * (space.b / 2) - space.b + below(static_cast<float>(space.b / 2));
        // Clearing the top bit keeps r from being negative, so the remainder below cannot pull the
        // top under d.
        const int r = static_cast<int>(draws().next() & 0x7FFFFFFF);
        BubbleRise rise;
        rise.start = {static_cast<float>(space.a + offset),
                      static_cast<float>(space.c + below(0.75f * static_cast<float>(space.c)))};
        float grow = static_cast<float>(draws().below(1600) + 700);
        float rest = static_cast<float>(draws().below(1800) + 100);
        // Levels with more stars bubble faster.
        if (stars > 0) {
            // With three stars a draw of 700 is divided by 2.1 to 333, which makes 3.33 seconds.
            // The test for stars also keeps the divisor from being 0.
            grow = static_cast<float>(static_cast<int>(grow / (0.7f * static_cast<float>(stars))));
            rest = static_cast<float>(static_cast<int>(rest / (0.7f * static_cast<float>(stars))));
        }
        rise.growSeconds = grow / 100;
        rise.restSeconds = rest / 100;
        // The start is 4 or 5 tenths of k and the grown size 7 to 10 tenths, so a bubble always
        // grows.
        rise.startScale = k * 0.1f * static_cast<float>(4 + (draws().next() & 1));
        rise.grownScale = k * 0.1f * static_cast<float>(7 + (draws().next() & 3));
        const int reach = static_cast<int>(0.75f * static_cast<float>(space.d));
        // With d = 60 the reach is 45 and the top lies between 60 and 104. A very small button has
        // a reach of 0, which must not become a divisor.
        rise.top = static_cast<float>(space.d + (reach > 0 ? r % reach : 0));
        // The time of each of the two upward moves: 1 second without stars, 0.7 with three. It
        // stays positive below ten stars.
        rise.riseSeconds = 1 - 0.1f * static_cast<float>(stars);

        auto bubble = makeBubble(colour, rise.start, rise.startScale);
        if (!bubble) {
            return;
        }
        item.addChild(bubble, 0, MapTag::kBubble);
        // About half the bubbles stay hidden and still; the third moves whenever none before it does.
        const bool still = (draws().next() & 1) != 0 && !(i == 2 && !anyMoves);
        // A hidden bubble gets no action but keeps the tag, so the next call clears it too. From
        // zero stars up there are at least 4 bubbles, so the third is reached and at least one
        // moves.
        if (still) {
            bubble->setOpacity(0);
            continue;
        }
        anyMoves = true;
        // A fifth of the offset draws the bubble towards the middle as it rises: with a = 50 and
        // an offset of -20 it goes from 30 to 46.
        startRising(*bubble, item, rise, static_cast<float>(space.a + offset / 5), i);
    }
}

// Unlike the potion bubbles, these all move, and their scales do not depend on the button's own
// scale. Eight bubbles make two for each of the four lanes.
void MapScene::addBombPotionBubbles(MenuItemSprite& item, Color3B colour) {
    const ButtonSpace space = spaceOf(item);
    for (int i = 0; i < kBombBubbles; ++i) {
        const int offset = -space.b + resetLaneOf(i) * (space.b / 2) + below(static_cast<float>(space.b / 2));
        BubbleRise rise;
        rise.top = static_cast<float>(space.d + below(0.55f * static_cast<float>(space.d)));
        rise.start = {static_cast<float>(space.a + offset),
                      static_cast<float>(space.c + below(0.75f * static_cast<float>(space.c)))};
        rise.growSeconds = static_cast<float>(draws().below(125) + 25) / 100;
        rise.grownScale = 0.1f * static_cast<float>(draws().below(6) + 8);
        rise.restSeconds = static_cast<float>(draws().below(250) + 5) / 100;
        rise.startScale = 0.1f * static_cast<float>(4 + draws().below(3));
        rise.riseSeconds = 0.1f * static_cast<float>(4 + (draws().next() & 3));

        auto bubble = makeBubble(colour, rise.start, rise.startScale);
        if (!bubble) {
            return;
        }
        startRising(*bubble, item, rise, static_cast<float>(space.a + offset / 5), i);
        // Added without the bubble tag, so the clearing loop in addPotionBubbles does not look for
        // these; order 2 puts them above the potion bubbles at 0.
        item.addChild(bubble, 2);
    }
}

// The smoke is a sprite of its own on the button, because the bubble has faded out by now and is
// about to be moved.
void MapScene::bubblePop(Node& button, const Sprite& bubble) {
    auto smoke = Sprite::create(GameData.getResourcePath("smoke.png"));
    if (!smoke) {
        return;
    }
    // The level to play next bursts big and bright; the others softly.
    const bool next = button.getTag() == GameData.highestUnlockedLevel;
    const float scale = bubble.getScale();
    smoke->setColor(adjustColorBrightNess(bubble.getColor(), 1.6f));
    smoke->setPosition(bubble.getPosition());
    smoke->setScale(scale * (next ? 0.15f : 0.05f));
    smoke->setOpacity(next ? 255 : 130);
    // Growing takes 0.1 seconds and fading 0.75, so the smoke removes itself after 0.75 seconds.
    // Without that step each burst would leave a sprite on the button.
    smoke->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.1f, scale * (next ? 1.2f : 0.45f)), FadeOut::create(0.75f)),
        RemoveSelf::create()));
    button.addChild(smoke, 1000);
}

// Measures the button again, so a changed size counts from the next rise. Bubble 6 first starts in
// lane 1 on a potion button, but comes back in lane 2.
void MapScene::bubbleReset(Sprite& bubble, int index, const MenuItemSprite& button) {
    const ButtonSpace space = spaceOf(button);
    const int x =
        space.a + resetLaneOf(index) * (space.b / 2) - space.b + below(static_cast<float>(space.b / 2));
    const int y = space.c + below(0.75f * static_cast<float>(space.c));
    bubble.setPosition(static_cast<float>(x), static_cast<float>(y));
}
