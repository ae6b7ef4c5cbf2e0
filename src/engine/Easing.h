#pragma once

#include <cmath>

/// Easing curves: each maps the linear progress t in [0, 1] to eased progress, with 0 → 0 and 1 → 1.
namespace Easing {

inline float linear(float t) {
    return t;
}

/// Fast start, gentle finish; a rate of 1 is linear, larger rates decelerate harder.
inline float easeOut(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}

/// Gentle start, fast finish.
inline float easeIn(float t, float rate) {
    return std::pow(t, rate);
}

inline float easeInOut(float t, float rate) {
    const float doubled = t * 2;
    if (doubled < 1) {
        return 0.5f * std::pow(doubled, rate);
    }
    return 1.0f - 0.5f * std::pow(2 - doubled, rate);
}

}  // namespace Easing
