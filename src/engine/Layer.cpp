/*
 * Connects a layer to the event dispatcher. Each enable method builds a listener whose handlers
 * reach the layer's virtual methods through a weak pointer, and replaceListener puts it in its
 * slot and registers it. The default handlers do nothing, so a subclass overrides the ones it
 * needs. Enabling has no effect while handle() is empty.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerMouse.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/ForwardingTouchListener.h"

namespace {

// A handler that calls a member function of the layer, held weakly: the dispatcher may outlive
// it for a moment.
template <typename... Args>
std::function<void(Args...)> forwardTo(const std::weak_ptr<Layer>& weak, void (Layer::*handler)(Args...)) {
    // The locked pointer keeps the layer alive until the handler returns, even if the handler
    // drops the last other reference. Calling through the member pointer still dispatches
    // virtually, so a subclass's override runs.
    return [weak, handler](Args... args) {
        if (const auto layer = weak.lock()) {
            (layer.get()->*handler)(args...);
        }
    };
}

}  // namespace

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::instance().getWinSize());
}

Layer::~Layer() = default;

std::shared_ptr<EventListener> Layer::makeTouchListener() {
    // Handlers hold the layer weakly: the dispatcher may outlive it for a moment.
    if (touchMode_ == TouchMode::OneByOne) {
        // The swallow flag is copied into the listener here, so a later change to it needs a new
        // listener.
        return forwardTouches(std::static_pointer_cast<Layer>(handle()), swallowsTouches_,
                              &Layer::onTouchBegan, &Layer::onTouchMoved, &Layer::onTouchEnded,
                              &Layer::onTouchCancelled);
    }
    const std::weak_ptr<Layer> weak = std::static_pointer_cast<Layer>(handle());
    auto listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = forwardTo(weak, &Layer::onTouchesBegan);
    listener->onTouchesMoved = forwardTo(weak, &Layer::onTouchesMoved);
    listener->onTouchesEnded = forwardTo(weak, &Layer::onTouchesEnded);
    listener->onTouchesCancelled = forwardTo(weak, &Layer::onTouchesCancelled);
    return listener;
}

void Layer::replaceListener(std::shared_ptr<EventListener>& slot, std::shared_ptr<EventListener> listener) {
    auto& dispatcher = Director::instance().getEventDispatcher();
    // Removing the old listener first keeps at most one per slot, so enabling twice does not
    // deliver each event twice.
    if (slot) {
        dispatcher.removeEventListener(slot);
        slot.reset();
    }
    // With no new listener the slot stays empty, which is what makes isTouchEnabled answer false.
    if (listener && handle()) {
        slot = std::move(listener);
        dispatcher.addEventListenerWithSceneGraphPriority(slot, this);
    }
}

void Layer::setTouchEnabled(bool enabled) {
    // handle() is tested before the listener is built, since handlers made from an empty handle
    // could never reach the layer.
    replaceListener(touchListener_, enabled && handle() ? makeTouchListener() : nullptr);
}

void Layer::setTouchMode(TouchMode mode) {
    touchMode_ = mode;
    // The mode decides the listener's type, so an enabled layer gets a new one. It starts with no
    // claimed fingers, so a touch in progress is not carried over.
    if (touchListener_) {
        setTouchEnabled(true);
    }
}

void Layer::setSwallowsTouches(bool swallow) {
    // Matters only in one-by-one mode; the all-at-once listener is built without this flag.
    swallowsTouches_ = swallow;
    if (touchListener_) {
        setTouchEnabled(true);
    }
}

void Layer::setKeyboardEnabled(bool enabled) {
    std::shared_ptr<EventListenerKeyboard> listener;
    if (enabled && handle()) {
        const std::weak_ptr<Layer> weak = std::static_pointer_cast<Layer>(handle());
        listener = EventListenerKeyboard::create();
        listener->onKeyPressed = forwardTo(weak, &Layer::onKeyPressed);
        listener->onKeyReleased = forwardTo(weak, &Layer::onKeyReleased);
    }
    // When disabling, the listener is still null and this call only removes the old one.
    replaceListener(keyboardListener_, listener);
}

void Layer::setMouseEnabled(bool enabled) {
    replaceListener(mouseListener_, enabled && handle()
                                        ? forwardMouse(std::static_pointer_cast<Layer>(handle()),
                                                       &Layer::onMouseMove, &Layer::onMouseScroll)
                                        : nullptr);
}

bool Layer::onTouchBegan(Touch*, Event*) {
    // False claims no finger: in one-by-one mode a subclass must override this and return true to
    // receive moved, ended and cancelled.
    return false;
}
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}
void Layer::onKeyPressed(KeyCode, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}
void Layer::onMouseMove(EventMouse*) {}
void Layer::onMouseScroll(EventMouse*) {}
