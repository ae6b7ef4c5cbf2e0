#include "level/BoardCursor.h"

#include "engine/FadeTo.h"
#include "engine/LayerColor.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "level/BoardFrame.h"

namespace {

constexpr float kBreathSeconds = 0.6f;
constexpr uint8_t kFaintest = 140;

// Four strips of `width` around a square of `side` whose lower-left corner is at `corner`.
void addRing(Node& cursor, Color4B colour, Vec2 corner, float side, float width, int z) {
    const Rect strips[] = {
        {corner.x - width, corner.y - width, side + 2 * width, width},  // below
        {corner.x - width, corner.y + side, side + 2 * width, width},   // above
        {corner.x - width, corner.y, width, side},                      // left
        {corner.x + side, corner.y, width, side},                       // right
    };
    for (const Rect& strip : strips) {
        auto layer = LayerColor::create(colour, strip.size.width, strip.size.height);
        layer->setPosition(strip.origin);
        cursor.addChild(layer, z);
    }
}

}  // namespace

std::shared_ptr<Node> makeBoardCursor(int cellSize, float layoutScale) {
    auto cursor = Node::create();
    const float size = static_cast<float>(cellSize);
    cursor->setContentSize({size, size});
    cursor->setAnchorPoint({0.5f, 0.5f});
    cursor->setCascadeOpacityEnabled(true);
    // The line lies just inside the cell, over its shadow a unit lower and to the right.
    const float width = 3 * layoutScale;
    const Vec2 inside{width, width};
    const float side = size - 2 * width;
    addRing(*cursor, BoardFrame::kShadowColour, inside + Vec2(layoutScale, -layoutScale), side, width, 0);
    addRing(*cursor, BoardFrame::kLineColour, inside, side, width, 1);
    cursor->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(kBreathSeconds, kFaintest), FadeTo::create(kBreathSeconds, 255))));
    return cursor;
}
