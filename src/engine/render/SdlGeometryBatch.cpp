/*
 * Gathers quads into vertex and index lists, one pair per pending call, and hands them to SDL at a
 * flush. add() measures the quad, asks callToJoin() for a pending call that can take it, and opens
 * one with newCall() otherwise. Nothing reaches SDL before flush(), so a change of clip or render
 * target needs a flush first, or the collected quads would be drawn under the new state.
 */
#include "engine/render/SdlGeometryBatch.h"

#include <algorithm>

namespace {

// How far back a quad looks for a call of its texture: the quads of the calls it passes are each
// tested for overlap, so the search stays short.
constexpr size_t kCallsPassed = 8;
// Counted over the passed calls together: two calls of 128 quads can be passed, and one quad more
// ends the search.
constexpr size_t kQuadsPassed = 256;

}  // namespace

void SdlGeometryBatch::add(SDL_Texture* texture, const SDL_Vertex (&corners)[4]) {
    Box box{corners[0].position.x, corners[0].position.y, corners[0].position.x, corners[0].position.y};
    for (const SDL_Vertex& corner : corners) {
        box.left = std::min(box.left, corner.position.x - 1);
        box.top = std::min(box.top, corner.position.y - 1);
        box.right = std::max(box.right, corner.position.x + 1);
        box.bottom = std::max(box.bottom, corner.position.y + 1);
    }
    const bool solid =
        !texture && std::all_of(std::begin(corners), std::end(corners),
                                [](const SDL_Vertex& corner) { return corner.color.a == 255; });
    Call* call = callToJoin(texture, solid, box);
    if (!call) {
        call = &newCall(texture, solid);
    }
    const int first = static_cast<int>(call->vertices.size());
    call->vertices.insert(call->vertices.end(), corners, corners + 4);
    // Two triangles share the diagonal from corner 0 to corner 2. In a call that already holds one
    // quad, first is 4 and the indices are 4, 5, 6, 4, 6, 7.
    for (int corner : {0, 1, 2, 0, 2, 3}) {
        call->indices.push_back(first + corner);
    }
    call->boxes.push_back(box);
}

SdlGeometryBatch::Call* SdlGeometryBatch::callToJoin(SDL_Texture* texture, bool solid, const Box& box) {
    size_t quadsPassed = 0;
    for (size_t index = pending_; index > 0 && pending_ - index < kCallsPassed; --index) {
        Call& call = calls_[index - 1];
        // Tested before the overlap: the quad goes to the end of this call, so it may lie over the
        // call's own quads and still be drawn after them.
        if (call.texture == texture && call.solid == solid) {
            return &call;
        }
        quadsPassed += call.boxes.size();
        if (quadsPassed > kQuadsPassed || std::any_of(call.boxes.begin(), call.boxes.end(),
                                                      [&box](const Box& b) { return b.overlaps(box); })) {
            return nullptr;
        }
    }
    return nullptr;
}

SdlGeometryBatch::Call& SdlGeometryBatch::newCall(SDL_Texture* texture, bool solid) {
    if (pending_ == calls_.size()) {
        // Growing the vector can move the calls, so a Call pointer or reference holds only until
        // the next newCall().
        calls_.emplace_back();
    }
    Call& call = calls_[pending_++];
    call.texture = texture;
    call.solid = solid;
    call.vertices.clear();
    call.indices.clear();
    call.boxes.clear();
    return call;
}

void SdlGeometryBatch::flush() {
    for (size_t index = 0; index < pending_; ++index) {
        const Call& call = calls_[index];
        const SDL_BlendMode fillBlend = call.solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        // fillBlend_ carries over from flush to flush, so code that sets the renderer's draw blend
        // mode elsewhere would put it out of step.
        if (!call.texture && fillBlend != fillBlend_) {
            SDL_SetRenderDrawBlendMode(renderer_, fillBlend);
            fillBlend_ = fillBlend;
        }
        SDL_RenderGeometry(renderer_, call.texture, call.vertices.data(),
                           static_cast<int>(call.vertices.size()), call.indices.data(),
                           static_cast<int>(call.indices.size()));
        ++drawCalls_;
        quads_ += static_cast<int>(call.boxes.size());
    }
    pending_ = 0;
}

void SdlGeometryBatch::setClip(const SDL_Rect* rect) {
    flush();
    SDL_RenderSetClipRect(renderer_, rect);
}
