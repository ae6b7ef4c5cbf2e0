#pragma once

#include "engine/KeyCode.h"
#include "platform/Geometry.h"

/// Hands the desktop's input to the engine as a phone would give it: the mouse is one finger,
/// Escape and Backspace are the back key. Points are window pixels from the top-left corner.
class HostInput {
public:
    void fingerDown(Vec2 windowPoint);
    void fingerMove(Vec2 windowPoint);
    void fingerUp(Vec2 windowPoint);
    /// A down and an up at once.
    void tap(Vec2 windowPoint);
    /// A key, pressed and released (Escape and Backspace are KeyCode::Back).
    void key(KeyCode code);
    /// Lifts a finger that is down without a release (the window lost the pointer).
    void cancel();

    bool fingerIsDown() const { return down_; }

private:
    bool down_ = false;
    Vec2 last_;
};
