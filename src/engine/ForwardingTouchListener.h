#pragma once

#include <memory>
#include <type_traits>

#include "engine/EventListenerTouchOneByOne.h"

class Event;
class Touch;

/// A one-by-one touch listener whose handlers call member functions of a node held weakly (the
/// dispatcher may hold the listener a moment longer than the node lives): once the node is gone,
/// began answers false and the others do nothing. Handlers left null are not set.
///
///     auto listener = forwardTouches(self, true, &Menu::touchBegan, &Menu::touchMoved, &Menu::touchEnded,
///                                    &Menu::touchCancelled);
template <typename Owner>
std::shared_ptr<EventListenerTouchOneByOne> forwardTouches(
    const std::shared_ptr<Owner>& owner, bool swallow, bool (Owner::*began)(Touch*, Event*),
    std::type_identity_t<void (Owner::*)(Touch*, Event*)> moved,
    std::type_identity_t<void (Owner::*)(Touch*, Event*)> ended,
    std::type_identity_t<void (Owner::*)(Touch*, Event*)> cancelled) {
    const std::weak_ptr<Owner> weak = owner;
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [weak, began](Touch* touch, Event* event) {
        const auto target = weak.lock();
        return target && (target.get()->*began)(touch, event);
    };
    const auto forward = [weak](void (Owner::*handler)(Touch*, Event*)) {
        return [weak, handler](Touch* touch, Event* event) {
            if (const auto target = weak.lock()) {
                (target.get()->*handler)(touch, event);
            }
        };
    };
    if (moved != nullptr) {
        listener->onTouchMoved = forward(moved);
    }
    if (ended != nullptr) {
        listener->onTouchEnded = forward(ended);
    }
    if (cancelled != nullptr) {
        listener->onTouchCancelled = forward(cancelled);
    }
    return listener;
}
