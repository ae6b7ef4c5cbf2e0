/*
 * Keeps one Touch for each finger that is down, keyed by the host's id, and turns a report into at
 * most one event that carries the touches it affected. A began report adds entries and a moved
 * report updates them, while ended and cancelled reports both go through lift(), which removes
 * them. Events carry raw pointers, so the Touch objects have to outlive the dispatch.
 */
#include "engine/TouchInput.h"

#include "engine/EventDispatcher.h"
#include "engine/EventTouch.h"
#include "engine/Touch.h"

TouchInput::TouchInput(EventDispatcher& dispatcher) : dispatcher_(dispatcher) {}

// Defined here, where Touch is a complete type, because the map's unique_ptr cannot delete one
// that is only forward-declared.
TouchInput::~TouchInput() = default;

void TouchInput::touchesBegan(const FingerPoints& fingers) {
    std::vector<Touch*> touches;
    for (const auto& [id, point] : fingers) {
        // A repeated down report for the same id neither restarts the touch nor gives it a new
        // serial.
        if (fingers_.count(id) == 0) {
            auto touch = std::make_unique<Touch>(id, nextSerial_++, point);
            touches.push_back(touch.get());
            fingers_[id] = std::move(touch);
        }
    }
    if (!touches.empty()) {
        EventTouch event(EventTouch::Phase::Began, touches);
        dispatcher_.dispatchEvent(event);
    }
}

void TouchInput::touchesMoved(const FingerPoints& fingers) {
    std::vector<Touch*> touches;
    for (const auto& [id, point] : fingers) {
        const auto found = fingers_.find(id);
        if (found != fingers_.end()) {
            found->second->moveTo(point);
            touches.push_back(found->second.get());
        }
    }
    if (!touches.empty()) {
        EventTouch event(EventTouch::Phase::Moved, touches);
        dispatcher_.dispatchEvent(event);
    }
}

void TouchInput::touchesEnded(const FingerPoints& fingers) {
    lift(fingers, Lift::Ended);
}

void TouchInput::touchesCancelled(const FingerPoints& fingers) {
    lift(fingers, Lift::Cancelled);
}

void TouchInput::lift(const FingerPoints& fingers, Lift how) {
    // The fingers leave the table before the event goes out, so handlers that report new fingers
    // (or reset the engine) cannot pull the touches from under the event.
    std::vector<std::unique_ptr<Touch>> lifted;
    for (const auto& [id, point] : fingers) {
        const auto found = fingers_.find(id);
        if (found != fingers_.end()) {
            // The lift point becomes the current location, so getDelta() in the handler covers the
            // finger's last step.
            found->second->moveTo(point);
            lifted.push_back(std::move(found->second));
            fingers_.erase(found);
        }
    }
    if (lifted.empty()) {
        return;
    }
    std::vector<Touch*> touches;
    for (const auto& touch : lifted) {
        touches.push_back(touch.get());
    }
    EventTouch event(how == Lift::Ended ? EventTouch::Phase::Ended : EventTouch::Phase::Cancelled, touches);
    dispatcher_.dispatchEvent(event);
}

void TouchInput::cancelAll() {
    // lift() erases from fingers_, so the ids and points are copied out first. Each finger is
    // lifted where it last was, which makes the event's delta zero.
    FingerPoints all;
    for (const auto& [id, touch] : fingers_) {
        all.emplace_back(id, touch->getLocation());
    }
    lift(all, Lift::Cancelled);
}
