#pragma once

#include "engine/KeyCode.h"
#include "platform/Geometry.h"

/// Hands the desktop's input to the engine as a phone would give it, with the desktop's extras:
/// the mouse is one finger while its button is down and a pointer that hovers while it is not;
/// its wheel scrolls what lies under the pointer; keys come pressed and released at once.
/// Points are window pixels from the top-left corner.
class HostInput {
public:
    void fingerDown(Vec2 windowPoint);
    void fingerMove(Vec2 windowPoint);
    void fingerUp(Vec2 windowPoint);
    /// A down and an up at once.
    void tap(Vec2 windowPoint);
    /// The pointer goes there (a finger that is down follows it) and hovers while no button is down.
    void pointerMoved(Vec2 windowPoint);
    /// The pointer goes there, then its button is pressed and released.
    void click(Vec2 windowPoint);
    /// The wheel turns at the pointer by so many steps; positive shows what lies above.
    void wheel(float steps);
    /// A key pressed and released.
    void key(KeyCode key);
    /// The back key, pressed and released.
    void backKey() { key(KeyCode::Back); }
    /// Lifts a finger that is down without a release and ends the hover (the window lost the pointer).
    void cancel();

    /// A touch screen's fingers, each by the number the screen gives it (any but the mouse's own,
    /// which these never report): several can be down at once, as on a phone.
    void touchDown(int finger, Vec2 windowPoint);
    void touchMove(int finger, Vec2 windowPoint);
    void touchUp(int finger, Vec2 windowPoint);
    /// The screen took the finger away (the system's gesture, the page going away).
    void touchCancel(int finger, Vec2 windowPoint);

    bool fingerIsDown() const { return down_; }

private:
    void hover(bool hovering) const;

    bool down_ = false;
    Vec2 pointer_;
};
