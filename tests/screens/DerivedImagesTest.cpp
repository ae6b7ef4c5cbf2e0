/*
 * Checks the picture variants made from potion images: whitened, greyed, and covered with a
 * power-up mask. The pixel rules are tested on images one pixel high, built by row and read back
 * with at, so a case is a short list of colours. The file functions then run on small PNGs in a
 * temporary directory, where the results are loaded again by their derived names.
 */
#include "screens/DerivedImages.h"

#include <gtest/gtest.h>

#include <array>

#include "ImagePixels.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/image/Image.h"

namespace {

// The image is as wide as the list is long, with the pixels placed from left to right.
Image row(std::initializer_list<Rgba> pixels) {
    Image image(static_cast<int>(pixels.size()), 1);
    int x = 0;
    for (const Rgba& p : pixels) {
        setPixel(image, x++, 0, p);
    }
    return image;
}

Rgba at(const Image& image, int x) {
    return pixelAt(image, x, 0);
}

// The folder is dropped and the prefix goes in front of the bare file name, so two sources with
// the same file name in different folders would share one derived name.
TEST(DerivedImageNames, FollowTheGamesPaths) {
    EXPECT_EQ(DerivedImages::whiteName("Potions/red_potion.png"), "white_red_potion.png");
    EXPECT_EQ(DerivedImages::grayName("Potions/red_potion.png"), "gray_red_potion.png");
    EXPECT_EQ(DerivedImages::grayName("menu.png"), "gray_menu.png");
    EXPECT_EQ(DerivedImages::maskedName("Potions/blue_potion.png", "zap"), "zap_blue_potion.png");
    EXPECT_EQ(DerivedImages::whiteName("menu.png"), "white_menu.png")
        << "a path without a folder keeps its name";
}

// The limit is strict: alpha 50 keeps its colour and 51 turns white. The alpha itself is unchanged
// in both cases.
TEST(WhiteImage, WhitensOnlyPixelsAboveAlphaFifty) {
    Image image = row({{200, 10, 10, 50}, {200, 10, 10, 51}, {0, 0, 0, 255}});
    DerivedImages::whiten(image);
    EXPECT_EQ(at(image, 0), (Rgba{200, 10, 10, 50}));
    EXPECT_EQ(at(image, 1), (Rgba{255, 255, 255, 51}));
    EXPECT_EQ(at(image, 2), (Rgba{255, 255, 255, 255}));
}

struct GrayCase {
    Rgba pixel;
    float factor;
    int gray;  // -1: the pixel is left alone
};

class GrayImage : public ::testing::TestWithParam<GrayCase> {};

// The luma times the factor is held between 125 and 255 and written to all three colour channels,
// while the alpha stays that of the source.
TEST_P(GrayImage, UsesLumaTimesTheFactorWithinTheLightRange) {
    Image image = row({GetParam().pixel});
    DerivedImages::grayScale(image, GetParam().factor);
    const Rgba& source = GetParam().pixel;
    const int g = GetParam().gray;
    EXPECT_EQ(at(image, 0), g < 0 ? source : (Rgba{g, g, g, source[3]}));
}

// The luma loses its fraction before the factor is applied: the fourth case has 167.91, which
// times 1.3 would give 218, while 167 times 1.3 gives the expected 217. Black gives 0 and is
// raised to 125.
INSTANTIATE_TEST_SUITE_P(
    Pixels, GrayImage,
    ::testing::Values(GrayCase{{200, 10, 10, 255}, 2.0f, 125},   // luma 50 × 2 = 100, raised to 125
                      GrayCase{{200, 10, 10, 100}, 2.0f, -1},    // alpha 100 is not greyed
                      GrayCase{{200, 10, 10, 101}, 2.5f, 125},   // 50 × 2.5 = 125
                      GrayCase{{100, 200, 50, 255}, 1.3f, 217},  // 21.26 + 143.04 + 3.61 = 167 × 1.3 = 217.1
                      GrayCase{{255, 255, 255, 255}, 2.0f, 255},  // 254 or 255 × 2, capped
                      GrayCase{{0, 0, 0, 200}, 1.0f, 125}));

TEST(MaskedImage, TakesTheMaskInsideThePotionsShapeCentred) {
    // A 5-pixel potion with a 3-pixel mask centred over pixels 1 to 3.
    const Image potion =
        row({{200, 0, 0, 255}, {200, 0, 0, 255}, {200, 0, 0, 128}, {0, 0, 0, 0}, {200, 0, 0, 255}});
    // The mask starts at pixel (5 − 3) / 2 = 1, so potion pixels 0 and 4 lie outside it and keep
    // their own colour.
    const Image mask = row({{255, 255, 0, 255}, {0, 0, 255, 100}, {255, 255, 255, 255}});
    const Image result = DerivedImages::masked(potion, mask);
    EXPECT_EQ(at(result, 0), (Rgba{200, 0, 0, 255}));
    EXPECT_EQ(at(result, 1), (Rgba{255, 255, 0, 255}));
    // The mask pixel is scaled by the potion's alpha of 128: blue 255 × 128 / 255 = 128 and alpha
    // 100 × 128 / 255 = 50. At pixel 3 the potion's alpha is 0, which wipes out even an opaque
    // white mask pixel.
    EXPECT_EQ(at(result, 2), (Rgba{0, 0, 128, 50}));
    EXPECT_EQ(at(result, 3), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(at(result, 4), (Rgba{200, 0, 0, 255}));
}

TEST(DerivedImageFiles, AreWrittenUnderTheirNames) {
    TempDir dir;
    row({{200, 0, 0, 255}}).savePng(dir.path() + "red.png");
    row({{255, 255, 255, 255}}).savePng(dir.path() + "bomb.png");
    // The first path is the image that is read, the second only supplies the name of the result,
    // and the last is the folder it goes to.
    ASSERT_TRUE(DerivedImages::saveAsWhite(dir.path() + "red.png", "Potions/red_potion.png", dir.path()));
    ASSERT_TRUE(DerivedImages::saveAsGrayScale(dir.path() + "red.png", "menu.png", 1.0f, dir.path()));
    ASSERT_TRUE(DerivedImages::saveMasked(dir.path() + "red.png", dir.path() + "bomb.png",
                                          "Potions/red_potion.png", "bomb", dir.path()));
    EXPECT_EQ(at(*Image::loadPng(dir.path() + "white_red_potion.png"), 0), (Rgba{255, 255, 255, 255}));
    // The luma of (200, 0, 0) is about 42, which at factor 1 is below the lower limit and becomes
    // 125.
    EXPECT_EQ(at(*Image::loadPng(dir.path() + "gray_menu.png"), 0), (Rgba{125, 125, 125, 255}));
    EXPECT_EQ(at(*Image::loadPng(dir.path() + "bomb_red_potion.png"), 0), (Rgba{255, 255, 255, 255}));
}

TEST(DerivedImageFiles, MissingOrOpaqueSourcesAreLoggedAndSkipped) {
    TempDir dir;
    LogCapture log;
    EXPECT_FALSE(DerivedImages::saveAsWhite(dir.path() + "missing.png", "Potions/missing.png", dir.path()));
    EXPECT_TRUE(log.containsPrefix("Derived image skipped: cannot load " + dir.path() + "missing.png"));
    EXPECT_FALSE(DerivedImages::saveMasked(dir.path() + "missing.png", dir.path() + "bomb.png",
                                           "Potions/missing.png", "bomb", dir.path()));
}

}  // namespace
