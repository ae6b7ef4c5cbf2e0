/*
 * Turns engine quads into SDL vertices in the pixels of whatever is being drawn into, leaves out
 * those that cannot be seen and passes the rest to the batch. drawQuad() and a layer shown as a
 * picture both go through addCorners(), which tests against visible_ and splits large quads.
 * origin_ and visible_ describe the current target: drawInto() changes them for a layer's texture
 * and puts them back afterwards. Drawing belongs between beginFrame(), which sets the height used
 * to flip y, and endFrame(), which flushes what is left.
 */
#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/RenderQuad.h"
#include "engine/render/SdlRenderTarget.h"
#include "engine/render/SdlTexture.h"

// The target is held by reference and its renderer is shared with the batch and the pictures, so
// the target must outlive this object.
SdlRenderer::SdlRenderer(SdlRenderTarget& target)
    : target_(target), batch_(target.renderer()), pictures_(target.renderer()) {}

void SdlRenderer::beginFrame() {
    // Read once a frame, so a new target height reaches toPixels() only at the next beginFrame().
    // Clips left on the stack by the last frame are dropped with it.
    targetHeight_ = static_cast<float>(target_.height());
    clips_.clear();
    applyClip();
    drawsBefore_ = batch_.drawCalls();
    quadsBefore_ = batch_.quads();
}

void SdlRenderer::endFrame() {
    batch_.flush();
    batch_.setClip(nullptr);
    pictures_.endFrame();
    // The batch counts only when it flushes, so the difference is taken after that: 130 calls now
    // against 120 at the start make 10 for the frame.
    lastFrame_ = {batch_.drawCalls() - drawsBefore_, batch_.quads() - quadsBefore_};
}

SDL_FPoint SdlRenderer::toPixels(Vec2 point) const {
    // With a height of 960 and no origin, point (10, 900) lands on pixel (10, 60); while drawing
    // into a picture whose area starts at (8, 50), it lands on (2, 10).
    return {point.x - static_cast<float>(origin_.x), targetHeight_ - point.y - static_cast<float>(origin_.y)};
}

void SdlRenderer::drawQuad(const RenderQuad& quad) {
    // Every quad blends by its alpha, so one that is clear at all four corners changes nothing.
    const bool clear = std::all_of(quad.vertices.begin(), quad.vertices.end(),
                                   [](const RenderVertex& vertex) { return vertex.color.a == 0; });
    if (clear) {
        return;
    }
    // A quad without a texture gives null here too, and is then filled with its vertex colours.
    const auto* texture = dynamic_cast<const SdlTexture*>(quad.texture);
    SDL_Vertex corners[4];
    for (size_t i = 0; i < 4; ++i) {
        const RenderVertex& vertex = quad.vertices[i];
        corners[i].position = toPixels(vertex.position);
        corners[i].color = {vertex.color.r, vertex.color.g, vertex.color.b, vertex.color.a};
        corners[i].tex_coord = texture
                                   ? texture->textureCoordinate(vertex.texturePixel.x, vertex.texturePixel.y)
                                   : SDL_FPoint{vertex.texturePixel.x, vertex.texturePixel.y};
    }
    addCorners(texture ? texture->handle() : nullptr, corners);
}

