#include "engine/image/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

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
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) {
        if (error) {
            *error = SDL_GetError();
        }
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    image.hasAlpha_ = sourceHasAlpha(loaded.get());
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.pixel(0, y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    rowBytes);
    }
    return image;
}

bool Image::savePng(const std::string& path) const {
    Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                                       32, width_ * 4, SDL_PIXELFORMAT_RGBA32),
                    SDL_FreeSurface);
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        Log::print("Unable to save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}
