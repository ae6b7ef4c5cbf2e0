#include "engine/image/SurfaceImage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(SurfaceImage, CopiesAnyLayoutAsRgbaRowByRow) {
    // Three bytes a pixel, so SDL pads the rows: the copy must follow the surface's pitch.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24), SDL_FreeSurface);
    ASSERT_TRUE(surface);
    auto* bottomRow = static_cast<uint8_t*>(surface->pixels) + surface->pitch;
    bottomRow[6] = 10;
    bottomRow[7] = 20;
    bottomRow[8] = 30;
    const std::optional<Image> image = imageFromSurface(surface.get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 3);
    EXPECT_EQ(image->height(), 2);
    const uint8_t* corner = image->pixel(2, 1);
    EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2], corner[3]}),
              (std::vector<int>{10, 20, 30, 255}));
    EXPECT_EQ(image->pixel(0, 0)[0], 0);
}

TEST(SurfaceImage, ASurfaceSdlCannotConvertGivesNothingAndTheReason) {
    std::string error;
    EXPECT_FALSE(imageFromSurface(nullptr, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
