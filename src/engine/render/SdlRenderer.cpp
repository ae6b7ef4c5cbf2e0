#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/RenderQuad.h"
#include "engine/render/SdlRenderTarget.h"
#include "engine/render/SdlTexture.h"

SdlRenderer::SdlRenderer(SdlRenderTarget& target) : target_(target), batch_(target.renderer()) {}

void SdlRenderer::beginFrame() {
    targetHeight_ = static_cast<float>(target_.height());
    clips_.clear();
    batch_.setClip(nullptr);
    // Quads without a texture (colour and gradient layers) blend by the renderer's draw mode,
    // which SDL starts at no blending: a shadow would punch its own colour through.
    SDL_SetRenderDrawBlendMode(target_.renderer(), SDL_BLENDMODE_BLEND);
}

void SdlRenderer::endFrame() {
    batch_.flush();
    batch_.setClip(nullptr);
}

SDL_FPoint SdlRenderer::toPixels(Vec2 point) const {
    return {point.x, targetHeight_ - point.y};
}

void SdlRenderer::drawQuad(const RenderQuad& quad) {
    const auto* texture = dynamic_cast<const SdlTexture*>(quad.texture);
    const float width = texture ? static_cast<float>(texture->width()) : 1.0f;
    const float height = texture ? static_cast<float>(texture->height()) : 1.0f;
    SDL_Vertex corners[4];
    for (size_t i = 0; i < 4; ++i) {
        const RenderVertex& vertex = quad.vertices[i];
        corners[i].position = toPixels(vertex.position);
        corners[i].color = {vertex.color.r, vertex.color.g, vertex.color.b, vertex.color.a};
        corners[i].tex_coord = {vertex.texturePixel.x / width, vertex.texturePixel.y / height};
    }
    batch_.add(texture ? texture->handle() : nullptr, corners);
}

void SdlRenderer::pushClip(const Rect& windowRect) {
    const SDL_FPoint topLeft = toPixels({windowRect.minX(), windowRect.maxY()});
    const SDL_FPoint bottomRight = toPixels({windowRect.maxX(), windowRect.minY()});
    SDL_Rect clip{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)), 0, 0};
    clip.w = static_cast<int>(std::ceil(bottomRight.x)) - clip.x;
    clip.h = static_cast<int>(std::ceil(bottomRight.y)) - clip.y;
    // A clip inside another is limited by it, as nested scroll views expect.
    if (!clips_.empty()) {
        SDL_Rect inner{};
        if (!SDL_IntersectRect(&clips_.back(), &clip, &inner)) {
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
    batch_.setClip(clips_.empty() ? nullptr : &clips_.back());
}
