#include "engine/FlatQuads.h"

#include <algorithm>
#include <optional>

namespace {

struct Box {
    float left, bottom, right, top;
};

Box boxOf(const RenderQuad& quad) {
    const auto& v = quad.vertices;
    Box box{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
    for (const RenderVertex& corner : v) {
        box = {std::min(box.left, corner.position.x), std::min(box.bottom, corner.position.y),
               std::max(box.right, corner.position.x), std::max(box.top, corner.position.y)};
    }
    return box;
}

bool sameColour(const Color4B& a, const Color4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Corners run lower-left, lower-right, upper-right, upper-left.
bool isFlatRectangle(const RenderQuad& quad) {
    const auto& v = quad.vertices;
    const bool oneColour = std::all_of(
        v.begin(), v.end(), [&](const RenderVertex& corner) { return sameColour(corner.color, v[0].color); });
    return !quad.texture && oneColour && v[0].position.y == v[1].position.y &&
           v[2].position.y == v[3].position.y && v[0].position.x == v[3].position.x &&
           v[1].position.x == v[2].position.x;
}

// Boxes that only share an edge do not overlap: each pixel along it belongs to one of them.
bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The rectangle two boxes make together when they meet along a whole side.
std::optional<Box> joined(const Box& a, const Box& b) {
    if (a.bottom == b.bottom && a.top == b.top && (a.right == b.left || b.right == a.left)) {
        return Box{std::min(a.left, b.left), a.bottom, std::max(a.right, b.right), a.top};
    }
    if (a.left == b.left && a.right == b.right && (a.top == b.bottom || b.top == a.bottom)) {
        return Box{a.left, std::min(a.bottom, b.bottom), a.right, std::max(a.top, b.top)};
    }
    return std::nullopt;
}

RenderQuad filledBox(const Box& box, Color4B colour) {
    RenderQuad quad;
    const Vec2 corners[4] = {
        {box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}, {box.left, box.top}};
    for (size_t i = 0; i < 4; ++i) {
        quad.vertices[i] = {corners[i], {0, 0}, colour};
    }
    return quad;
}

// Joins the flat quad into an earlier one of `out` where it can: it is then drawn at that one's
// turn, which changes no pixel when nothing drawn since overlaps it.
bool joinIntoEarlier(std::vector<RenderQuad>& out, const RenderQuad& quad) {
    const Box box = boxOf(quad);
    for (size_t index = out.size(); index > 0; --index) {
        RenderQuad& earlier = out[index - 1];
        const Box earlierBox = boxOf(earlier);
        if (isFlatRectangle(earlier) && sameColour(earlier.vertices[0].color, quad.vertices[0].color)) {
            if (const std::optional<Box> both = joined(earlierBox, box)) {
                earlier = filledBox(*both, quad.vertices[0].color);
                return true;
            }
        }
        if (overlap(earlierBox, box)) {
            return false;
        }
    }
    return false;
}

}  // namespace

std::vector<RenderQuad> joinedFlatQuads(const std::vector<RenderQuad>& quads) {
    std::vector<RenderQuad> out;
    out.reserve(quads.size());
    for (const RenderQuad& quad : quads) {
        if (!isFlatRectangle(quad) || !joinIntoEarlier(out, quad)) {
            out.push_back(quad);
        }
    }
    return out;
}
