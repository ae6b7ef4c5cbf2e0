#pragma once

#include <algorithm>

#include "engine/Color3B.h"

/// A colour made brighter (factor above 1) or darker: each channel times the factor, truncated
/// and capped at 255.
inline Color3B adjustColorBrightNess(Color3B color, float factor) {
    auto channel = [factor](uint8_t value) {
        return static_cast<uint8_t>(std::clamp(static_cast<int>(static_cast<float>(value) * factor), 0, 255));
    };
    return {channel(color.r), channel(color.g), channel(color.b)};
}
