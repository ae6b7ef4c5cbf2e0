#pragma once

#include "engine/image/Image.h"

/// The factors of a blend equation result = source × sourceFactor + destination × destinationFactor.
enum class BlendFactor {
    Zero,
    One,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationAlpha,
    OneMinusDestinationAlpha
};

/// An off-screen RGBA canvas that draws images with explicit blend factors, computed on the
/// CPU with 8-bit rounding as a GPU does; used to make derived images (masks, variants).
///
///     BlendCanvas canvas(base.width(), base.height());
///     canvas.draw(base, 0, 0, BlendFactor::One, BlendFactor::One);
///     canvas.draw(mask, dx, dy, BlendFactor::DestinationAlpha, BlendFactor::Zero);
class BlendCanvas {
public:
    /// A canvas cleared to transparent.
    BlendCanvas(int width, int height) : image_(width, height) {}

    /// Draws `source` with its top-left corner at (left, top) in canvas pixels (rows from the
    /// top); the parts outside the canvas are cut off.
    void draw(const Image& source, int left, int top, BlendFactor sourceFactor,
              BlendFactor destinationFactor);

    const Image& image() const { return image_; }

private:
    Image image_;
};
