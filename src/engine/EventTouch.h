/*
 * Bundles the fingers that changed with the one phase they share, so a handler reads both from a
 * single event.
 */
#pragma once

#include <vector>

#include "engine/Event.h"

class Touch;

/// A change of one or more fingers.
class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    EventTouch(Phase phase, std::vector<Touch*> touches)
        : Event(Type::Touch), phase_(phase), touches_(std::move(touches)) {}

    Phase getPhase() const { return phase_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    Phase phase_;
    // Not owned: each Touch must outlive the event's use.
    std::vector<Touch*> touches_;
};
