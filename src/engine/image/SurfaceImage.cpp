/*
 * Decodes image files through SDL_image and delivers the pixels as RGBA, either copied into an
 * Image or kept in an SDL surface. Both file decoding and conversion report failure as an empty
 * result, with SDL's error text passed on when the caller gave a place for it.
 */
#include "engine/image/SurfaceImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

std::optional<Image> imageFromSurface(SDL_Surface* surface, std::string* error) {
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) {
        if (error) {
            *error = SDL_GetError();
        }
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied singly because a surface's pitch may be larger than its width times
        // four, while Image has no padding.
        std::memcpy(image.pixel(0, y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    rowBytes);
    }
    return image;
}

SDL_Surface* decodeImageFile(const std::string& path) {
    // Read in one piece: in the browser every call to the file system from a worker waits for
    // the page's own thread, and a decoder reads a file a little at a time.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The iterators read the buffer without touching the stream's flags, so this sees whether the
    // file opened.
    if (!file.good() && !file.eof()) {
        SDL_SetError("Couldn't open %s", path.c_str());
        return nullptr;
    }
    // The stream reads bytes in place, so they must outlive the decoding. SDL refuses a zero
    // length, so an empty file also ends as nullptr.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes IMG_Load_RW close the stream, whether or not it decodes.
    return stream ? IMG_Load_RW(stream, 1) : nullptr;
}

RgbaSurface loadRgbaSurface(const std::string& path, std::string* error) {
    RgbaSurface loaded(decodeImageFile(path), SDL_FreeSurface);
    if (!loaded) {
        if (error) {
            *error = IMG_GetError();
        }
        return loaded;
    }
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) {
        return loaded;
    }
    // Both surfaces exist during the conversion; the decoded one is freed on return.
    RgbaSurface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba && error) {
        *error = SDL_GetError();
    }
    return rgba;
}
