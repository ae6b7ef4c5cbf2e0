/*
 * Turns a rectangle in a node's space into a four-cornered quad in world space. Both builders
 * transform the corners one by one, so rotation and skew carry over, and then pair them by index
 * with texture pixels or colours. That pairing relies on the order lower-left, lower-right,
 * upper-right, upper-left.
 */
#include "engine/Quads.h"

#include <utility>

namespace {

std::array<Vec2, 4> corners(const AffineTransform& nodeToWorld, const Rect& nodeRect) {
    return {nodeToWorld.apply(Vec2{nodeRect.minX(), nodeRect.minY()}),
            nodeToWorld.apply(Vec2{nodeRect.maxX(), nodeRect.minY()}),
            nodeToWorld.apply(Vec2{nodeRect.maxX(), nodeRect.maxY()}),
            nodeToWorld.apply(Vec2{nodeRect.minX(), nodeRect.maxY()})};
}

}  // namespace

RenderQuad Quads::textured(const Texture* texture, const Rect& pageRect, const AffineTransform& nodeToWorld,
                           const Rect& nodeRect, Color4B color, bool flipX, bool flipY) {
    float left = pageRect.minX(), right = pageRect.maxX();
    // Texture rows run downwards, so the quad's bottom edge shows the rectangle's last row.
    float bottom = pageRect.maxY(), top = pageRect.minY();
    // Flipping swaps only the texture edges and leaves the corners in place: for pixels 10 to 30,
    // the left corners then show 30 and the right ones 10.
    if (flipX) {
        std::swap(left, right);
    }
    if (flipY) {
        std::swap(bottom, top);
    }
    const auto points = corners(nodeToWorld, nodeRect);
    RenderQuad quad;
    quad.texture = texture;
    quad.vertices = {
        RenderVertex{points[0], {left, bottom}, color}, RenderVertex{points[1], {right, bottom}, color},
        RenderVertex{points[2], {right, top}, color}, RenderVertex{points[3], {left, top}, color}};
    return quad;
}

RenderQuad Quads::filled(const AffineTransform& nodeToWorld, const Rect& nodeRect,
                         const std::array<Color4B, 4>& colors) {
    const auto points = corners(nodeToWorld, nodeRect);
    // The texture stays null, which marks the quad as a plain colour fill.
    RenderQuad quad;
    for (size_t index = 0; index < 4; ++index) {
        quad.vertices[index] = {points[index], {}, colors[index]};
    }
    return quad;
}
