#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Color3B.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "state/CGameData.h"

/// The pieces the bubble popup is built from: texts in the level screens' colour, pictures,
/// the professor with his shadow and buttons that are small squeezed bubbles.
///
///     const Vec2 top = BubbleParts::placeIn(bubble, 0.5f, 0.6f);
///     BubbleParts::addText(bubble, "Shuffling", FONT_SIZE_2, top, 1.0f);
namespace BubbleParts {

/// The seventh failure in a row brings a free reward.
inline constexpr int kFailuresBeforeReward = 7;

/// A point of a node's content given as fractions of its size.
Vec2 placeIn(const Node& node, float x, float y);
/// A text at `scale` of its font's size, coloured (0, 50, 150) at opacity 200.
LabelPtr addText(Node& parent, const std::string& text, eFontSize size, Vec2 at, float scale);
/// An image of the profile's folder; null (logged) when it is missing.
SpritePtr addPicture(Node& parent, const std::string& image, Vec2 at, float scale, int z = 1);
/// The professor with a black copy of himself behind him as his shadow.
void addProfessor(Node& bubble, const std::string& image, Vec2 at, float scale, bool mirrored);

struct ButtonLook {
    float sx;
    float sy;
    Color3B normal;
    Color3B pressed;
    uint8_t opacity;
};

/// A button whose images are "popup.png" squeezed to (sx, sy) and tinted; null when the image is missing.
std::shared_ptr<MenuItemSprite> bubbleButton(const ButtonLook& look, MenuItem::Callback callback);
/// Breathes and leans forever around the scale (sx, sy).
void addSimpleBubbleMotion(Node& item, float sx, float sy);

/// A level with a time limit (a timed level that ran out of time has 0 seconds left).
bool levelHasTimeLimit();

}  // namespace BubbleParts
