#include "host/HostInput.h"

#include "engine/Director.h"
#include "engine/EventKeyboard.h"

namespace {

constexpr int kMouseFinger = 0;

TouchInput::FingerPoints mouseFinger(Vec2 windowPoint) {
    return {{kMouseFinger, Director::instance().convertToGL(windowPoint)}};
}

}  // namespace

void HostInput::fingerDown(Vec2 windowPoint) {
    if (down_) {
        fingerUp(windowPoint);
    }
    down_ = true;
    last_ = windowPoint;
    Director::instance().getTouchInput().touchesBegan(mouseFinger(windowPoint));
}

void HostInput::fingerMove(Vec2 windowPoint) {
    if (!down_) {
        return;
    }
    last_ = windowPoint;
    Director::instance().getTouchInput().touchesMoved(mouseFinger(windowPoint));
}

void HostInput::fingerUp(Vec2 windowPoint) {
    if (!down_) {
        return;
    }
    down_ = false;
    Director::instance().getTouchInput().touchesEnded(mouseFinger(windowPoint));
}

void HostInput::tap(Vec2 windowPoint) {
    fingerDown(windowPoint);
    fingerUp(windowPoint);
}

void HostInput::key(KeyCode code) {
    EventDispatcher& events = Director::instance().getEventDispatcher();
    EventKeyboard pressed(code, true);
    events.dispatchEvent(pressed);
    EventKeyboard released(code, false);
    events.dispatchEvent(released);
}

void HostInput::cancel() {
    if (down_) {
        down_ = false;
        Director::instance().getTouchInput().touchesCancelled(mouseFinger(last_));
    }
}
