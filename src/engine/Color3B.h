#pragma once

#include <cstdint>

/// An RGB colour with 8-bit channels, used as a node's tint (white leaves images as they are).
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}

    constexpr bool operator==(const Color3B& other) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

/// The channel `share` of the way from `from` to `to`, rounded half away from zero (a share
/// outside 0..1 overshoots and wraps as a byte). Tints and gradients blend every channel of every
/// frame, so this rounds without a library call.
constexpr uint8_t lerpChannel(uint8_t from, uint8_t to, float share) {
    const float value = from + (to - from) * share;
    return static_cast<uint8_t>(static_cast<long>(value >= 0 ? value + 0.5f : value - 0.5f));
}
