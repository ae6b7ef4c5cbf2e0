/*
 * Checks the two ways into RGBA pixels: copying an SDL surface into an image, and loading a file
 * as an RGBA surface. The second is compared byte for byte with what the image class loads from
 * the same file, so the two loaders must agree. Surfaces made here are held by smart pointers that
 * free them with SDL's own function.
 */
#include "engine/image/SurfaceImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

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
    // Three pixels take 9 bytes but the row is padded to 12, so rows must be found by pitch. Bytes
    // 6 to 8 are the third pixel, at (2, 1).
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
    // SDL refuses a null surface, which makes the conversion fail without a special file.
    EXPECT_FALSE(imageFromSurface(nullptr, &error));
    EXPECT_FALSE(error.empty());
}

TEST(SurfaceImage, AFileLoadsAsTheRgbaPixelsOfItsImageWhateverItsLayout) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vialora-rgba-surface";
    std::filesystem::create_directories(folder);
    Image rgba(2, 2);
    rgba.pixel(1, 0)[0] = 200;
    rgba.pixel(1, 0)[3] = 128;
    ASSERT_TRUE(rgba.savePng((folder / "rgba.png").string()));
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgb(
        SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24), SDL_FreeSurface);
    ASSERT_TRUE(rgb);
    // Row 1, byte 4 is the green of the second pixel.
    static_cast<uint8_t*>(rgb->pixels)[rgb->pitch + 4] = 90;
    ASSERT_EQ(IMG_SavePNG(rgb.get(), (folder / "rgb.png").string().c_str()), 0);
    // One file has four channels and the other three, yet both must arrive in the same layout.
    for (const char* name : {"rgba.png", "rgb.png"}) {
        const std::string file = (folder / name).string();
        const RgbaSurface surface = loadRgbaSurface(file);
        const std::optional<Image> image = Image::loadPng(file);
        ASSERT_TRUE(surface && image) << name;
        EXPECT_EQ(surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32)) << name;
        ASSERT_EQ(surface->w, image->width()) << name;
        ASSERT_EQ(surface->h, image->height()) << name;
        // Compared a row at a time, since a surface's pitch may be wider than its pixels.
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            EXPECT_EQ(std::memcmp(row, image->pixel(0, y), static_cast<size_t>(surface->w) * 4), 0)
                << name << " row " << y;
        }
    }
    std::string error;
    EXPECT_FALSE(loadRgbaSurface((folder / "missing.png").string(), &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
