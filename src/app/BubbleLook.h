#pragma once

#include <memory>

class RepeatForever;
class Sprite;

/// The soap-bubble look the game's screens share for their round buttons and panels.
namespace BubbleLook {

/// "popup.png" scaled by (width factor, height factor) x tile scale x 0.95, its content size the
/// image's times the same factors, at the opacity, over a faint shadow. An empty sprite (logged by
/// the image loader) when the image is missing.
///
///     auto normal = BubbleLook::bubbleSprite(0.26f, 0.21f, 255, tileScale);
std::shared_ptr<Sprite> bubbleSprite(float widthFactor, float heightFactor, int opacity, float tileScale);

/// The idle wobble of a bubble, forever: a slight squash and a slight skew, back and forth.
std::shared_ptr<RepeatForever> simpleBubbleActions();

}  // namespace BubbleLook
