// Joining flat quads changes how many quads a layer hands the renderer, never a pixel: each case
// is painted both ways on a small grid of pixels and compared.
#include "engine/FlatQuads.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/AffineTransform.h"
#include "engine/Quads.h"

namespace {

constexpr int kSide = 12;
using Canvas = std::array<std::array<std::array<float, 3>, kSide>, kSide>;

// Blends each quad's box over the pixels whose centres lie inside it, in order (every quad here
// is an axis-aligned rectangle; a gradient is painted in its first corner's colour, which is
// enough to see one moved or merged).
Canvas paint(const std::vector<RenderQuad>& quads) {
    Canvas canvas{};
    for (const RenderQuad& quad : quads) {
        const Vec2 low = quad.vertices[0].position, high = quad.vertices[2].position;
        const Color4B colour = quad.vertices[0].color;
        const float alpha = colour.a / 255.0f;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const float cx = x + 0.5f, cy = y + 0.5f;
                if (cx < low.x || cx >= high.x || cy < low.y || cy >= high.y) {
                    continue;
                }
                const float channels[3] = {float(colour.r), float(colour.g), float(colour.b)};
                for (int c = 0; c < 3; ++c) {
                    canvas[y][x][c] = channels[c] * alpha + canvas[y][x][c] * (1 - alpha);
                }
            }
        }
    }
    return canvas;
}

RenderQuad flat(float x, float y, float w, float h, Color4B colour) {
    return Quads::filled(AffineTransform::identity(), Rect(x, y, w, h), {colour, colour, colour, colour});
}

const Color4B kBlue{0, 50, 90, 220};
const Color4B kBeige{240, 220, 160, 255};
const Color4B kShadow{0, 0, 0, 150};

struct Case {
    std::string name;
    std::vector<RenderQuad> quads;
    size_t joinedCount;
};

TEST(FlatQuads, JoinedQuadsPaintTheSamePixels) {
    const RenderQuad gradient =
        Quads::filled(AffineTransform::identity(), Rect(4, 0, 4, 4), {kBlue, kBlue, kBeige, kBeige});
    const std::vector<Case> cases = {
        {"a row of squares", {flat(0, 0, 2, 2, kBlue), flat(2, 0, 2, 2, kBlue), flat(4, 0, 2, 2, kBlue)}, 1},
        {"a block of squares row by row",
         {flat(0, 0, 3, 3, kBlue), flat(3, 0, 3, 3, kBlue), flat(0, 3, 3, 3, kBlue), flat(3, 3, 3, 3, kBlue)},
         2},
        {"a frame's line over its shadow, piece by piece",
         {flat(1, 0, 4, 2, kShadow), flat(0, 1, 4, 2, kBeige), flat(5, 0, 4, 2, kShadow),
          flat(4, 1, 4, 2, kBeige)},
         2},
        {"a square under a band drawn before the next",
         {flat(0, 0, 3, 3, kBlue), flat(2, 1, 6, 1, kShadow), flat(3, 0, 3, 3, kBlue)},
         3},
        {"a band between two squares, clear of the second",
         {flat(0, 0, 3, 3, kBlue), flat(0, 4, 9, 2, kShadow), flat(3, 0, 3, 3, kBlue)},
         2},
        {"squares of two colours", {flat(0, 0, 3, 3, kBlue), flat(3, 0, 3, 3, kBeige)}, 2},
        {"squares meeting along part of a side", {flat(0, 0, 3, 3, kBlue), flat(3, 0, 3, 2, kBlue)}, 2},
        {"a square beside a gradient", {flat(0, 0, 4, 4, kBlue), gradient}, 2},
        {"overlapping squares of one colour", {flat(0, 0, 4, 4, kBlue), flat(2, 0, 4, 4, kBlue)}, 2},
    };
    for (const Case& c : cases) {
        const std::vector<RenderQuad> joined = joinedFlatQuads(c.quads);
        EXPECT_EQ(joined.size(), c.joinedCount) << c.name;
        EXPECT_EQ(paint(joined), paint(c.quads)) << c.name;
    }
}

}  // namespace
