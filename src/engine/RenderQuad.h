#pragma once

#include <array>

#include "engine/Color4B.h"
#include "engine/Texture.h"
#include "platform/Geometry.h"

/// One corner of a quad: where it lands in the window (points, y up), which texture pixel it shows
/// (x right, y down from the image's top-left), and its colour (tint × opacity).
struct RenderVertex {
    Vec2 position;
    Vec2 texturePixel;
    Color4B color;
};

/// Two triangles of a sprite, glyph or layer: corners in the order lower-left, lower-right,
/// upper-right, upper-left. A quad without a texture is filled with its vertex colours.
struct RenderQuad {
    const Texture* texture = nullptr;
    std::array<RenderVertex, 4> vertices{};
};
