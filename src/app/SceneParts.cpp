/*
 * Builds the measures, sprites, buttons and looping actions that screens are put together from.
 * Layout starts at boardSide, from which the tile scale and roomAroundBoard are derived; the room
 * then goes to fitToWindow, whose answer is the window in the scene's own units. Where an image is
 * stretched unequally, panelButtonOfSize and wordBubble divide the caption's scale by the stretch
 * to keep the letters in proportion. An image that fails to load gives an empty sprite in some
 * functions and null in others, so a caller has to know which.
 */
#include "app/SceneParts.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/FileSource.h"
#include "engine/Repeat.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SkewTo.h"
#include "engine/Spawn.h"
#include "engine/TextureSource.h"
#include "engine/TintTo.h"
#include "platform/Log.h"
#include "state/CGameData.h"
#include "state/ScreenProfile.h"

namespace SceneParts {

float boardSide() {
    return static_cast<float>(9 *
                              cellSizeForScreen(GameData.portraitSize.width, GameData.landscapeSize.height));
}

float sceneTileScale() {
    auto reference = Sprite::create(GameData.getResourcePath("Potions/green_potion.png"));
    // A potion that cannot be loaded passes height 0 on to tileScaleFor; otherwise the fraction is
    // cut off, so 86.7 counts as 86.
    const int height = reference ? static_cast<int>(reference->getBoundingBox().size.height) : 0;
    return tileScaleFor(boardSide() / 9.0f, height);
}

SpritePtr getBubbleSprite(float widthFactor, float heightFactor, uint8_t opacity, float tileScale) {
    auto bubble = Sprite::create(GameData.getResourcePath("popup.png"));
    if (!bubble) {
        return Sprite::create();
    }
    const float sx = widthFactor * tileScale * 0.95f;
    const float sy = heightFactor * tileScale * 0.95f;
    const Size image = bubble->getContentSize();
    bubble->setScale(sx, sy);
    // Overwrites the content size with the stretched one: an image 400 wide at sx 0.5 now reports
    // 200 while its scale stays 0.5, so code that multiplies the two counts the stretch twice.
    bubble->setContentSize({image.width * sx, image.height * sy});
    bubble->setOpacity(opacity);

    auto shadow = Sprite::create(GameData.getResourcePath("popup.png"));
    shadow->setColor({0, 0, 0});
    shadow->setOpacity(50);
    shadow->setScale(1.1f);
    // The anchor is a fraction of the shadow's own size: for an image 100 wide the shadow is 110
    // wide and begins 3.85 left of its position, so it shows past the left edge as well as the
    // right.
    shadow->setAnchorPoint({0.035f, 0.06f});
    shadow->setPosition(0, 5 * GameData.layoutScale);
    bubble->addChild(shadow, -1);
    return bubble;
}

std::shared_ptr<RepeatForever> getSimpleBubbleActions() {
    // Breathing takes 1.2 s and leaning 1.5 s; a Spawn lasts as long as its longest part, so the
    // breathing rests 0.3 s each round. The scale targets are absolute, so the node running this
    // should have a scale of about 1 of its own.
    auto wobble = Spawn::create(
        Sequence::create(ScaleTo::create(0.55f, 1.01f, 0.99f), ScaleTo::create(0.65f, 0.99f, 1.01f)),
        Sequence::create(SkewTo::create(0.8f, -1, -1), SkewTo::create(0.7f, 1, 1)));
    return RepeatForever::create(Repeat::create(wobble, 2));
}

MenuItemSpritePtr bubbleButton(float widthFactor, float heightFactor, float tileScale,
                               MenuItem::Callback callback) {
    // Each state needs its own sprite because a node has one parent. The motion runs on the item,
    // whose images carry the stretch, so its absolute scales do not undo the bubble's size.
    auto button = MenuItemSprite::create(getBubbleSprite(widthFactor, heightFactor, 255, tileScale),
                                         getBubbleSprite(widthFactor, heightFactor, 150, tileScale), nullptr,
                                         std::move(callback));
    button->runAction(getSimpleBubbleActions());
    return button;
}

LabelPtr addBubbleCaption(Node& button, const std::string& text, float tileScale, float heightFraction) {
    auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), text);
    label->setColor({0, 50, 150});
    label->setOpacity(200);
    label->setScale(tileScale * 0.95f);
    // Placed by the button's content size, which must be final by now: 200 by 100 with a fraction
    // of 0.5 gives (100, 50).
    const Size size = button.getContentSize();
    label->setPosition(size.width / 2, size.height * heightFraction);
    button.addChild(label, 2);
    return label;
}

