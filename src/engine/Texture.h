#pragma once

#include "platform/Geometry.h"

/// An image the renderer can draw from. The drawing backend subclasses it; the engine only needs
/// its size in pixels (a sprite's content size is its pixels ÷ the content scale factor).
class Texture {
public:
    virtual ~Texture() = default;

    virtual Size pixelSize() const = 0;
};
