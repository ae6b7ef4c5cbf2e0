#pragma once

class Node;

/// What a menu popup asks of the scene that opened it. The level scene answers every operation;
/// the map, which opens only the level start (kind 0), needs none of the level's and may
/// implement just the touch pair, or open the popup with no owner at all.
///
/// The popup holds the owner's touches from its opening until it has closed: it calls
/// `pauseTouchHandling` once as it opens and `resumeTouchHandling` once as it closes, so an
/// owner that counts the two knows what each popup paused (a popup closed over the level's pause
/// panel leaves the panel's own pause in place).
///
///     class MapScene : public Layer, public CCMenuPopupOwner {
///         void pauseTouchHandling() override { setTouchEnabled(false); }
///         void resumeTouchHandling() override { setTouchEnabled(true); }
///     };
class CCMenuPopupOwner {
public:
    virtual ~CCMenuPopupOwner() = default;

    virtual void pauseTouchHandling() {}
    virtual void resumeTouchHandling() {}

    // The level's operations (Retry, Yes on the quit and restart questions, the close button of
    // the result, the unlock notices, the locked hints, Yes on the power-ups).
    /// A new attempt at the level (the popup passes no sender).
    virtual void reset(Node* sender) { static_cast<void>(sender); }
    /// Leaves the level for the map (the popup passes no sender).
    virtual void Quit(Node* sender) { static_cast<void>(sender); }
    /// The end of a completed level goes on: the result popup follows.
    virtual void OnLevelCompletedFinished() {}
    /// The hint that a power-up is still locked may be shown again.
    virtual void resetShowMenu() {}
    virtual void OnConfirmShuffle() {}
    virtual void OnConfirmUndo() {}
};
