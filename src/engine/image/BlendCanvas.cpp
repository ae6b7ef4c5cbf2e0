/*
 * Draws one image over the canvas in integer arithmetic. The rectangle is first clipped to the
 * canvas, then each remaining pixel gets its two factors from the alpha values, and these weigh
 * all four channels, alpha included.
 */
#include "engine/image/BlendCanvas.h"

#include <algorithm>

namespace {

// A factor as a fraction of 255, for the pixel pair it applies to.
int factorValue(BlendFactor factor, const uint8_t* source, const uint8_t* destination) {
    switch (factor) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SourceAlpha:
            return source[3];
        case BlendFactor::OneMinusSourceAlpha:
            return 255 - source[3];
        case BlendFactor::DestinationAlpha:
            return destination[3];
        case BlendFactor::OneMinusDestinationAlpha:
            return 255 - destination[3];
    }
    return 0;
}

// Adding 127 before dividing rounds to the nearest value: 100 × 129 / 255 is 50.6 and gives 51,
// where plain division would give 50.
int scaled(int channel, int factor) {
    return (channel * factor + 127) / 255;
}

}  // namespace

void BlendCanvas::draw(const Image& source, int left, int top, BlendFactor sourceFactor,
                       BlendFactor destinationFactor) {
    const int firstX = std::max(0, left);
    const int firstY = std::max(0, top);
    // A 10-pixel-wide source at left -3 covers canvas columns 0 to 6 and is read from its column
    // 3. With no overlap the loops do not run.
    const int endX = std::min(image_.width(), left + source.width());
    const int endY = std::min(image_.height(), top + source.height());
    for (int y = firstY; y < endY; ++y) {
        for (int x = firstX; x < endX; ++x) {
            const uint8_t* s = source.pixel(x - left, y - top);
            uint8_t* d = image_.pixel(x, y);
            const int fs = factorValue(sourceFactor, s, d);
            const int fd = factorValue(destinationFactor, s, d);
            for (int c = 0; c < 4; ++c) {
                // The sum can pass a byte: 200 + 100 under One and One stays at 255 instead of
                // wrapping to 44.
                d[c] = static_cast<uint8_t>(std::min(255, scaled(s[c], fs) + scaled(d[c], fd)));
            }
        }
    }
}
