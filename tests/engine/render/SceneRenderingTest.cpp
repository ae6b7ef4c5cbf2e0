// The engine's node tree drawn headless through SDL: transforms, tints, layers, order, text.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "ImagePixels.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/LayerGradient.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderTarget.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlTextureCache.h"

namespace {

// Reads a pixel with y counted upwards, as nodes are placed, while image rows count downwards. In
// a frame 48 high, y 0 is row 47 and y 47 is row 0.
Rgba at(const Image& image, int x, int yFromBottom) {
    return pixelAt(image, x, image.height() - 1 - yFromBottom);
}

// Builds a scene under the shared director and reads it back from a 64 x 48 offscreen target.
// Tests add nodes to the scene and call frame, which can be called again after a change to compare
// two states of one tree.
class SceneRendering : public ::testing::Test {
protected:
    void SetUp() override {
        // The image is pure white, so a sprite's tint is exactly the colour that ends up on
        // screen.
        solidImage(8, 8, {255, 255, 255, 255}).savePng(dir.path() + "white.png");
        files.addSearchPath(dir.path());
        // The director is one instance shared by the tests, so whatever an earlier test left in it
        // is dropped before this one sets its own window size and sources.
        director.reset();
        director.setWinSize({64, 48});
        director.setTextureSource(&textures);
        director.setFileSource(&files);
        scene = Scene::create();
        director.runWithScene(scene);
    }

    void TearDown() override {
        director.reset();
        // The director outlives this fixture, while the texture cache and the file lookup are
        // members of it. The pointers are taken back before those members are destroyed.
        director.setTextureSource(nullptr);
        director.setFileSource(nullptr);
    }

