#pragma once

#include <cstdint>

#include "platform/Geometry.h"

/// One finger on the screen, from down to up, in window coordinates (points, y up).
class Touch {
public:
    Touch(int id, uint64_t serial, Vec2 location)
        : id_(id), serial_(serial), start_(location), previous_(location), location_(location) {}

    /// The finger's number while it is down (ids are reused by later fingers).
    int getId() const { return id_; }
    /// Unique for this press, never reused.
    uint64_t getSerial() const { return serial_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    /// Movement since the previous event.
    Vec2 getDelta() const { return location_ - previous_; }

    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_ = 0;
    uint64_t serial_ = 0;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};
