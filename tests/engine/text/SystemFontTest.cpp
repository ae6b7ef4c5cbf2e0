/*
 * Renders short texts through SystemFont and judges the images by their size and alpha. Most
 * expectations compare one render with another, so they don't depend on the exact metrics of the
 * font that gets used.
 */
#include "engine/text/SystemFont.h"

#include <gtest/gtest.h>

#include "LogCapture.h"

namespace {

// A column counts once, at its first pixel with any alpha, so faint edges count as ink too.
int inkColumns(const Image& image) {
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y)[3] > 0) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

TEST(SystemFont, ArialIsServedByAnInstalledFont) {
    EXPECT_NE(SystemFont::fileFor("Arial"), "");
    EXPECT_NE(SystemFont::fileFor("Some Font Nobody Has"), "") << "unknown families fall back";
}

TEST(SystemFont, RendersWhiteGlyphsThatGrowWithTheSize) {
    const auto small = SystemFont::render("Vialora", "Arial", 12);
    const auto large = SystemFont::render("Vialora", "Arial", 36);
    ASSERT_TRUE(small && large);
    EXPECT_GT(large->width(), 2 * small->width());
    EXPECT_GT(inkColumns(*large), large->width() / 2);
    // Only a fully opaque pixel shows the glyph colour for certain. The break leaves just the
    // inner loop, so the outer condition has to test ink as well.
    const uint8_t* ink = nullptr;
    for (int x = 0; x < large->width() && !ink; ++x) {
        for (int y = 0; y < large->height(); ++y) {
            if (large->pixel(x, y)[3] == 255) {
                ink = large->pixel(x, y);
                break;
            }
        }
    }
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ((std::vector<int>{ink[0], ink[1], ink[2]}), (std::vector<int>{255, 255, 255}));
}

TEST(SystemFont, BreaksLinesAtNewlinesAndTheWrapWidth) {
    const auto one = SystemFont::render("Music Sound", "Arial", 20);
    const auto two = SystemFont::render("Music\nSound", "Arial", 20);
    const auto wrapped =
        SystemFont::render("Music Sound Credits", "Arial", 20, SystemFont::Align::Center, 80);
    ASSERT_TRUE(one && two && wrapped);
    EXPECT_GT(two->height(), one->height() * 3 / 2);
    EXPECT_LE(wrapped->width(), 80);
    // More than two lines' height means the 80 pixel limit broke the text more than once.
    EXPECT_GT(wrapped->height(), 2 * one->height());
}

TEST(SystemFont, EmptyTextIsAnEmptyLine) {
    const auto empty = SystemFont::render("", "Arial", 20);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->width(), 1);
    EXPECT_EQ(inkColumns(*empty), 0);
}

}  // namespace
