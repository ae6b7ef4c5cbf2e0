#pragma once

#include "engine/Color3B.h"

class Sprite;

/// The bubbles that rise in the title screen's potions, and the puff each leaves when it bursts.
namespace SplashBubbles {

/// Eight "big_bubble.png" bubbles in the potion's colour, each rising, bursting and starting
/// again forever at its own random pace.
void addPotionBubbles(Sprite& potion, Color3B colour);

}  // namespace SplashBubbles
