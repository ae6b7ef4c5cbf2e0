// The engine's node tree drawn headless through SDL: transforms, tints, layers and order.
#include <gtest/gtest.h>

#include <array>

#include "ImagePixels.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/LayerGradient.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderTarget.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlTextureCache.h"

namespace {

Rgba at(const Image& image, int x, int yFromBottom) {
    return pixelAt(image, x, image.height() - 1 - yFromBottom);
}

class SceneRendering : public ::testing::Test {
protected:
    void SetUp() override {
        solidImage(8, 8, {255, 255, 255, 255}).savePng(dir.path() + "white.png");
        files.addSearchPath(dir.path());
        director.reset();
        director.setWinSize({64, 48});
        director.setTextureSource(&textures);
        scene = Scene::create();
        director.runWithScene(scene);
    }

    void TearDown() override {
        director.reset();
        director.setTextureSource(nullptr);
    }

    Image frame() {
        target->clear(0, 0, 0);
        renderer.beginFrame(director.getWinSize());
        director.drawScene(renderer);
        renderer.endFrame();
        target->present();
        return *target->readPixels();
    }

    TempDir dir;
    FileUtils files;
    std::unique_ptr<SdlRenderTarget> target = SdlRenderTarget::createOffscreen(64, 48);
    SdlRenderer renderer{*target};
    SdlTextureCache textures{target->renderer(), files};
    Director& director = Director::instance();
    std::shared_ptr<Scene> scene;
};

TEST_F(SceneRendering, ATintedSpriteIsCentredOnItsPositionWithYUp) {
    auto sprite = Sprite::create("white.png");
    ASSERT_TRUE(sprite);
    sprite->setPosition(10, 10);
    sprite->setColor({255, 0, 0});
    scene->addChild(sprite);

    const Image image = frame();
    EXPECT_EQ(at(image, 7, 7), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(image, 12, 12), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(image, 15, 10), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(image, 10, 15), (Rgba{0, 0, 0, 255}));
}

TEST_F(SceneRendering, RotationIsClockwiseAndScaleAndOpacityApply) {
    // A 2 × 1 bar (scaled 8 × 8 image) rotated 90° clockwise stands upright.
    auto bar = Sprite::create("white.png");
    bar->setScale(2.0f, 0.5f);
    bar->setPosition(32, 24);
    bar->setRotation(90);
    bar->setOpacity(128);
    scene->addChild(bar);

    const Image image = frame();
    EXPECT_NEAR(at(image, 32, 30)[0], 128, 1) << "the long side now runs up";
    EXPECT_EQ(at(image, 38, 24)[0], 0) << "and no longer to the right";
}

TEST_F(SceneRendering, SkewShearsTheSprite) {
    auto sprite = Sprite::create("white.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(20, 20);
    sprite->setSkewX(45);  // the top edge moves right by the height
    scene->addChild(sprite);

    const Image image = frame();
    EXPECT_EQ(at(image, 21, 20)[0], 255);
    EXPECT_EQ(at(image, 21, 27)[0], 0) << "the top-left corner moved right";
    EXPECT_EQ(at(image, 34, 27)[0], 255);
}

TEST_F(SceneRendering, LayersAndChildrenDrawInZOrder) {
    auto background = LayerColor::create({0, 100, 180, 255}, 64, 48);
    scene->addChild(background, -5);
    auto front = Sprite::create("white.png");
    front->setPosition(40, 24);
    front->setColor({0, 255, 0});
    auto back = Sprite::create("white.png");
    back->setPosition(44, 24);
    back->setColor({255, 0, 0});
    scene->addChild(front, 2);
    scene->addChild(back, 1);

    const Image image = frame();
    EXPECT_EQ(at(image, 2, 2), (Rgba{0, 100, 180, 255}));
    EXPECT_EQ(at(image, 42, 24), (Rgba{0, 255, 0, 255})) << "higher z in front";
    EXPECT_EQ(at(image, 46, 24), (Rgba{255, 0, 0, 255}));
}

TEST_F(SceneRendering, AGradientRunsFromStartToEndAlongItsDirection) {
    auto gradient = LayerGradient::create({255, 0, 0, 255}, {0, 0, 255, 255}, {0, -1});
    gradient->setContentSize({64, 48});
    scene->addChild(gradient);

    const Image image = frame();
    const Rgba top = at(image, 32, 46);
    const Rgba bottom = at(image, 32, 1);
    EXPECT_GT(top[0], 230);
    EXPECT_LT(top[2], 25);
    EXPECT_GT(bottom[2], 230);
    EXPECT_LT(bottom[0], 25);
}

}  // namespace
