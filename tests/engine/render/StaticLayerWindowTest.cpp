// A static layer in a real window (OpenGL, where pictures are kept): its picture shows what its
// quads drawn one by one show, and the frames that show it hand SDL one quad for all of its own;
// a layer whose quads hardly overlap is not worth a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ImagePixels.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/StaticLayer.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderTarget.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlTextureCache.h"

// As in the game: the software display driver orders its drawing threads with atomics
// ThreadSanitizer cannot see.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\n";
}

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 80;

int largestDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            for (int c = 0; c < 4; ++c) {
                largest = std::max(largest, std::abs(a.pixel(x, y)[c] - b.pixel(x, y)[c]));
            }
        }
    }
    return largest;
}

class StaticLayerInAWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SdlRenderTarget::WindowRequest request;
        request.width = kWidth;
        request.height = kHeight;
        if (!SdlRenderTarget::startDisplay() ||
            !(target = SdlRenderTarget::createWindow("static layer", request))) {
            GTEST_SKIP() << "no display";
        }
        renderer = std::make_unique<SdlRenderer>(*target);
        textures = std::make_unique<SdlTextureCache>(target->renderer(), files);
        Image half = solidImage(8, 8, {255, 200, 40, 255});
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 4; ++x) {
                setPixel(half, x, y, {30, 120, 250, 90});  // a see-through left half
            }
        }
        half.savePng(dir.path() + "half.png");
        files.addSearchPath(dir.path());
        director.reset();
        director.setWinSize({kWidth, kHeight});
        director.setTextureSource(textures.get());
        director.setFileSource(&files);
        scene = Scene::create();
        director.runWithScene(scene);
    }

    void TearDown() override {
        director.reset();
        director.setTextureSource(nullptr);
        director.setFileSource(nullptr);
    }

    // A backdrop, a layer of overlapping see-through squares and a tinted sprite (covering its
    // area more than twice over), and a band over it.
    void build(const std::shared_ptr<Node>& layer) {
        scene->addChild(LayerColor::create({20, 90, 60, 255}, kWidth, kHeight), -1);
        scene->addChild(layer, 0);
        auto base = LayerColor::create({230, 230, 90, 120}, 70, 56);
        base->setPosition(6, 8);
        layer->addChild(base);
        auto square = LayerColor::create({200, 30, 30, 160}, 40, 30);
        square->setPosition(10.5f, 12.25f);
        layer->addChild(square);
        auto over = LayerColor::create({40, 40, 220, 100}, 30, 40);
        over->setPosition(30, 20);
        layer->addChild(over);
        auto sprite = Sprite::create("half.png");
        ASSERT_TRUE(sprite);
        sprite->setPosition(60, 40);
        sprite->setScale(3.0f);
        sprite->setRotation(20);
        sprite->setColor({255, 180, 255});
        sprite->setOpacity(200);
        layer->addChild(sprite);
        auto veil = LayerColor::create({90, 200, 250, 60}, 70, 56);
        veil->setPosition(6, 8);
        layer->addChild(veil);
        scene->addChild(LayerColor::create({250, 250, 250, 70}, kWidth, 12), 1);
    }

    Image frame() {
        target->clear(0, 0, 0);
        renderer->beginFrame();
        director.drawScene(*renderer);
        renderer->endFrame();
        auto pixels = target->readPixels();
        target->present();
        return *pixels;
    }

    TempDir dir;
    FileUtils files;
    std::unique_ptr<SdlRenderTarget> target;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlTextureCache> textures;
    Director& director = Director::instance();
    std::shared_ptr<Scene> scene;
};

TEST_F(StaticLayerInAWindow, ItsPictureLooksLikeItsQuadsAndTakesOneQuad) {
    build(Node::create());
    const Image direct = frame();
    const int directQuads = renderer->lastFrame().quads;

    scene->removeAllChildren();
    const auto layer = StaticLayer::create();
    build(layer);
    frame();  // drawn quad by quad: a layer makes its picture the second frame it looks the same
    frame();
    const Image kept = frame();
    EXPECT_LE(largestDifference(direct, kept), 2);
    EXPECT_EQ(renderer->lastFrame().quads, directQuads - 4);  // its five quads as one

    // A change shows at once.
    layer->getChildren()[1]->setPositionX(50);
    const Image moved = frame();
    EXPECT_GT(largestDifference(kept, moved), 50);
    frame();
    EXPECT_LE(largestDifference(moved, frame()), 2);
}

// Quads that hardly overlap blend fewer pixels than a picture of their area would.
TEST_F(StaticLayerInAWindow, ALayerWithLittleOverlapIsDrawnQuadByQuad) {
    const auto layer = StaticLayer::create();
    scene->addChild(layer);
    for (const float x : {4.0f, 60.0f}) {
        auto square = LayerColor::create({200, 30, 30, 160}, 20, 20);
        square->setPosition(x, 30);
        layer->addChild(square);
    }
    for (int frames = 0; frames < 3; ++frames) {
        frame();
    }
    EXPECT_EQ(renderer->lastFrame().quads, 2);
}

}  // namespace
