#pragma once

#include <memory>

#include "platform/Geometry.h"

class CCPotion;

/// What a bubble popup asks of the level scene it floats over. The level scene is the parent of
/// the board layer the bubble is added to; tests stand in for it with a recording fake.
class CCBubblePopupScene {
public:
    virtual ~CCBubblePopupScene() = default;

    /// A new potion sprite of the level's look (the scene's addTile), for a goal's picture.
    virtual std::shared_ptr<CCPotion> addTile(char code, Vec2 position, int type) = 0;
    /// Play and its clock run while set (the goals bubble sets it as it goes).
    virtual void setLevelRunning(bool running) = 0;
    /// The shuffling notice dims the power-up buttons as it opens.
    virtual void DisableShuffleButton() = 0;
    /// The shuffling notice's burst shuffles the board.
    virtual void OnShuffle() = 0;
    /// The completion bubble's burst on the level that opens a power-up.
    virtual void OnPowerUpUnlocked() = 0;
    /// The completion bubble's burst on any other level.
    virtual void OnLevelCompletedFinished() = 0;
    /// The token a failed attempt costs, when the player leaves it without a continue; the scene
    /// charges it once, however the player leaves.
    virtual void chargeFailureToken() = 0;
};
