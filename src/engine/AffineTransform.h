#pragma once

#include "engine/Rect.h"
#include "platform/Geometry.h"

/// A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y);
    /// Rotation by degrees, positive clockwise (y points up, so clockwise turns +x towards −y).
    static AffineTransform rotationClockwise(float degrees);
    static AffineTransform scaling(float sx, float sy);
    /// Shear: skewX leans the vertical axis towards +x, skewY lifts the horizontal axis (degrees).
    static AffineTransform skewing(float skewXDegrees, float skewYDegrees);

    Vec2 apply(Vec2 point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    /// The axis-aligned bounds of a transformed rectangle.
    Rect apply(const Rect& rect) const;

    /// This map after `first`: (this · first)(p) = this(first(p)).
    AffineTransform operator*(const AffineTransform& first) const;
    /// False for a map that squashes the plane flat (a scale of 0 on some axis): no point maps back.
    bool isInvertible() const { return a * d - b * c != 0.0f; }
    /// For a map that is not invertible, the all-zero map.
    AffineTransform inverse() const;
};
