#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/ForwardingTouchListener.h"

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
        return forwardTouches(std::static_pointer_cast<Layer>(handle()), swallowsTouches_,
                              &Layer::onTouchBegan, &Layer::onTouchMoved, &Layer::onTouchEnded,
                              &Layer::onTouchCancelled);
    }
    std::weak_ptr<Layer> weak = std::static_pointer_cast<Layer>(handle());
    auto listener = EventListenerTouchAllAtOnce::create();
    using Handler = void (Layer::*)(const std::vector<Touch*>&, Event*);
    const auto forward = [weak](Handler handler) {
        return [weak, handler](const std::vector<Touch*>& touches, Event* event) {
            if (const auto layer = weak.lock()) {
                (layer.get()->*handler)(touches, event);
            }
        };
    };
    listener->onTouchesBegan = forward(&Layer::onTouchesBegan);
    listener->onTouchesMoved = forward(&Layer::onTouchesMoved);
    listener->onTouchesEnded = forward(&Layer::onTouchesEnded);
    listener->onTouchesCancelled = forward(&Layer::onTouchesCancelled);
    return listener;
}

void Layer::setTouchEnabled(bool enabled) {
    auto& dispatcher = Director::instance().getEventDispatcher();
    if (touchListener_) {
        dispatcher.removeEventListener(touchListener_);
        touchListener_.reset();
    }
    if (enabled && handle()) {
        touchListener_ = makeTouchListener();
        dispatcher.addEventListenerWithSceneGraphPriority(touchListener_, this);
    }
}

void Layer::setTouchMode(TouchMode mode) {
    touchMode_ = mode;
    if (touchListener_) {
        setTouchEnabled(true);
    }
}

void Layer::setSwallowsTouches(bool swallow) {
    swallowsTouches_ = swallow;
    if (touchListener_) {
        setTouchEnabled(true);
    }
}

void Layer::setKeyboardEnabled(bool enabled) {
    auto& dispatcher = Director::instance().getEventDispatcher();
    if (keyboardListener_) {
        dispatcher.removeEventListener(keyboardListener_);
        keyboardListener_.reset();
    }
    if (!enabled || !handle()) {
        return;
    }
    std::weak_ptr<Layer> weak = std::static_pointer_cast<Layer>(handle());
    auto listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [weak](KeyCode key, Event* event) {
        if (const auto layer = weak.lock()) {
            layer->onKeyPressed(key, event);
        }
    };
    listener->onKeyReleased = [weak](KeyCode key, Event* event) {
        if (const auto layer = weak.lock()) {
            layer->onKeyReleased(key, event);
        }
    };
    keyboardListener_ = listener;
    dispatcher.addEventListenerWithSceneGraphPriority(keyboardListener_, this);
}

bool Layer::onTouchBegan(Touch*, Event*) {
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