std::string panelButtonImage() {
    const FileSource* files = Director::instance().getFileSource();
    const std::string gray = (files ? files->getWritablePath() : std::string()) + "gray_menu.png";
    TextureSource* textures = Director::instance().getTextureSource();
    // Loading the texture is the test, so a gray copy that exists but cannot be read also falls
    // back to the panel image.
    if (!textures || !textures->loadTexture(gray)) {
        Log::print("Popup panel: %s is missing; buttons made from menu.png", gray.c_str());
        return GameData.getResourcePath("menu.png");
    }
    return gray;
}

MenuItemSpritePtr panelButton(const std::string& image, const std::string& caption, Color3B normal,
                              Color3B pressed, MenuItem::Callback callback) {
    auto normalImage = Sprite::create(image);
    auto pressedImage = Sprite::create(image);
    if (!normalImage || !pressedImage) {
        return nullptr;
    }
    normalImage->setColor(normal);
    pressedImage->setColor(pressed);
    auto item = MenuItemSprite::create(normalImage, pressedImage, nullptr, std::move(callback));
    if (auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_2), caption)) {
        label->setColor(Color3B::white());
        label->setPosition(item->getContentSize().width * 0.5f, item->getContentSize().height * 0.5f);
        // Large because the button is squeezed afterwards; panelButtonOfSize replaces this scale
        // with one computed from the words.
        label->setScale(3.6f, 4.0f);
        item->addChild(label, 1);
    }
    return item;
}

MenuItemSpritePtr panelButtonOfSize(const std::string& caption, Color3B normal, Color3B pressed, Size size,
                                    MenuItem::Callback callback) {
    // The callback is copied here, not moved, because the fallback below still needs it when no
    // button comes back.
    auto button = panelButton(panelButtonImage(), caption, normal, pressed, callback);
    if (!button) {
        button = MenuItemSprite::create(Sprite::create(), Sprite::create(), nullptr, std::move(callback));
        // Empty images offer no size to scale from, so the size is set outright; this fallback has
        // no caption.
        button->setContentSize(size);
        return button;
    }
    const Size image = button->getContentSize();
    const float sx = size.width / image.width;
    const float sy = size.height / image.height;
    button->setScale(sx, sy);
    for (const auto& child : button->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child.get())) {
            const Size words = label->getContentSize();
            // The tighter limit wins: on a 200 by 50 button, words of 100 by 20 allow 1.25 by
            // height and 1.6 by width, so 1.25. With sx 0.5 and sy 0.25 the label gets 2.5 and 5,
            // which the button's own scale turns back into 1.25 each way.
            const float scale = std::min(0.5f * size.height / words.height, 0.8f * size.width / words.width);
            label->setScale(scale / sx, scale / sy);
        }
    }
    return button;
}

SpritePtr wordBubble(const std::string& text, Color3B colour, float scale) {
    auto bubble = Sprite::create(GameData.getResourcePath("popup.png"));
    auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_2), text, TextHAlignment::Center);
    if (!bubble || !label) {
        return nullptr;
    }
    const Size box = bubble->getContentSize();
    const Size words = label->getContentSize();
    // Padding grows with the words: at scale 1, words of 100 by 20 get a bubble of 130 by 44. The
    // label's scale below is divided by sx and sy, so the stretch leaves the letters undistorted.
    const float sx = 1.3f * words.width * scale / box.width;
    const float sy = 2.2f * words.height * scale / box.height;
    label->setColor(colour);
    label->setScale(scale / sx, scale / sy);
    label->setPosition(box.width / 2, box.height / 2);
    bubble->addChild(label, 1);
    // Lets a fade run on the bubble take the words along.
    bubble->setCascadeOpacityEnabled(true);
    bubble->setScale(sx, sy);
    return bubble;
}

SpritePtr stretchedImage(const std::string& image, float width, float height) {
    auto sprite = Sprite::create(image);
    if (!sprite) {
        sprite = Sprite::create();
    } else {
        const Size whole = sprite->getContentSize();
        sprite->setScale(width / whole.width, height / whole.height);
    }
    sprite->setAnchorPoint({0, 0});
    // Set on both paths, so layout code reads the same size whether or not the image was loaded.
    sprite->setContentSize({width, height});
    return sprite;
}

