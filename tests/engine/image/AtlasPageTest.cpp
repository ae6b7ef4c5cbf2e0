// Images packed onto an atlas page at run time (the derived potion images): each lies whole in
// its frame, apart from the others, ringed by copies of its edge, and the frame table written for
// the page reads back the same.
#include "engine/image/AtlasPage.h"

#include <gtest/gtest.h>

#include "ImagePixels.h"

namespace {

// Every pixel different, so a shifted or mirrored copy shows.
Image numbered(int width, int height, int seed) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            setPixel(image, x, y, {(seed * 40 + x) % 256, (seed * 70 + y) % 256, seed % 256, 255});
        }
    }
    return image;
}

TEST(AtlasPage, HoldsEachImageWholeApartFromTheOthersAndRingedByItsEdge) {
    std::map<std::string, Image> images;
    images.emplace("gray_menu.png", numbered(60, 40, 1));
    images.emplace("white_red_potion.png", numbered(9, 11, 2));
    images.emplace("bomb_red_potion.png", numbered(9, 11, 3));
    images.emplace("huge.png", numbered(2100, 4, 4));
    const auto atlas = packAtlasPage(images, "page.png");
    ASSERT_TRUE(atlas);

    EXPECT_EQ(atlas->frames.count("huge.png"), 0u) << "wider than a page";
    ASSERT_EQ(atlas->frames.size(), 3u);
    const Image& page = atlas->page;
    EXPECT_EQ(page.width() & (page.width() - 1), 0) << page.width();
    EXPECT_EQ(page.height() & (page.height() - 1), 0) << page.height();
    for (const auto& [name, frame] : atlas->frames) {
        const Image& image = images.at(name);
        EXPECT_EQ(frame.page, "page.png");
        ASSERT_EQ(std::pair(frame.width, frame.height), std::pair(image.width(), image.height())) << name;
        for (int y = -2; y < image.height() + 2; ++y) {
            for (int x = -2; x < image.width() + 2; ++x) {
                const int inX = std::clamp(x, 0, image.width() - 1),
                          inY = std::clamp(y, 0, image.height() - 1);
                ASSERT_EQ(pixelAt(page, frame.x + x, frame.y + y), pixelAt(image, inX, inY))
                    << name << " " << x << "," << y;
            }
        }
        for (const auto& [other, place] : atlas->frames) {
            const bool apart =
                frame.x + frame.width + 2 <= place.x - 2 || place.x + place.width + 2 <= frame.x - 2 ||
                frame.y + frame.height + 2 <= place.y - 2 || place.y + place.height + 2 <= frame.y - 2;
            EXPECT_TRUE(other == name || apart) << name << " and " << other;
        }
    }
    EXPECT_EQ(parseAtlasFrames(formatAtlasFrames(atlas->frames), "table").size(), 3u);
}

TEST(AtlasPage, NothingFitsNothingIsMade) {
    std::map<std::string, Image> images;
    images.emplace("huge.png", numbered(4, 2100, 1));
    EXPECT_FALSE(packAtlasPage(images, "page.png"));
    EXPECT_FALSE(packAtlasPage({}, "page.png"));
}

}  // namespace
