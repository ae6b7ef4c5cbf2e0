#pragma once

#include <functional>
#include <memory>

#include "engine/EventListener.h"
#include "engine/KeyCode.h"

/// Receives keys going down and coming up (the back key arrives as KeyCode::Back).
class EventListenerKeyboard : public EventListener {
public:
    static std::shared_ptr<EventListenerKeyboard> create() {
        return std::make_shared<EventListenerKeyboard>();
    }

    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};
