#pragma once

#include <cmath>

/// Easing curves: each maps the linear progress t in [0, 1] to eased progress, with 0 → 0 and 1 → 1.
namespace Easing {

/// Fast start, gentle finish; a rate of 1 is linear, larger rates decelerate harder.
inline float easeOut(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}

}  // namespace Easing
