#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/image/Image.h"

struct SDL_Surface;

/// A copy of an SDL surface of any pixel layout as RGBA. Nothing when SDL cannot convert it (out
/// of memory, a broken surface); the reason goes to `error` when given.
std::optional<Image> imageFromSurface(SDL_Surface* surface, std::string* error = nullptr);

/// An image file decoded as it is (nullptr, with SDL's error, when it cannot be read or decoded).
SDL_Surface* decodeImageFile(const std::string& path);

using RgbaSurface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
/// An image file decoded as an RGBA surface, with no copy where it decodes as RGBA already: an
/// atlas page is large, and each copy on the way to a texture raises the peak memory by its size.
/// Null, with the reason in `error` when given, when the file cannot be read.
RgbaSurface loadRgbaSurface(const std::string& path, std::string* error = nullptr);
