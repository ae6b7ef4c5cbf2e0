#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/EventListener.h"

class Touch;

/// Receives every finger of an event at once (the fingers no one-by-one listener swallowed).
class EventListenerTouchAllAtOnce : public EventListener {
public:
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;

    static std::shared_ptr<EventListenerTouchAllAtOnce> create() {
        return std::make_shared<EventListenerTouchAllAtOnce>();
    }

    EventListenerTouchAllAtOnce() : EventListener(Kind::TouchAllAtOnce) {}

    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;
};
