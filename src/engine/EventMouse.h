#pragma once

#include "engine/Event.h"
#include "platform/Geometry.h"

/// The desktop's pointer, besides the finger a pressed button makes: where it rests (for hover
/// looks) and its wheel. Points are in window coordinates with y up.
class EventMouse : public Event {
public:
    enum class MouseEventType { Move, Scroll };

    /// The pointer moved; `hovering` is false while a button is down or once the pointer has left
    /// the window, when nothing is to show a hover look.
    static EventMouse moved(Vec2 location, bool hovering) {
        return EventMouse(MouseEventType::Move, location, hovering, 0.0f);
    }
    /// The wheel turned (or two fingers slid on a trackpad) by so many steps, fractions included;
    /// positive steps show more of what lies above, as on every desktop.
    static EventMouse scrolled(Vec2 location, float steps) {
        return EventMouse(MouseEventType::Scroll, location, true, steps);
    }

    MouseEventType getMouseEventType() const { return type_; }
    Vec2 getLocation() const { return location_; }
    bool isHovering() const { return hovering_; }
    float getScrollSteps() const { return steps_; }

    /// A hover look in front has taken this position: the listeners behind show none. Unlike
    /// stopPropagation, they still hear the event, to put away a hover look they showed before.
    void takeHover() { hoverTaken_ = true; }
    bool isHoverTaken() const { return hoverTaken_; }

private:
    EventMouse(MouseEventType type, Vec2 location, bool hovering, float steps)
        : Event(Type::Mouse), type_(type), location_(location), hovering_(hovering), steps_(steps) {}

    MouseEventType type_;
    Vec2 location_;
    bool hovering_;
    float steps_;
    bool hoverTaken_ = false;
};
