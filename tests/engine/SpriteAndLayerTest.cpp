/*
 * Checks the quads that sprites and colour layers hand to the renderer: corner positions, texture
 * pixels, and colours after opacity and tint. Each drawing test builds a node, passes it to the
 * fixture's draw, which runs it in a fresh scene, and inspects the recorded quads. Corners are
 * numbered lower-left, lower-right, upper-right, upper-left, and the expected values depend on
 * that order. Image sizes are given in pixels but node sizes in points, at two pixels a point.
 */
#include <gtest/gtest.h>

#include "FakeAssets.h"
#include "LogCapture.h"
#include "RecordingRenderer.h"
#include "engine/Director.h"
#include "engine/EngineTestDriver.h"
#include "engine/LayerColor.h"
#include "engine/LayerGradient.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TintTo.h"

namespace {

class SpriteAndLayerTest : public ::testing::Test {
protected:
    SpriteAndLayerTest() { assets.addImage("IPadHD/popup.png", {400, 200}); }

    // Returns the recorder by value, so callers must keep it in a variable while they hold a
    // reference to one of its quads. The scene stays the running one afterwards, which lets a test
    // step time and draw it again.
    RecordingRenderer draw(const NodePtr& node) {
        auto scene = Scene::create();
        scene->addChild(node);
        driver.runScene(scene);
        RecordingRenderer renderer;
        Director::instance().drawScene(renderer);
        return renderer;
    }

