#include "engine/image/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "engine/image/SurfaceImage.h"
#include "platform/Log.h"

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

bool sourceHasAlpha(const SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    if (format->palette) {
        // A palette image is transparent through a colour key or palette entries' alpha.
        Uint32 key = 0;
        if (SDL_GetColorKey(const_cast<SDL_Surface*>(surface), &key) == 0) {
            return true;
        }
        for (int i = 0; i < format->palette->ncolors; ++i) {
            if (format->palette->colors[i].a != 255) {
                return true;
            }
        }
        return false;
    }
    return SDL_ISPIXELFORMAT_ALPHA(format->format);
}

}  // namespace

Image::Image(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

std::optional<Image> Image::loadPng(const std::string& path, std::string* error) {
    Surface loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded) {
        if (error) {
            *error = IMG_GetError();
        }
        return std::nullopt;
    }
    std::optional<Image> image = imageFromSurface(loaded.get(), error);
    if (image) {
        image->hasAlpha_ = sourceHasAlpha(loaded.get());
    }
    return image;
}

bool Image::savePng(const std::string& path) const {
    Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                                       32, width_ * 4, SDL_PIXELFORMAT_RGBA32),
                    SDL_FreeSurface);
    if (!surface) {
        Log::print("Unable to save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    // The last bytes reach the disk only when the file is closed: a full disk says so there.
    const bool encoded = file && IMG_SavePNG_RW(surface.get(), file, 0) == 0;
    const bool closed = file && SDL_RWclose(file) == 0;
    if (!encoded || !closed) {
        Log::print("Unable to save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}
