#include "engine/render/SdlGeometryBatch.h"

void SdlGeometryBatch::add(SDL_Texture* texture, const SDL_Vertex (&corners)[4]) {
    if (texture != texture_) {
        flush();
        texture_ = texture;
    }
    const int first = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    for (int corner : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(first + corner);
    }
}

void SdlGeometryBatch::flush() {
    if (vertices_.empty()) {
        return;
    }
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    ++drawCalls_;
    quads_ += static_cast<int>(vertices_.size() / 4);
    vertices_.clear();
    indices_.clear();
}

void SdlGeometryBatch::setClip(const SDL_Rect* rect) {
    flush();
    SDL_RenderSetClipRect(renderer_, rect);
}
