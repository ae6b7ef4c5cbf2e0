// Images drawn from an atlas page: the texture cache finds them by their own names through the
// frame table beside the page, and draws them as their own files would look.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ImagePixels.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/files/FileUtils.h"
#include "engine/image/AtlasFrames.h"
#include "engine/render/SdlRenderTarget.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlTextureCache.h"

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// A 4 x 4 image with one colour on its left half and another on its right.
Image halves(const Rgba& left, const Rgba& right) {
    Image image(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            setPixel(image, x, y, x < 2 ? left : right);
        }
    }
    return image;
}

class Atlas : public ::testing::Test {
protected:
    // Potions/red.png and Potions/green.png on their own, and side by side on an 8 x 4 page in
    // the folder above them, as the asset generator packs them.
    void SetUp() override {
        std::filesystem::create_directories(dir.path() + "Potions");
        halves(kRed, kBlue).savePng(dir.path() + "Potions/red.png");
        halves(kGreen, kBlue).savePng(dir.path() + "Potions/green.png");
        Image page(8, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                setPixel(page, x, y, x % 4 >= 2 ? kBlue : x < 4 ? kRed : kGreen);
            }
        }
        page.savePng(dir.path() + "atlas-0.png");
        writeTable("Potions/red.png atlas-0.png 0 0 4 4\nPotions/green.png atlas-0.png 4 0 4 4\n");
        files.addSearchPath(dir.path());
        director.reset();
        director.setWinSize({8, 4});
        director.setFileSource(&files);
    }

    void TearDown() override {
        director.reset();
        director.setTextureSource(nullptr);
        director.setFileSource(nullptr);
    }

    void writeTable(const std::string& text) { std::ofstream(dir.path() + kAtlasFramesFile) << text; }

    // Both potions side by side, filling the window.
    Image frameOfBothPotions(SdlTextureCache& textures) {
        director.setTextureSource(&textures);
        auto scene = Scene::create();
        for (const auto& [file, x] : {std::pair{"Potions/red.png", 2.0f}, {"Potions/green.png", 6.0f}}) {
            auto potion = Sprite::create(file);
            potion->setPosition({x, 2});
            scene->addChild(potion);
        }
        target->clear(0, 0, 0);
        renderer.beginFrame();
        scene->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
        renderer.endFrame();
        return *target->readPixels();
    }

    TempDir dir;
    FileUtils files;
    Director& director = Director::instance();
    std::unique_ptr<SdlRenderTarget> target = SdlRenderTarget::createOffscreen(8, 4);
    SdlRenderer renderer{*target};
};

TEST_F(Atlas, ImagesOnOnePageDrawInOneCallAndLookAsFromTheirOwnFiles) {
    SdlTextureCache fromPage(target->renderer(), files);
    const auto red = fromPage.load("Potions/red.png");
    const auto green = fromPage.load("Potions/green.png");
    ASSERT_TRUE(red && green);
    EXPECT_EQ(red->handle(), green->handle()) << "one page";
    EXPECT_EQ(red->pixelSize(), (Size{4, 4})) << "the image's own size, not the page's";
    const Image paged = frameOfBothPotions(fromPage);
    EXPECT_EQ(renderer.lastFrame().draws, 1);
    EXPECT_EQ(renderer.lastFrame().quads, 2);

    SdlTextureCache fromFiles(target->renderer(), files, SdlTextureCache::Atlases::Ignore);
    const Image own = frameOfBothPotions(fromFiles);
    EXPECT_EQ(renderer.lastFrame().draws, 2);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(pixelAt(paged, x, y), pixelAt(own, x, y)) << x << ", " << y;
        }
    }
    EXPECT_EQ(pixelAt(paged, 1, 0), kRed);
    EXPECT_EQ(pixelAt(paged, 3, 3), kBlue);
    EXPECT_EQ(pixelAt(paged, 4, 3), kGreen);
}

// A frame table line that does not read, or a rectangle off its page, costs only the atlas:
// the image still comes, from its own file.
TEST_F(Atlas, AnImageTheTableCannotPlaceComesFromItsOwnFile) {
    writeTable(
        "# image page x y width height\nPotions/red.png atlas-0.png 0 zero 4 4\n"
        "Potions/green.png atlas-0.png 5 0 4 4\n");
    LogCapture log;
    SdlTextureCache textures(target->renderer(), files);
    const auto red = textures.load("Potions/red.png");
    const auto green = textures.load("Potions/green.png");
    ASSERT_TRUE(red && green);
    EXPECT_NE(red->handle(), green->handle());
    EXPECT_TRUE(log.contains(dir.path() + "atlas.frames:2: not an image's place on a page: " +
                             "Potions/red.png atlas-0.png 0 zero 4 4"));
    EXPECT_TRUE(log.contains("Atlas atlas-0.png does not hold " + dir.path() +
                             "Potions/green.png; it is drawn from its own file"));
    const Image frame = frameOfBothPotions(textures);
    EXPECT_EQ(pixelAt(frame, 1, 0), kRed);
    EXPECT_EQ(pixelAt(frame, 3, 0), kBlue);
    EXPECT_EQ(pixelAt(frame, 4, 3), kGreen);
}

}  // namespace