    // A page of opaque white where the glyph rectangles are, transparent elsewhere.
    void writeGlyphPage(const std::string& name, int width, int height, std::initializer_list<Rect> glyphs) {
        Image page(width, height);
        for (const Rect& glyph : glyphs) {
            // The far edges are excluded: a glyph at x 8 with width 3 fills columns 8, 9 and 10.
            for (int y = static_cast<int>(glyph.origin.y);
                 y < static_cast<int>(glyph.origin.y + glyph.size.height); ++y) {
                for (int x = static_cast<int>(glyph.origin.x);
                     x < static_cast<int>(glyph.origin.x + glyph.size.width); ++x) {
                    uint8_t* p = page.pixel(x, y);
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
            }
        }
        page.savePng(dir.path() + name);
    }

    Image frame() {
        // Clearing to black means that a pixel nothing was drawn on reads as opaque black, which
        // the tests use as the sign of an empty spot.
        target->clear(0, 0, 0);
        renderer.beginFrame();
        director.drawScene(renderer);
        renderer.endFrame();
        target->present();
        return *target->readPixels();
    }

    TempDir dir;
    FileUtils files;
    // The order of these members matters: the renderer and the texture cache are built on the
    // target, and the cache also on the file lookup. Being declared later, they are also destroyed
    // earlier.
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

    // The 8 x 8 sprite centred on (10, 10) covers 6 to 13 on both axes, so 7 and 12 lie inside and
    // 15 lies outside.
    const Image image = frame();
    EXPECT_EQ(at(image, 7, 7), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(image, 12, 12), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(image, 15, 10), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(image, 10, 15), (Rgba{0, 0, 0, 255}));
}

TEST_F(SceneRendering, RotationIsClockwiseAndScaleAndOpacityApply) {
    // A 2 × 1 bar (scaled 8 × 8 image) rotated 90° clockwise stands upright.
    auto bar = Sprite::create("white.png");
    // The scale makes the bar 16 wide and 4 high. Turned upright around (32, 24) it covers x 30 to
    // 33 and y 16 to 31, so (32, 30) is inside. Unturned, it would have covered (38, 24) instead.
    bar->setScale(2.0f, 0.5f);
    bar->setPosition(32, 24);
    bar->setRotation(90);
    bar->setOpacity(128);
    scene->addChild(bar);

    const Image image = frame();
    // White at opacity 128 over black gives about 128.
    EXPECT_NEAR(at(image, 32, 30)[0], 128, 1) << "the long side now runs up";
    EXPECT_EQ(at(image, 38, 24)[0], 0) << "and no longer to the right";
}

TEST_F(SceneRendering, SkewShearsTheSprite) {
    auto sprite = Sprite::create("white.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(20, 20);
    sprite->setSkewX(45);  // the top edge moves right by the height
    scene->addChild(sprite);

    // Each row shifts right by its height above the anchor. At y 27 the middle of the row is 7.5
    // up, so the sprite runs from 27.5 to 35.5 there: x 21 is now empty and x 34 is filled.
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
    // The sprites overlap from x 40 to 43. The one meant to be in front is added first, so drawing
    // in the order of adding would show red at x 42 and fail.
    scene->addChild(front, 2);
    scene->addChild(back, 1);

    const Image image = frame();
    EXPECT_EQ(at(image, 2, 2), (Rgba{0, 100, 180, 255}));
    EXPECT_EQ(at(image, 42, 24), (Rgba{0, 255, 0, 255})) << "higher z in front";
    EXPECT_EQ(at(image, 46, 24), (Rgba{255, 0, 0, 255}));
}

// Nothing that cannot be seen reaches SDL: a clear full-window layer, a sprite off the window,
// and a sprite whose parent fades its children out with it. A parent at opacity 0 that keeps
// its opacity to itself still has its child drawn.
TEST_F(SceneRendering, WhatCannotBeSeenIsNotHandedToSdl) {
    scene->addChild(LayerColor::create({255, 255, 255, 0}));
    const auto add = [](Node& parent, Vec2 position) {
        auto sprite = Sprite::create("white.png");
        sprite->setPosition(position);
        parent.addChild(sprite);
    };
    // Centred at x 100, the sprite starts at 96, well past the window's right edge at 64.
    add(*scene, {100, 20});
    auto fading = Node::create();
    fading->setCascadeOpacityEnabled(true);
    fading->setOpacity(0);
    add(*fading, {10, 10});
    scene->addChild(fading);
    // Opacity is not set to cascade here, so the child keeps its own full opacity and is the one
    // quad counted below.
    auto keeping = Node::create();
    keeping->setOpacity(0);
    add(*keeping, {30, 10});
    scene->addChild(keeping);

    const Image image = frame();
    EXPECT_EQ(renderer.lastFrame().quads, 1);
    EXPECT_EQ(at(image, 30, 10), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(at(image, 10, 10), (Rgba{0, 0, 0, 255}));
}

TEST_F(SceneRendering, ATranslucentLayerBlendsWithWhatLiesBehind) {
    scene->addChild(LayerColor::create({0, 100, 180, 255}, 64, 48), 0);
    scene->addChild(LayerColor::create({0, 0, 0, 150}, 32, 48), 1);
    scene->addChild(LayerColor::create({255, 0, 0, 0}, 64, 48), 2);

    const Image image = frame();
    const Rgba shaded = at(image, 10, 10);
    // Black at alpha 150 leaves 105/255 of what is behind: 100 becomes about 41 and 180 about 74.
    EXPECT_NEAR(shaded[1], 41, 2);
    EXPECT_NEAR(shaded[2], 74, 2);
    EXPECT_EQ(at(image, 50, 10), (Rgba{0, 100, 180, 255})) << "an invisible layer leaves no trace";
}

TEST_F(SceneRendering, AGradientRunsFromStartToEndAlongItsDirection) {
    // With y up, the direction (0, -1) runs from the top of the layer to its bottom, so red is at
    // the top.
    auto gradient = LayerGradient::create({255, 0, 0, 255}, {0, 0, 255, 255}, {0, -1});
    gradient->setContentSize({64, 48});
    scene->addChild(gradient);

    const Image image = frame();
    const Rgba top = at(image, 32, 46);
    const Rgba bottom = at(image, 32, 1);
    // The rows read are about 1.5 pixels from each end, where the colour has already moved by some
    // 8 of 255; the limits leave room for that.
    EXPECT_GT(top[0], 230);
    EXPECT_LT(top[2], 25);
    EXPECT_GT(bottom[2], 230);
    EXPECT_LT(bottom[0], 25);
}

// Tiles spread over and beyond the window, some across its edges at fractions of a pixel: with
// those out of view skipped, the frame is the same to the pixel as with every tile drawn. A tile
// out of view that holds a child in view is still walked, so its child shows.
TEST_F(SceneRendering, SkippingChildrenOutOfViewLeavesTheFrameAsItWas) {
    auto mosaic = Node::create();
    mosaic->setPosition(-0.5f, 0.25f);
    mosaic->setScale(1.3f);
    constexpr Size kTile{7.3f, 6.1f};
    for (int x = -5; x < 11; ++x) {
        for (int y = -5; y < 9; ++y) {
            // The shade stays between 40 and 158, so it fits a byte, and it differs between
            // neighbouring tiles, so a tile missing or out of place changes pixels.
            const auto shade = static_cast<uint8_t>(40 + 11 * ((x + 5) % 7) + 13 * ((y + 5) % 5));
            auto tile = LayerGradient::create({shade, 90, 200, 255}, {200, shade, 60, 255}, {2, 4});
            tile->setContentSize(kTile);
            tile->setPosition(static_cast<float>(x) * kTile.width, static_cast<float>(y) * kTile.height);
            mosaic->addChild(tile);
        }
    }
    auto holder = LayerColor::create({0, 0, 0, 255}, 5, 5);
    // Scaled by 1.3 and moved by -0.5, the holder ends near x -33, left of the window. Its child,
    // 45 further right, covers about x 19 to 26 and y 13 to 20, which includes the pixel (21, 17)
    // checked at the end.
    holder->setPosition(-30, 10);
    holder->addChild(LayerColor::create({255, 255, 255, 255}, 6, 6));
    holder->getChildren().back()->setPosition(45, 0);
    mosaic->addChild(holder);
    scene->addChild(mosaic);

    const Image everyTile = frame();
    // The same tree is drawn again with just this switch changed, so a difference between the two
    // frames can come from the skipping alone.
    mosaic->setSkipsChildrenOutOfView(true);
    const Image skipping = frame();
    for (int y = 0; y < skipping.height(); ++y) {
        for (int x = 0; x < skipping.width(); ++x) {
            ASSERT_EQ(pixelAt(skipping, x, y), pixelAt(everyTile, x, y)) << "at " << x << ", " << y;
        }
    }
    EXPECT_EQ(at(skipping, 21, 17), (Rgba{255, 255, 255, 255})) << "the child of a tile out of view";
}

TEST_F(SceneRendering, ABitmapFontLabelDrawsEachGlyphAtItsPenPosition) {
    // "A": 4 × 6, 2 px below the line's top, advancing 6; "b": 3 × 8, 1 px right of its pen.
    std::ofstream(dir.path() + "tiny.fnt")
        << "common lineHeight=8 base=8 scaleW=16 scaleH=8 pages=1\n"
           "page id=0 file=\"tiny.png\"\n"
           "char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=2 xadvance=6\n"
           "char id=98 x=8 y=0 width=3 height=8 xoffset=1 yoffset=0 xadvance=5\n";
    // The rectangles repeat the x, y, width and height of the char lines above. The temporary
    // stream closes at the end of its statement, so the font file is complete before the label
    // reads it.
    writeGlyphPage("tiny.png", 16, 8, {Rect(0, 0, 4, 6), Rect(8, 0, 3, 8)});
    auto label = Label::createWithBMFont("tiny.fnt", "Ab");
    ASSERT_TRUE(label);
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 10);
    label->setColor({255, 0, 0});
    scene->addChild(label);

    // So "A" covers x 10–13, y 10–15 and "b" x 17–19, y 10–17 (y up).
    const Image image = frame();
    const Rgba red{255, 0, 0, 255};
    const Rgba black{0, 0, 0, 255};
    EXPECT_EQ(at(image, 10, 10), red) << "A's lower-left corner";
    EXPECT_EQ(at(image, 13, 15), red) << "A's upper-right corner";
    EXPECT_EQ(at(image, 11, 16), black) << "A starts 2 px below the line's top";
    // The pen moves on by 6, from x 10 to 16, while the A is only 4 wide, which leaves 14 and 15
    // empty. The x offset of 1 then leaves 16 empty too.
    EXPECT_EQ(at(image, 15, 12), black) << "the gap between the glyphs";
    EXPECT_EQ(at(image, 16, 12), black) << "b's x offset";
    EXPECT_EQ(at(image, 17, 10), red) << "b's lower-left corner";
    EXPECT_EQ(at(image, 19, 17), red) << "b's upper-right corner";
    EXPECT_EQ(at(image, 20, 12), black) << "nothing after b";
}

}  // namespace
