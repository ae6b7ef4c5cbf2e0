#include "engine/render/SdlTexture.h"

#include <SDL.h>

#include "platform/Log.h"

std::unique_ptr<SdlTexture> SdlTexture::fromImage(SDL_Renderer* renderer, const Image& image) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             image.width(), image.height());
    if (!texture || SDL_UpdateTexture(texture, nullptr, image.pixels().data(), image.width() * 4) != 0) {
        Log::print("Unable to make a texture of %d x %d: %s", image.width(), image.height(), SDL_GetError());
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::unique_ptr<SdlTexture>(new SdlTexture(texture, image.width(), image.height()));
}

SdlTexture::~SdlTexture() {
    SDL_DestroyTexture(texture_);
}
