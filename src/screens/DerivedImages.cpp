/*
 * Turns images into white, grey or masked PNG variants. Each save function loads its sources
 * through one checked loader, converts them in memory and writes the result under a name built
 * from the game's path; the full source path serves only for reading. A failed load returns false
 * before anything is written.
 */
#include "screens/DerivedImages.h"

#include <algorithm>
#include <optional>

#include "engine/image/BlendCanvas.h"
#include "engine/image/Image.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace DerivedImages {
namespace {

// The part after the last '/': "Potions/red_potion.png" gives "red_potion.png".
std::string fileName(const std::string& path) {
    const auto pieces = CGameData::split(path, '/');
    return pieces.empty() ? path : pieces.back();
}

// Loads a source image; one that cannot be read, or lacks the alpha channel its conversion
// depends on, is logged and gives nothing.
std::optional<Image> loadSource(const std::string& file, bool needsAlpha = true) {
    std::string error;
    auto image = Image::loadPng(file, &error);
    if (!image) {
        Log::print("Derived image skipped: cannot load %s (%s)", file.c_str(), error.c_str());
        return std::nullopt;
    }
    if (needsAlpha && !image->hasAlpha()) {
        Log::print("Derived image skipped: %s has no alpha channel", file.c_str());
        return std::nullopt;
    }
    return image;
}

template <typename Change>
void forEachPixelAbove(Image& image, int alphaThreshold, Change change) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            uint8_t* pixel = image.pixel(x, y);
            // Byte 3 is alpha. The test is strict, so a pixel exactly at the threshold keeps its
            // colour.
            if (pixel[3] > alphaThreshold) {
                change(pixel);
            }
        }
    }
}

}  // namespace

std::string whiteName(const std::string& path) {
    return "white_" + fileName(path);
}

std::string grayName(const std::string& path) {
    const auto pieces = CGameData::split(path, '/');
    // Only a path of exactly two pieces loses its folder.
    return "gray_" + (pieces.size() == 2 ? pieces[1] : path);
}

std::string maskedName(const std::string& potionPath, const std::string& variant) {
    return variant + "_" + fileName(potionPath);
}

void whiten(Image& image) {
    forEachPixelAbove(image, 50, [](uint8_t* pixel) { pixel[0] = pixel[1] = pixel[2] = 255; });
}

void grayScale(Image& image, float factor) {
    forEachPixelAbove(image, 100, [factor](uint8_t* pixel) {
        // Each weighted channel is rounded to single precision before the sum, as the
        // original float arithmetic gives.
        const float red = 0.2126f * static_cast<float>(pixel[0]);
        const float green = 0.7152f * static_cast<float>(pixel[1]);
        const float blue = 0.0722f * static_cast<float>(pixel[2]);
        const float luma = red + green + blue;
        // The luma is cut to a whole number before the factor and again after it: (100, 200, 50)
        // gives 167.91, then 167, and with factor 1.5 250.5 becomes 250; without the first cut it
        // would be 251.
        int gray = static_cast<int>(static_cast<float>(static_cast<int>(luma)) * factor);
        // Clamping before the narrowing cast keeps results above 255 from wrapping; pure red at
        // factor 1 gives 54 and is raised to 125.
        gray = std::clamp(gray, 125, 255);
        pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(gray);
    });
}

Image masked(const Image& potion, const Image& mask) {
    BlendCanvas canvas(potion.width(), potion.height());
    canvas.draw(potion, 0, 0, BlendFactor::One, BlendFactor::One);
    // The potion must already be on the canvas, since its alpha there scales the mask. The zero
    // factor drops the potion's own colour wherever the mask is drawn. A 60-wide mask on a
    // 100-wide potion starts at 20; a wider mask gets a negative offset.
    canvas.draw(mask, (potion.width() - mask.width()) / 2, (potion.height() - mask.height()) / 2,
                BlendFactor::DestinationAlpha, BlendFactor::Zero);
    return canvas.image();
}

bool saveAsWhite(const std::string& sourceFile, const std::string& path, const std::string& outputDir) {
    auto image = loadSource(sourceFile);
    if (!image) {
        return false;
    }
    whiten(*image);
    return image->savePng(outputDir + whiteName(path));
}

bool saveAsGrayScale(const std::string& sourceFile, const std::string& path, float factor,
                     const std::string& outputDir) {
    auto image = loadSource(sourceFile);
    if (!image) {
        return false;
    }
    grayScale(*image, factor);
    return image->savePng(outputDir + grayName(path));
}

bool saveMasked(const std::string& potionFile, const std::string& maskFile, const std::string& potionPath,
                const std::string& variant, const std::string& outputDir) {
    const auto potion = loadSource(potionFile);
    // The mask is loaded only after the potion succeeds, so testing `mask` alone covers both
    // failures. It may lack an alpha channel, because the blend takes its weight from the potion.
    const auto mask = potion ? loadSource(maskFile, false) : std::nullopt;
    if (!mask) {
        return false;
    }
    return masked(*potion, *mask).savePng(outputDir + maskedName(potionPath, variant));
}

}  // namespace DerivedImages
