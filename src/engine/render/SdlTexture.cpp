/*
 * Uploads RGBA pixels as static, linearly filtered textures and hands out rectangles of them as
 * textures. A texture built from pixels owns its SDL handle; a region borrows the handle and holds
 * its page instead.
 */
#include "engine/render/SdlTexture.h"

#include "platform/Log.h"

std::unique_ptr<SdlTexture> SdlTexture::fromImage(SDL_Renderer* renderer, const Image& image) {
    // Image rows are passed as tightly packed, four bytes a pixel: a width of 10 gives a pitch of
    // 40.
    return fromRgbaPixels(renderer, image.width(), image.height(), image.pixels().data(), image.width() * 4);
}

std::unique_ptr<SdlTexture> SdlTexture::fromRgbaPixels(SDL_Renderer* renderer, int width, int height,
                                                       const void* pixels, int pitch) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture || SDL_UpdateTexture(texture, nullptr, pixels, pitch) != 0) {
        Log::print("Unable to make a texture of %d x %d: %s", width, height, SDL_GetError());
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::unique_ptr<SdlTexture>(new SdlTexture(
        texture, {0, 0, width, height}, static_cast<float>(width), static_cast<float>(height), nullptr));
}

std::shared_ptr<SdlTexture> SdlTexture::region(std::shared_ptr<SdlTexture> page, const SDL_Rect& rect) {
    SDL_Texture* texture = page->texture_;
    // The handle and size are read before page is moved from.
    const float width = page->pageWidth_, height = page->pageHeight_;
    return std::shared_ptr<SdlTexture>(new SdlTexture(texture, rect, width, height, std::move(page)));
}

SdlTexture::~SdlTexture() {
    // A region leaves the handle to its page, so it is destroyed once.
    if (!page_) {
        SDL_DestroyTexture(texture_);
    }
}