    // The scale of 2 makes the 400 by 200 pixel image 200 by 100 points.
    EngineTestDriver driver{{720, 1280}, 2.0f};
    FakeAssets assets;
};

TEST_F(SpriteAndLayerTest, ASpriteIsItsImageInPointsCentredOnItsPosition) {
    auto sprite = Sprite::create("IPadHD/popup.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(200, 100));
    sprite->setPosition(300, 300);
    sprite->setColor({0, 0, 0});
    sprite->setOpacity(50);
    const auto renderer = draw(sprite);
    ASSERT_EQ(renderer.quads.size(), 1u);
    const auto& quad = renderer.quads[0];
    EXPECT_NE(quad.texture, nullptr);
    // The centre at 300, 300 less half the size, 100 and 50, is the lower-left corner.
    EXPECT_EQ(quad.vertices[0].position, Vec2(200, 250));
    EXPECT_EQ(quad.vertices[2].position, Vec2(400, 350));
    // Image rows count downwards, so the lower-left corner takes the bottom row, 200.
    EXPECT_EQ(quad.vertices[0].texturePixel, Vec2(0, 200));
    EXPECT_EQ(quad.vertices[2].texturePixel, Vec2(400, 0));
    EXPECT_EQ(quad.vertices[1].color, Color4B(0, 0, 0, 50));
}

TEST_F(SpriteAndLayerTest, ACutRectangleSetsTheSizeAndAFlipMirrorsTheImageOnly) {
    auto sprite = Sprite::create("IPadHD/popup.png", Rect(10, 5, 50, 20));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(50, 20));
    sprite->setFlippedX(true);
    sprite->setAnchorPoint({0, 0});
    const auto renderer = draw(sprite);
    const auto& quad = renderer.quads.at(0);
    EXPECT_EQ(quad.vertices[0].position, Vec2(0, 0));
    // The cut is in points: x 10 to 60 is pixels 20 to 120, and y 5 to 25 is pixels 10 to 50. The
    // flip swaps 20 and 120 between left and right while the corner positions stay.
    EXPECT_EQ(quad.vertices[0].texturePixel, Vec2(120, 50));
    EXPECT_EQ(quad.vertices[1].texturePixel, Vec2(20, 50));
}

TEST_F(SpriteAndLayerTest, AnotherContentSizeMovesTheAnchorButDoesNotStretchTheImage) {
    auto sprite = Sprite::create("IPadHD/popup.png");
    sprite->setContentSize({100, 50});
    sprite->setPosition(300, 300);
    const auto renderer = draw(sprite);
    const auto& quad = renderer.quads.at(0);
    // The anchor is half of the new size, so the corner is 300 - 50 and 300 - 25; the quad still
    // spans the image's own 200 by 100.
    EXPECT_EQ(quad.vertices[0].position, Vec2(250, 275));
    EXPECT_EQ(quad.vertices[2].position, Vec2(450, 375));
}

TEST_F(SpriteAndLayerTest, AMissingImageGivesNoSpriteAndSaysWhich) {
    // Must exist before the create call to catch the line that call logs.
    LogCapture log;
    EXPECT_EQ(Sprite::create("IPadHD/nothing.png"), nullptr);
    EXPECT_TRUE(log.contains("Sprite: cannot load image IPadHD/nothing.png"));
}

TEST_F(SpriteAndLayerTest, AColourLayerFillsItsSizeWithItsColourAndOpacity) {
    auto layer = LayerColor::create({0, 100, 180, 230}, 50, 40);
    layer->setPosition(10, 20);
    const auto renderer = draw(layer);
    const auto& quad = renderer.quads.at(0);
    EXPECT_EQ(quad.texture, nullptr);
    EXPECT_EQ(quad.vertices[0].position, Vec2(10, 20));
    EXPECT_EQ(quad.vertices[2].position, Vec2(60, 60));
    EXPECT_EQ(quad.vertices[3].color, Color4B(0, 100, 180, 230));
}

struct GradientCase {
    Vec2 direction;
    // Alpha at lower-left, lower-right, upper-right, upper-left, for start 255 → end 0.
    std::array<int, 4> alphas;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case
// instead of dumping its bytes.
void PrintTo(const GradientCase& row, std::ostream* out) {
    *out << "direction " << row.direction.x << "," << row.direction.y;
}

// Joins the fixture's draw with a case from the suite instantiated at the end.
class GradientTest : public SpriteAndLayerTest, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(GradientTest, CornersShadeFromStartToEndAlongTheDirection) {
    auto layer = LayerGradient::create({0, 100, 180, 255}, {0, 100, 180, 0}, GetParam().direction);
    layer->setContentSize({100, 40});
    const auto renderer = draw(layer);
    const auto& quad = renderer.quads.at(0);
    for (size_t corner = 0; corner < 4; ++corner) {
        // The diagonal case puts two corners halfway, at 127.5, so a difference of 1 is allowed
        // for rounding.
        EXPECT_NEAR(quad.vertices[corner].color.a, GetParam().alphas[corner], 1) << "corner " << corner;
        EXPECT_EQ(quad.vertices[corner].color.b, 180);
    }
}

TEST_F(SpriteAndLayerTest, TintingAGradientMovesItsStartColourAndLeavesItsEnd) {
    auto layer = LayerGradient::create({200, 100, 0, 255}, {200, 50, 100, 255}, {0, -1});
    layer->setContentSize({100, 40});
    auto parent = Node::create();
    parent->addChild(layer);
    layer->runAction(TintTo::create(1.0f, 100, 50, 0));
    // Puts the parent in the running scene, so that the steps that follow advance the tint.
    draw(parent);
    driver.stepSeconds(1.5f);
    EXPECT_EQ(layer->getStartColor(), Color4B(100, 50, 0, 255));
    EXPECT_EQ(layer->getEndColor(), Color4B(200, 50, 100, 255));

    // A parent's cascaded tint darkens both ends alike.
    parent->setCascadeColorEnabled(true);
    // 128/255 of the red is kept: 100 becomes 50 at the start and 200 becomes 100 at the end.
    parent->setColor({128, 255, 255});
    RecordingRenderer renderer;
    Director::instance().drawScene(renderer);
    const auto& quad = renderer.quads.at(0);
    EXPECT_EQ(quad.vertices[3].color, Color4B(50, 50, 0, 255)) << "upper left: the start";
    EXPECT_EQ(quad.vertices[0].color, Color4B(100, 50, 100, 255)) << "lower left: the end";
}

INSTANTIATE_TEST_SUITE_P(Directions, GradientTest,
                         ::testing::Values(GradientCase{{0, -1}, {0, 0, 255, 255}},
                                           GradientCase{{1, 0}, {255, 0, 0, 255}},
                                           GradientCase{{1, 1}, {255, 128, 0, 128}}));

}  // namespace
