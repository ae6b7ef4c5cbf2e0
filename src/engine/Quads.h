#pragma once

#include <array>

#include "engine/AffineTransform.h"
#include "engine/Color4B.h"
#include "engine/Rect.h"
#include "engine/RenderQuad.h"

class Texture;

/// Builds the quads nodes hand to the renderer.
namespace Quads {

/// A rectangle of the node's space showing `pageRect` of a texture (pixels from its top-left),
/// mirrored when flipped.
RenderQuad textured(const Texture* texture, const Rect& pageRect, const AffineTransform& nodeToWorld,
                    const Rect& nodeRect, Color4B color, bool flipX = false, bool flipY = false);

/// A filled rectangle with a colour per corner (lower-left, lower-right, upper-right, upper-left).
RenderQuad filled(const AffineTransform& nodeToWorld, const Rect& nodeRect,
                  const std::array<Color4B, 4>& colors);

}  // namespace Quads
