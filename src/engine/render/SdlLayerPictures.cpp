/*
 * Decides whether a kept texture can stand in for a layer's quads. The first lookup of a revision
 * only records it, the next makes a texture and reports it fresh, and later ones return that
 * texture while the area stays the same. endFrame() belongs after a frame's lookups, because it
 * clears the marks that tell used pictures from unused ones.
 */
#include "engine/render/SdlLayerPictures.h"

#include "platform/Log.h"

namespace {

SDL_BlendMode premultipliedBlend() {
    // The source factor is one because the colours already carry their alpha: half-clear red is
    // stored as about (128, 0, 0, 128), and multiplying again would darken it to 64.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

bool sameArea(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

void destroy(SDL_Texture* texture) {
    if (texture) {
        SDL_DestroyTexture(texture);
    }
}

}  // namespace

// Has to run while the renderer exists, since SDL destroys a renderer's textures along with it.
SdlLayerPictures::~SdlLayerPictures() {
    for (const auto& [revision, picture] : pictures_) {
        destroy(picture.texture);
    }
}

SdlLayerPictures::Lookup SdlLayerPictures::pictureFor(uint64_t revision, const SDL_Rect& area) {
    if (!supported_) {
        return {};
    }
    const auto found = pictures_.find(revision);
    if (found == pictures_.end()) {
        pictures_[revision] = {nullptr, area, true};
        return {};
    }
    Picture& picture = found->second;
    picture.drawn = true;
    if (picture.texture && sameArea(picture.area, area)) {
        return {picture.texture, false};
    }
    // The texture has the size and content of the old area, so a moved or resized area needs a new
    // one drawn afresh.
    destroy(picture.texture);
    picture = {makeTexture(area), area, true};
    return {picture.texture, picture.texture != nullptr};
}

SDL_Texture* SdlLayerPictures::makeTexture(const SDL_Rect& area) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, area.w, area.h);
    if (!texture) {
        Log::print("Static layers are drawn quad by quad: %s", SDL_GetError());
        supported_ = false;
        return nullptr;
    }
    // Shown pixel for pixel where it was drawn.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    if (SDL_SetTextureBlendMode(texture, premultipliedBlend()) != 0) {
        // SDL's software renderer: nothing to report, the layers are drawn as they always were.
        SDL_DestroyTexture(texture);
        // Lookups stop here for good; earlier pictures are no longer marked as drawn, so
        // endFrame() drops them.
        supported_ = false;
        return nullptr;
    }
    return texture;
}

void SdlLayerPictures::endFrame() {
    for (auto entry = pictures_.begin(); entry != pictures_.end();) {
        Picture& picture = entry->second;
        if (!picture.drawn) {
            destroy(picture.texture);
            entry = pictures_.erase(entry);
            continue;
        }
        picture.drawn = false;
        ++entry;
    }
}
