#pragma once

// Pixel helpers for tests that build small images by hand and read the results back.

#include <array>
#include <cstdint>

#include "engine/image/Image.h"

using Rgba = std::array<int, 4>;

inline void setPixel(Image& image, int x, int y, const Rgba& colour) {
    for (int c = 0; c < 4; ++c) {
        image.pixel(x, y)[c] = static_cast<uint8_t>(colour[static_cast<size_t>(c)]);
    }
}

inline Rgba pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

inline Image solidImage(int width, int height, const Rgba& colour) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            setPixel(image, x, y, colour);
        }
    }
    return image;
}