namespace {

// Quads wider or taller than this go to SDL in quarters: SDL's software renderer draws large
// textured triangles with pieces cut off (a screen-sized bubble on a large tablet).
constexpr float kLargestQuadSide = 768.0f;

SDL_Vertex between(const SDL_Vertex& a, const SDL_Vertex& b) {
    // The sum is an int, so it cannot overflow a byte, and equal values stay equal: 255 and 255
    // give 511 / 2 = 255. The quarters of an opaque quad therefore stay opaque and still count as
    // solid in the batch.
    const auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
            {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
             mid(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

}  // namespace

void SdlRenderer::addCorners(SDL_Texture* texture, const SDL_Vertex (&c)[4]) {
    float minX = c[0].position.x, maxX = minX, minY = c[0].position.y, maxY = minY;
    for (const SDL_Vertex& corner : c) {
        minX = std::min(minX, corner.position.x);
        maxX = std::max(maxX, corner.position.x);
        minY = std::min(minY, corner.position.y);
        maxY = std::max(maxY, corner.position.y);
    }
    // A quad wholly outside the window or the clip covers no pixel (the map's far-off buttons).
    const auto left = static_cast<float>(visible_.x), top = static_cast<float>(visible_.y);
    // Touching an edge is not enough to be seen: in a window 540 wide, a quad from x 540 to 600 is
    // dropped, while one starting at 539.5 is kept.
    if (maxX <= left || maxY <= top || minX >= left + static_cast<float>(visible_.w) ||
        minY >= top + static_cast<float>(visible_.h)) {
        return;
    }
    if (maxX - minX <= kLargestQuadSide && maxY - minY <= kLargestQuadSide) {
        batch_.add(texture, c);
        return;
    }
    // Corners run 0 → 1 → 2 → 3 around the quad; the quarters meet at its centre.
    const SDL_Vertex e01 = between(c[0], c[1]), e12 = between(c[1], c[2]), e23 = between(c[2], c[3]),
                     e30 = between(c[3], c[0]), centre = between(e01, e23);
    // Each quarter lists its corners in the same order as the whole quad, as the batch expects.
    const SDL_Vertex quarters[4][4] = {{c[0], e01, centre, e30},
                                       {e01, c[1], e12, centre},
                                       {centre, e12, c[2], e23},
                                       {e30, centre, e23, c[3]}};
    for (const auto& quarter : quarters) {
        // A quarter may still be too large, so it goes through the same tests: a side of 2000
        // becomes 1000, then 500. Quarters that fall outside the visible area are dropped on the
        // way.
        addCorners(texture, quarter);
    }
}

// The y axis flips, so the rectangle's maxY gives the top edge. The answer holds for the clip in
// force at the time of the call.
bool SdlRenderer::mayShow(const Rect& worldRect) const {
    const SDL_FPoint topLeft = toPixels({worldRect.minX(), worldRect.maxY()});
    const SDL_FPoint bottomRight = toPixels({worldRect.maxX(), worldRect.minY()});
    // A pixel's margin: the quads drawn there are rounded on their own way to the same bounds.
    const auto left = static_cast<float>(visible_.x) - 1, top = static_cast<float>(visible_.y) - 1;
    const auto right = static_cast<float>(visible_.x + visible_.w) + 1;
    const auto bottom = static_cast<float>(visible_.y + visible_.h) + 1;
    return bottomRight.x > left && bottomRight.y > top && topLeft.x < right && topLeft.y < bottom;
}

void SdlRenderer::pushClip(const Rect& windowRect) {
    const SDL_FPoint topLeft = toPixels({windowRect.minX(), windowRect.maxY()});
    const SDL_FPoint bottomRight = toPixels({windowRect.maxX(), windowRect.minY()});
    // Rounded outwards so that partly covered pixels stay inside: edges at 10.4 and 20.2 give x 10
    // and a width of 21 - 10 = 11.
    SDL_Rect clip{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)), 0, 0};
    clip.w = static_cast<int>(std::ceil(bottomRight.x)) - clip.x;
    clip.h = static_cast<int>(std::ceil(bottomRight.y)) - clip.y;
    // A clip inside another is limited by it, as nested scroll views expect.
    if (!clips_.empty()) {
        SDL_Rect inner{};
        if (!SDL_IntersectRect(&clips_.back(), &clip, &inner)) {
            // A clip that misses its parent is still pushed, with no size, so that the matching
            // popClip() removes this entry and not the parent's.
            inner = {clip.x, clip.y, 0, 0};
        }
        clip = inner;
    }
    clips_.push_back(clip);
    applyClip();
}

void SdlRenderer::popClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    applyClip();
}

void SdlRenderer::applyClip() {
    // setClip() first flushes the quads collected under the old clip. visible_ has to change along
    // with SDL's clip, or addCorners() would drop quads by the wrong bounds.
    batch_.setClip(clips_.empty() ? nullptr : &clips_.back());
    visible_ = clips_.empty() ? SDL_Rect{0, 0, target_.width(), target_.height()} : clips_.back();
}

namespace {

// A picture costs a blend of each of its pixels every frame. Where a layer's quads cover its area
// less than twice over (a board's squares, a thin frame), drawing them costs less than that: a
// software rasteriser is bound by the pixels it blends.
constexpr double kOverdrawWorthAPicture = 2.0;

SDL_Rect boundsOf(float minX, float minY, float maxX, float maxY) {
    // The smallest whole-pixel rectangle around the bounds: 1.2 to 3.5 gives left 1 and width 4 -
    // 1 = 3.
    const int left = static_cast<int>(std::floor(minX)), top = static_cast<int>(std::floor(minY));
    return {left, top, static_cast<int>(std::ceil(maxX)) - left, static_cast<int>(std::ceil(maxY)) - top};
}

double pixelsOf(const SDL_Rect& rect) {
    return static_cast<double>(rect.w) * static_cast<double>(rect.h);
}

}  // namespace

