/*
 * Checks that images survive a trip through PNG files and that failures come back as an empty
 * result or false. The files are written into a temporary folder, by the class itself or directly
 * through SDL_image where a particular layout is wanted.
 */
#include "engine/image/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"

namespace {

TEST(Image, SavesAndLoadsEveryChannelIncludingAlpha) {
    TempDir dir;
    Image image(3, 2);
    // A colour with partial alpha shows whether saving keeps the channels independent, without
    // multiplying colour by alpha.
    const uint8_t corner[4] = {10, 20, 30, 40};
    std::copy(corner, corner + 4, image.pixel(2, 1));
    image.pixel(0, 0)[0] = 255;
    image.pixel(0, 0)[3] = 255;
    ASSERT_TRUE(image.savePng(dir.path() + "out.png"));

    const auto loaded = Image::loadPng(dir.path() + "out.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->height(), 2);
    EXPECT_TRUE(loaded->hasAlpha());
    EXPECT_EQ(loaded->pixels(), image.pixels());
}

TEST(Image, TellsWhenTheFileHasNoAlphaChannel) {
    TempDir dir;
    // A 24-bit surface has no alpha, so neither has the PNG made from it.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 0, 100, 180));
    IMG_SavePNG(rgb, (dir.path() + "opaque.png").c_str());
    SDL_FreeSurface(rgb);

    const auto loaded = Image::loadPng(dir.path() + "opaque.png");
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->hasAlpha());
    const uint8_t* p = loaded->pixel(3, 3);
    // Pixels have four channels even so, with the absent alpha filled in as 255.
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0, 100, 180, 255}));
}

TEST(Image, MissingAndBrokenFilesLoadAsNothing) {
    TempDir dir;
    std::ofstream(dir.path() + "broken.png") << "not a png at all";
    std::string error;
    EXPECT_FALSE(Image::loadPng(dir.path() + "missing.png", &error));
    EXPECT_FALSE(error.empty());
    // The error argument may be left out.
    EXPECT_FALSE(Image::loadPng(dir.path() + "broken.png"));
}

// A folder that is not there, and a disk that is full (the failure shows only as the file closes).
TEST(Image, AnUnwritablePathIsLogged) {
    for (const std::string path : {"/nonexistent-dir/out.png", "/dev/full"}) {
        LogCapture log;
        EXPECT_FALSE(Image(64, 64).savePng(path)) << path;
        EXPECT_TRUE(log.containsPrefix("Unable to save " + path)) << path;
    }
}

}  // namespace
