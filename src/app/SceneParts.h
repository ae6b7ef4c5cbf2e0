#pragma once

#include <memory>
#include <string>

#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/RepeatForever.h"
#include "engine/Sprite.h"
#include "platform/Geometry.h"

/// Measures and pieces every screen shares: the board's size, the potion scale, the bubble
/// sprite with its shadow, bubble buttons with their idle motion, and corner placement.
///
///     const float ts = SceneParts::sceneTileScale();
///     auto back = SceneParts::bubbleButton(0.21f, 0.21f, ts, [](Node*) { onBack(); });
///     SceneParts::addBubbleCaption(*back, "Back", ts, 0.5f);
namespace SceneParts {

/// The white ice of a frozen-potion goal, tinted a cold blue to read on a white bubble.
inline constexpr Color3B kIceGoalTint{90, 160, 230};

/// The side of the square board in points: nine cells of the screen's cell size.
float boardSide();
/// The potion scale: a cell's size × 0.85 ÷ the reference potion's height.
float sceneTileScale();
/// "popup.png" scaled by (factor × tileScale × 0.95) each way at an opacity, its content size
/// scaled alike, with a black shadow behind it at z −1.
SpritePtr getBubbleSprite(float widthFactor, float heightFactor, uint8_t opacity, float tileScale);
/// Forever: two plays of [breathe to (1.01, 0.99) and (0.99, 1.01), lean to −1° and 1°].
std::shared_ptr<RepeatForever> getSimpleBubbleActions();
/// The glow behind the big popups: forever through magenta, green, gold, yellow and red, each
/// tint reached in `stepSeconds`, `passes` times a cycle.
std::shared_ptr<RepeatForever> glowTintCycle(float stepSeconds, int passes);
/// The first tint of that cycle, the glow's colour before it starts.
Color3B firstGlowTint();
/// A bubble button (opacity 255, pressed 150) already running its idle motion.
MenuItemSpritePtr bubbleButton(float widthFactor, float heightFactor, float tileScale,
                               MenuItem::Callback callback);
/// A caption on a bubble button: font size 1, colour (0, 50, 150) at opacity 200, scale
/// tileScale × 0.95, centred across, at this fraction of the button's height.
LabelPtr addBubbleCaption(Node& button, const std::string& text, float tileScale, float heightFraction);

/// The image of the panel buttons: the gray copy of the popup panel, or the panel itself before
/// the splash has written that copy (logged).
std::string panelButtonImage();
/// A button of the popup panel's image tinted `normal` (and `pressed` while pressed) with a white
/// caption across its middle, to be squeezed into a small bubble by its scale; null when the
/// image cannot be loaded.
MenuItemSpritePtr panelButton(const std::string& image, const std::string& caption, Color3B normal,
                              Color3B pressed, MenuItem::Callback callback);
/// That panel button squeezed to `size`, its caption in the font's own proportions: half the
/// button high at most and inside its ends; an empty button of that size when the image cannot
/// be loaded.
MenuItemSpritePtr panelButtonOfSize(const std::string& caption, Color3B normal, Color3B pressed, Size size,
                                    MenuItem::Callback callback);

/// Words in `colour` on a flattened bubble of "popup.png" stretched around them, at its full
/// scale: a note that comes and goes over a screen grows into that scale and fades. Null when
/// the bubble or the font cannot be loaded.
SpritePtr wordBubble(const std::string& text, Color3B colour, float scale);

/// An image stretched to this size (content size included), anchored at its lower left corner;
/// an empty sprite of that size when the image cannot be loaded.
SpritePtr stretchedImage(const std::string& image, float width, float height);

/// The close button of the popup panel: a light patch of the panel's image with the cross on
/// it, to be squeezed into a corner by its scale; null when the image cannot be loaded.
MenuItemSpritePtr panelCloseButton(MenuItem::Callback callback);

/// A rectangle of a colour, made of "blank.png" stretched to the size (content size included).
SpritePtr blankRectangle(float width, float height, Color3B colour);

/// The room a board-sized screen takes, in its own units: the board with the margin the launch
/// window left around it, and what stands `beside` it on both sides with half a margin between
/// (above and below in portrait; left and right in a window wider than high).
Size roomAroundBoard(Size beside, bool landscape);
/// Draws the scene at the largest scale at which `room` fits the window and sizes it to the
/// window in its own units, which it answers: the screen lays itself out in that window. At
/// the launch window a screen whose room fits is drawn at scale 1, exactly as laid out.
///
///     const Size view = SceneParts::fitToWindow(*scene, room, Director::instance().getWinSize());
Size fitToWindow(Node& scene, Size room, Size window);

/// The integer part of 5 × layoutScale, the inset of corner buttons.
float cornerInset();
/// The centre of a button of this size in the window's bottom-right or bottom-left corner.
Vec2 bottomRight(Size window, Size button);
Vec2 bottomLeft(Size window, Size button);

}  // namespace SceneParts