void SdlRenderer::drawLayer(const LayerPicture& picture) {
    const std::optional<LayerExtent> extent = extentOf(picture.quads);
    if (!extent) {
        return;
    }
    // An area of 100 by 100 needs at least 20,000 covered pixels to go on. A layer turned away
    // here is not looked up, so a picture it had earlier is dropped at the end of the frame.
    if (extent->coveredPixels < kOverdrawWorthAPicture * pixelsOf(extent->area)) {
        Renderer::drawLayer(picture);
        return;
    }
    const SDL_Rect& area = extent->area;
    const SdlLayerPictures::Lookup kept = pictures_.pictureFor(picture.revision, area);
    if (!kept.texture) {
        Renderer::drawLayer(picture);
        return;
    }
    if (kept.fresh) {
        drawInto(kept.texture, area, picture.quads);
    }
    const auto left = static_cast<float>(area.x), top = static_cast<float>(area.y);
    const float right = left + static_cast<float>(area.w), bottom = top + static_cast<float>(area.h);
    const SDL_Color white{255, 255, 255, 255};
    // The corners are already in frame pixels and so skip toPixels(). The picture's top row is at
    // texture coordinate 0, so the lower corners take 1, and white leaves its colours unchanged.
    const SDL_Vertex corners[4] = {{{left, bottom}, white, {0, 1}},
                                   {{right, bottom}, white, {1, 1}},
                                   {{right, top}, white, {1, 0}},
                                   {{left, top}, white, {0, 0}}};
    addCorners(kept.texture, corners);
}

std::optional<SdlRenderer::LayerExtent> SdlRenderer::extentOf(const std::vector<RenderQuad>& quads) const {
    // Measured against the whole window rather than the current clip, so a changing clip neither
    // alters the area nor forces a new picture.
    const SDL_Rect window{0, 0, target_.width(), target_.height()};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    double covered = 0;
    for (const RenderQuad& quad : quads) {
        float quadMinX = INFINITY, quadMinY = INFINITY, quadMaxX = -INFINITY, quadMaxY = -INFINITY;
        for (const RenderVertex& vertex : quad.vertices) {
            const SDL_FPoint pixel = toPixels(vertex.position);
            quadMinX = std::min(quadMinX, pixel.x);
            quadMaxX = std::max(quadMaxX, pixel.x);
            quadMinY = std::min(quadMinY, pixel.y);
            quadMaxY = std::max(quadMaxY, pixel.y);
        }
        const SDL_Rect bounds = boundsOf(quadMinX, quadMinY, quadMaxX, quadMaxY);
        SDL_Rect seen{};
        if (SDL_IntersectRect(&bounds, &window, &seen)) {
            // Overlaps add up: two quads over the same 100 by 100 pixels count as 20,000. Parts
            // outside the window count for nothing.
            covered += pixelsOf(seen);
        }
        minX = std::min(minX, quadMinX);
        maxX = std::max(maxX, quadMaxX);
        minY = std::min(minY, quadMinY);
        maxY = std::max(maxY, quadMaxY);
    }
    // Must come before the bounds below: without quads the limits are still infinite, and those do
    // not convert to int.
    if (quads.empty()) {
        return std::nullopt;
    }
    const SDL_Rect bounds = boundsOf(minX, minY, maxX, maxY);
    LayerExtent extent{{}, covered};
    if (!SDL_IntersectRect(&bounds, &window, &extent.area)) {
        return std::nullopt;
    }
    return extent;
}

void SdlRenderer::drawInto(SDL_Texture* picture, const SDL_Rect& area, const std::vector<RenderQuad>& quads) {
    SDL_Renderer* renderer = target_.renderer();
    // The quads collected so far belong to the frame, so they are drawn before the target changes.
    batch_.flush();
    SDL_SetRenderTarget(renderer, picture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    batch_.setClip(nullptr);
    // Window pixel (area.x, area.y) becomes the picture's (0, 0): with area.x at 100, pixel 130
    // falls in column 30. The window's clips do not apply here, so the picture holds the layer
    // over its whole area.
    origin_ = {area.x, area.y};
    visible_ = {0, 0, area.w, area.h};
    for (const RenderQuad& quad : quads) {
        drawQuad(quad);
    }
    // The layer's quads must reach SDL while the picture is still the target; flushed later, they
    // would land on the frame.
    batch_.flush();
    origin_ = {};
    // Back on the frame, with the frame's clip.
    SDL_SetRenderTarget(renderer, nullptr);
    applyClip();
}
