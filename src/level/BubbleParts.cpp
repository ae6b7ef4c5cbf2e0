/*
 * Builds the small parts a bubble popup is put together from: text, pictures, tinted buttons and
 * an endless wobble. The functions keep no state between calls; the two basic helpers make a node,
 * dress it and hang it on the parent they are given, while a button is returned for its caller to
 * add. A picture that cannot be loaded is left out, so a bubble goes without it.
 */
#include "level/BubbleParts.h"

#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SkewTo.h"
#include "engine/Spawn.h"

namespace BubbleParts {
namespace {

constexpr Color3B kTextColour{0, 50, 150};
constexpr uint8_t kTextOpacity = 200;

// "popup.png" squeezed to (sx, sy), with a content size to match, for a button's image.
SpritePtr bubbleImage(float sx, float sy, Color3B tint, uint8_t opacity) {
    auto image = Sprite::create(GameData.getResourcePath("popup.png"));
    if (image) {
        const Size size = image->getContentSize();
        image->setScale(sx, sy);
        image->setContentSize({size.width * sx, size.height * sy});
        image->setColor(tint);
        image->setOpacity(opacity);
    }
    return image;
}

}  // namespace

Vec2 placeIn(const Node& node, float x, float y) {
    const Size size = node.getContentSize();
    return {size.width * x, size.height * y};
}

LabelPtr addText(Node& parent, const std::string& text, eFontSize size, Vec2 at, float scale) {
    auto label = Label::createWithBMFont(GameData.GetFontPath(size), text);
    label->setColor(kTextColour);
    label->setOpacity(kTextOpacity);
    label->setScale(scale);
    label->setPosition(at);
    // Text goes at z 2, above pictures at their default z of 1 and the professor's shadow at 0.
    parent.addChild(label, 2);
    return label;
}

SpritePtr addPicture(Node& parent, const std::string& image, Vec2 at, float scale, int z) {
    auto picture = Sprite::create(GameData.getResourcePath(image));
    if (picture) {
        picture->setPosition(at);
        picture->setScale(scale);
        parent.addChild(picture, z);
    }
    return picture;
}

void addProfessor(Node& bubble, const std::string& image, Vec2 at, float scale, bool mirrored) {
    const float offset = GameData.layoutScale;
    // The shadow is 3% larger and shifted right and down, so a dark rim shows: a professor at
    // scale 1.2 gets a shadow at 1.236.
    if (auto shadow = addPicture(bubble, image, at + Vec2(offset, -offset), 1.03f * scale, 0)) {
        shadow->setColor(Color3B::black());
        shadow->setOpacity(100);
        shadow->setFlippedX(mirrored);
    }
    if (auto professor = addPicture(bubble, image, at, scale)) {
        professor->setFlippedX(mirrored);
    }
}

std::shared_ptr<MenuItemSprite> bubbleButton(const ButtonLook& look, MenuItem::Callback callback) {
    auto normal = bubbleImage(look.sx, look.sy, look.normal, look.opacity);
    auto pressed = bubbleImage(look.sx, look.sy, look.pressed, look.opacity);
    // Both images are needed, so callers must be ready for null.
    if (!normal || !pressed) {
        return nullptr;
    }
    return MenuItemSprite::create(normal, pressed, nullptr, std::move(callback));
}

void addSimpleBubbleMotion(Node& item, float sx, float sy) {
    // Breathing takes 1.2 seconds and leaning 1.5, so each round lasts 1.5 and the scale rests for
    // the last 0.3.
    auto breathe = Sequence::create(ScaleTo::create(0.55f, 1.02f * sx, 0.98f * sy),
                                    ScaleTo::create(0.65f, 0.98f * sx, 1.02f * sy));
    auto lean = Sequence::create(SkewTo::create(0.8f, -1, -1), SkewTo::create(0.7f, 1, 1));
    item.runAction(RepeatForever::create(Spawn::create(breathe, lean)));
}

bool levelHasTimeLimit() {
    return GameData.secondsLeft >= 0;
}

}  // namespace BubbleParts
