/*
 * A small rectangle value type that stores a corner and a size and derives its edges and centre on
 * demand. The tests assume the size is not negative, since otherwise the maximum edges would lie
 * below the minimum ones.
 */
#pragma once

#include <algorithm>

#include "platform/Geometry.h"

/// An axis-aligned rectangle: its lower-left corner and its size (y up).
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Vec2 lowerLeft, Size extent) : origin(lowerLeft), size(extent) {}
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }

    /// Edges count as inside.
    constexpr bool containsPoint(Vec2 point) const {
        // A rectangle of zero size still contains its own origin.
        return point.x >= minX() && point.x <= maxX() && point.y >= minY() && point.y <= maxY();
    }

    constexpr bool intersectsRect(const Rect& other) const {
        // Looks for a gap on either axis. Touching counts as meeting: spans 0–10 and 10–20
        // intersect.
        return !(maxX() < other.minX() || other.maxX() < minX() || maxY() < other.minY() ||
                 other.maxY() < minY());
    }

    // Compares the floats exactly, with no tolerance.
    constexpr bool operator==(const Rect& other) const = default;
};
