#pragma once

#include <optional>
#include <string>

#include "engine/image/Image.h"

struct SDL_Surface;

/// A copy of an SDL surface of any pixel layout as RGBA. Nothing when SDL cannot convert it (out
/// of memory, a broken surface); the reason goes to `error` when given.
std::optional<Image> imageFromSurface(SDL_Surface* surface, std::string* error = nullptr);