MenuItemSpritePtr panelCloseButton(MenuItem::Callback callback) {
    const std::string image = GameData.getResourcePath("menu.png");
    auto normal = Sprite::create(image);
    auto selected = Sprite::create(image);
    if (!normal || !selected) {
        return nullptr;
    }
    normal->setColor({220, 220, 220});
    selected->setColor({180, 180, 180});
    auto item = MenuItemSprite::create(normal, selected, nullptr, std::move(callback));
    item->setOpacity(200);
    if (auto cross = Sprite::create(GameData.getResourcePath("Buttons/close.png"))) {
        const Size size = item->getContentSize();
        cross->setPosition(size.width / 2, size.height / 2);
        // Enlarged to survive the squeeze: on an item scaled to 0.1 the cross is drawn at half its
        // own size.
        cross->setScale(5.0f);
        cross->setOpacity(230);
        item->addChild(cross);
    }
    return item;
}

SpritePtr blankRectangle(float width, float height, Color3B colour) {
    auto image = Sprite::create(GameData.getResourcePath("blank.png"));
    if (!image) {
        return Sprite::create();
    }
    const Size whole = image->getContentSize();
    // Cuts the image down to the target where it is larger and stretches it where it is smaller: a
    // 100 by 100 image for a 300 by 20 target uses a 100 by 20 piece at scales 3 and 1.
    const Size piece{std::min(width, whole.width), std::min(height, whole.height)};
    image->setTextureRect({0, 0, piece.width, piece.height});
    image->setScale(width / piece.width, height / piece.height);
    image->setContentSize({width, height});
    image->setColor(colour);
    return image;
}

Size roomAroundBoard(Size beside, bool landscape) {
    const float board = boardSide();
    const float smaller = std::floor(std::min(GameData.portraitSize.width, GameData.landscapeSize.height));
    // With a smaller side of 640 and a board of 594 the margin is 23 and around is 640 again. In
    // landscape, 100 beside the board then makes the width 594 + 2 × (100 + 11.5) = 817.
    const float margin = std::floor(smaller / 2 - board / 2);
    const float around = board + 2 * margin;
    if (landscape) {
        return {board + 2 * (beside.width + margin / 2), around};
    }
    return {around, board + 2 * (beside.height + margin / 2)};
}

Size fitToWindow(Node& scene, Size room, Size window) {
    // An empty room or window would lead to a division by zero or a zero scale, so the scene then
    // stays at scale 1.
    const bool fits = room.width > 0 && room.height > 0 && window.width > 0 && window.height > 0;
    // The tighter side decides: a room of 800 by 600 in a window of 1200 by 1200 gives 1.5, and
    // the view of 800 by 800 has spare height to lay out.
    const float scale = fits ? std::min(window.width / room.width, window.height / room.height) : 1.0f;
    const Size view{window.width / scale, window.height / scale};
    // Anchored at the corner, the scene grows from its lower left instead of shifting as the scale
    // changes.
    scene.setAnchorPoint({0, 0});
    scene.setScale(scale);
    scene.setContentSize(view);
    return view;
}

float cornerInset() {
    return std::floor(5 * GameData.layoutScale);
}

// Takes the button's size as drawn. At layoutScale 1.5 the inset is 7, so a 100 by 40 button in a
// window 800 wide is centred at (743, 27).
Vec2 bottomRight(Size window, Size button) {
    return {window.width - button.width / 2 - cornerInset(), button.height / 2 + cornerInset()};
}

Vec2 bottomLeft(Size, Size button) {
    return {button.width / 2 + cornerInset(), button.height / 2 + cornerInset()};
}

}  // namespace SceneParts

namespace {

// Order matters: the cycle plays the tints as listed, and firstGlowTint answers the first entry.
const Color3B kGlowTints[] = {
    {255, 100, 255}, {100, 255, 100}, {255, 225, 100}, {255, 255, 100}, {255, 100, 100}};

}  // namespace

namespace SceneParts {

// Two passes of 0.5 s steps make ten tints and a 5 s cycle. A glow already at firstGlowTint stands
// still for the first step. Passes must be at least 1, or the sequence gets no actions.
std::shared_ptr<RepeatForever> glowTintCycle(float stepSeconds, int passes) {
    std::vector<FiniteTimeActionPtr> cycle;
    for (int pass = 0; pass < passes; ++pass) {
        for (const Color3B& tint : kGlowTints) {
            cycle.push_back(TintTo::create(stepSeconds, tint.r, tint.g, tint.b));
        }
    }
    return RepeatForever::create(Sequence::create(cycle));
}

Color3B firstGlowTint() {
    return kGlowTints[0];
}

}  // namespace SceneParts
