#pragma once

#include <memory>
#include <vector>

#include "engine/KeyCode.h"
#include "engine/Node.h"

class Event;
class EventListener;
class EventMouse;
class Touch;

/// A full-window node that game screens and overlays derive from. It can listen to touches,
/// keys and the mouse through overridable handlers: `setTouchEnabled(true)` registers a listener
/// at this layer's scene-graph priority that calls them.
class Layer : public Node {
public:
    enum class TouchMode { OneByOne, AllAtOnce };

    static std::shared_ptr<Layer> create();

    Layer();
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }
    /// Takes effect at the next setTouchEnabled(true) (or at once when enabled).
    void setTouchMode(TouchMode mode);
    void setSwallowsTouches(bool swallow);
    void setKeyboardEnabled(bool enabled);
    void setMouseEnabled(bool enabled);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);
    virtual void onMouseMove(EventMouse* event);
    virtual void onMouseScroll(EventMouse* event);

private:
    std::shared_ptr<EventListener> makeTouchListener();
    /// Removes the slot's listener and registers the new one (if any) in its place.
    void replaceListener(std::shared_ptr<EventListener>& slot, std::shared_ptr<EventListener> listener);

    std::shared_ptr<EventListener> touchListener_;
    std::shared_ptr<EventListener> keyboardListener_;
    std::shared_ptr<EventListener> mouseListener_;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    bool swallowsTouches_ = true;
};

using LayerPtr = std::shared_ptr<Layer>;
