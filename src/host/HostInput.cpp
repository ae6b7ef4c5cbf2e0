/*
 * Turns pointer, wheel, key and touch input into engine touches and events. The mouse methods
 * share the button state and the last pointer position, which place the wheel, the hover and a
 * cancelled finger. The touch-screen methods keep no state and pass each finger straight on.
 */
#include "host/HostInput.h"

#include "engine/Director.h"
#include "engine/EventKeyboard.h"
#include "engine/EventMouse.h"

namespace {

constexpr int kMouseFinger = 0;

TouchInput::FingerPoints fingerAt(int finger, Vec2 windowPoint) {
    return {{finger, Director::instance().convertToGL(windowPoint)}};
}

TouchInput::FingerPoints mouseFinger(Vec2 windowPoint) {
    return fingerAt(kMouseFinger, windowPoint);
}

TouchInput& touches() {
    return Director::instance().getTouchInput();
}

}  // namespace

void HostInput::fingerDown(Vec2 windowPoint) {
    // A second press without a release first ends the old touch at the new point, so the mouse
    // finger never begins twice in a row.
    if (down_) {
        fingerUp(windowPoint);
    }
    down_ = true;
    pointer_ = windowPoint;
    // A pressed button shows no hover look: the press shows the pressed one.
    hover(false);
    touches().touchesBegan(mouseFinger(windowPoint));
}

void HostInput::fingerMove(Vec2 windowPoint) {
    if (!down_) {
        return;
    }
    pointer_ = windowPoint;
    touches().touchesMoved(mouseFinger(windowPoint));
}

void HostInput::fingerUp(Vec2 windowPoint) {
    if (!down_) {
        return;
    }
    down_ = false;
    pointer_ = windowPoint;
    touches().touchesEnded(mouseFinger(windowPoint));
    // The hover comes back only after the touch has ended, at the point of release.
    hover(true);
}

void HostInput::tap(Vec2 windowPoint) {
    fingerDown(windowPoint);
    fingerUp(windowPoint);
}

void HostInput::pointerMoved(Vec2 windowPoint) {
    if (down_) {
        fingerMove(windowPoint);
        return;
    }
    pointer_ = windowPoint;
    hover(true);
}

void HostInput::click(Vec2 windowPoint) {
    // Unlike a bare tap, a click sends a hover at the point before pressing; if the finger is
    // already down, this drags it there instead.
    pointerMoved(windowPoint);
    tap(windowPoint);
}

void HostInput::wheel(float steps) {
    EventMouse event = EventMouse::scrolled(Director::instance().convertToGL(pointer_), steps);
    Director::instance().getEventDispatcher().dispatchEvent(event);
}

void HostInput::key(KeyCode key) {
    EventDispatcher& events = Director::instance().getEventDispatcher();
    EventKeyboard pressed(key, true);
    events.dispatchEvent(pressed);
    EventKeyboard released(key, false);
    events.dispatchEvent(released);
}

void HostInput::cancel() {
    if (down_) {
        down_ = false;
        // No point comes with a cancel, so the touch ends where the pointer was last seen.
        touches().touchesCancelled(mouseFinger(pointer_));
    }
    hover(false);
}

void HostInput::touchDown(int finger, Vec2 windowPoint) {
    touches().touchesBegan(fingerAt(finger, windowPoint));
}

void HostInput::touchMove(int finger, Vec2 windowPoint) {
    touches().touchesMoved(fingerAt(finger, windowPoint));
}

void HostInput::touchUp(int finger, Vec2 windowPoint) {
    touches().touchesEnded(fingerAt(finger, windowPoint));
}

void HostInput::touchCancel(int finger, Vec2 windowPoint) {
    touches().touchesCancelled(fingerAt(finger, windowPoint));
}

void HostInput::hover(bool hovering) const {
    // The event carries the stored position, so callers update it before they call this.
    EventMouse event = EventMouse::moved(Director::instance().convertToGL(pointer_), hovering);
    Director::instance().getEventDispatcher().dispatchEvent(event);
}
