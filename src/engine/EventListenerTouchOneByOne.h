#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/EventListener.h"

class Touch;

/// Receives fingers one at a time. A finger goes on to moved/ended/cancelled only for listeners
/// whose began answered true (claimed it); a swallowing listener keeps a claimed finger from every
/// listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::make_shared<EventListenerTouchOneByOne>();
    }

    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;

    bool swallowTouches_ = false;
    std::vector<uint64_t> claimedTouches_;
};
