#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/image/AtlasFrames.h"
#include "engine/image/Image.h"

/// Images packed side by side on one page, as the asset generator packs the game's images: in
/// rows, tallest first, each image in the first row with room for it, surrounded by two copies
/// of its own edge pixels (so filtering at its border reads what it would from the image alone),
/// never rotated, the page's sides powers of two (so texture coordinates are exact).
struct AtlasPage {
    Image page{1, 1};
    /// Where each image lies (`page` names the page's file).
    std::map<std::string, AtlasFrame> frames;
};

/// Packs the images by name onto a page saved as `pageFile`; an image that does not fit a
/// 2048 × 2048 page is left out. Nothing when no image fits.
std::optional<AtlasPage> packAtlasPage(const std::map<std::string, Image>& images,
                                       const std::string& pageFile);
