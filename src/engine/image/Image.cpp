#include "engine/image/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <fstream>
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

// A stream that keeps what is written to it, for a PNG encoded in memory.
size_t appendToBytes(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 bytesWritten(SDL_RWops* stream) {
    return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}

Sint64 seekToEnd(SDL_RWops* stream, Sint64, int) {
    return bytesWritten(stream);
}

int freeStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

/// The surface as PNG bytes; false, with SDL's error, when it cannot be encoded.
bool encodePng(SDL_Surface* surface, std::string& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        return false;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->write = appendToBytes;
    stream->size = bytesWritten;
    stream->seek = seekToEnd;
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->close = freeStream;
    const bool encoded = IMG_SavePNG_RW(surface, stream, 1) == 0;
    return encoded;
}

}  // namespace

Image::Image(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

std::optional<Image> Image::loadPng(const std::string& path, std::string* error) {
    Surface loaded(decodeImageFile(path), SDL_FreeSurface);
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
    std::string bytes;
    if (!surface || !encodePng(surface.get(), bytes)) {
        Log::print("Unable to save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    // Written in one piece: in the browser every call to the file system from a worker waits
    // for the page's own thread. The last bytes reach the disk only when the file is closed: a
    // full disk says so there.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        Log::print("Unable to save %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}
