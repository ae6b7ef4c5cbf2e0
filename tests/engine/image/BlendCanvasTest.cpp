/*
 * Checks the blending arithmetic of the canvas on images small enough to work out by hand. Each
 * draw multiplies the source and the pixel already there by their own factors, adds them and
 * stores the result, so the order of draws matters.
 */
#include "engine/image/BlendCanvas.h"

#include <gtest/gtest.h>

#include <array>

#include "ImagePixels.h"

namespace {

// A 4 × 1 "potion": opaque, half transparent, faint, and empty outside its shape.
Image potion() {
    Image image(4, 1);
    const Rgba pixels[4] = {{200, 40, 40, 255}, {200, 40, 40, 128}, {200, 40, 40, 10}, {0, 0, 0, 0}};
    for (int x = 0; x < 4; ++x) {
        for (int c = 0; c < 4; ++c) {
            image.pixel(x, 0)[c] = static_cast<uint8_t>(pixels[x][static_cast<size_t>(c)]);
        }
    }
    return image;
}

TEST(BlendCanvas, AMaskTakesThePotionsShapeAndLeavesTheRestAlone) {
    BlendCanvas canvas(4, 1);
    // The canvas starts transparent, so adding to it copies the potion unchanged.
    canvas.draw(potion(), 0, 0, BlendFactor::One, BlendFactor::One);
    // The mask covers the middle two pixels and the empty one: white at 200 alpha.
    canvas.draw(solidImage(3, 1, {255, 255, 255, 200}), 1, 0, BlendFactor::DestinationAlpha,
                BlendFactor::Zero);

    const Image& result = canvas.image();
    EXPECT_EQ(pixelAt(result, 0, 0), (Rgba{200, 40, 40, 255})) << "outside the mask the potion is unchanged";
    EXPECT_EQ(pixelAt(result, 1, 0), (Rgba{128, 128, 128, 100})) << "255 × 128/255, 200 × 128/255";
    // The alpha is 200 × 10/255 = 7.8, which rounds to 8.
    EXPECT_EQ(pixelAt(result, 2, 0), (Rgba{10, 10, 10, 8}));
    EXPECT_EQ(pixelAt(result, 3, 0), (Rgba{0, 0, 0, 0})) << "outside the potion the result is transparent";
}

TEST(BlendCanvas, AdditiveBlendingSaturates) {
    BlendCanvas canvas(1, 1);
    canvas.draw(solidImage(1, 1, {200, 100, 0, 200}), 0, 0, BlendFactor::One, BlendFactor::One);
    canvas.draw(solidImage(1, 1, {100, 100, 10, 100}), 0, 0, BlendFactor::One, BlendFactor::One);
    // Red would be 200 + 100 = 300 and is held at 255, as is alpha.
    EXPECT_EQ(pixelAt(canvas.image(), 0, 0), (Rgba{255, 200, 10, 255}));
}

TEST(BlendCanvas, SourceOverBlendsByTheSourcesAlpha) {
    BlendCanvas canvas(1, 1);
    canvas.draw(solidImage(1, 1, {0, 0, 255, 255}), 0, 0, BlendFactor::One, BlendFactor::Zero);
    canvas.draw(solidImage(1, 1, {255, 0, 0, 51}), 0, 0, BlendFactor::SourceAlpha,
                BlendFactor::OneMinusSourceAlpha);
    // An alpha of 51 is a fifth: red 255/5 = 51, blue 255 × 4/5 = 204. Alpha blends by the same
    // factors: 51/5 + 204 = 214.2.
    EXPECT_EQ(pixelAt(canvas.image(), 0, 0), (Rgba{51, 0, 204, 214}));
}

TEST(BlendCanvas, ImagesOverTheEdgeAreCutOff) {
    BlendCanvas canvas(2, 2);
    // Covers columns -2 to 0 and rows 1 to 3, so only pixel (0, 1) lies on the canvas.
    canvas.draw(solidImage(3, 3, {9, 9, 9, 9}), -2, 1, BlendFactor::One, BlendFactor::Zero);
    EXPECT_EQ(pixelAt(canvas.image(), 0, 1), (Rgba{9, 9, 9, 9}));
    EXPECT_EQ(pixelAt(canvas.image(), 1, 1), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(canvas.image(), 0, 0), (Rgba{0, 0, 0, 0}));
}

}  // namespace
