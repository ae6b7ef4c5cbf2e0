/*
 * Ties an event name to a callback. Both are set at construction and have no setter, getEventName
 * exposes the name for matching, and invoke passes an event on to the callback.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/EventListener.h"

class EventCustom;

/// Receives the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static std::shared_ptr<EventListenerCustom> create(const std::string& name,
                                                       std::function<void(EventCustom*)> callback) {
        return std::make_shared<EventListenerCustom>(name, std::move(callback));
    }

    EventListenerCustom(std::string name, std::function<void(EventCustom*)> callback)
        : EventListener(Kind::Custom), name_(std::move(name)), callback_(std::move(callback)) {}

    const std::string& getEventName() const { return name_; }
    void invoke(EventCustom* event) const {
        // Calling an empty std::function throws std::bad_function_call, so a listener built
        // without a callback ignores the event instead.
        if (callback_) {
            callback_(event);
        }
    }

private:
    std::string name_;
    std::function<void(EventCustom*)> callback_;
};
