#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Geometry.h"

/// An image the renderer can draw from. The drawing backend subclasses it; the engine only needs
/// its size in pixels (a sprite's content size is its pixels ÷ the content scale factor).
class Texture {
public:
    Texture() : serial_(nextSerial()) {}
    virtual ~Texture() = default;

    virtual Size pixelSize() const = 0;
    /// Different for every texture made in the run: a texture made where a freed one lay is
    /// still told apart from it (what a static layer compares its pictures by).
    uint64_t serial() const { return serial_; }

private:
    static uint64_t nextSerial() {
        static std::atomic<uint64_t> counter = 0;
        return ++counter;
    }

    uint64_t serial_;
};
