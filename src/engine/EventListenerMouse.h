#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/EventListener.h"

class EventMouse;

/// Receives the pointer's moves and the wheel (front-most listener first). A listener that
/// scrolls something stops the wheel's propagation, so one turn scrolls one thing.
class EventListenerMouse : public EventListener {
public:
    static std::shared_ptr<EventListenerMouse> create() { return std::make_shared<EventListenerMouse>(); }

    EventListenerMouse() : EventListener(Kind::Mouse) {}

    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;
};

/// A mouse listener whose handlers call member functions of a node held weakly (the dispatcher
/// may hold the listener a moment longer than the node lives). Handlers left null are not set.
///
///     auto listener = forwardMouse(self, &Menu::pointerMoved, nullptr);
template <typename Owner>
std::shared_ptr<EventListenerMouse> forwardMouse(
    const std::shared_ptr<Owner>& owner, std::type_identity_t<void (Owner::*)(EventMouse*)> moved,
    std::type_identity_t<void (Owner::*)(EventMouse*)> scrolled) {
    const std::weak_ptr<Owner> weak = owner;
    const auto forward = [weak](void (Owner::*handler)(EventMouse*)) {
        return [weak, handler](EventMouse* event) {
            if (const auto target = weak.lock()) {
                (target.get()->*handler)(event);
            }
        };
    };
    auto listener = EventListenerMouse::create();
    if (moved != nullptr) {
        listener->onMouseMove = forward(moved);
    }
    if (scrolled != nullptr) {
        listener->onMouseScroll = forward(scrolled);
    }
    return listener;
}
