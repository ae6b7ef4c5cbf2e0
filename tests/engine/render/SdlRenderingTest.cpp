/*
 * Draws quads through the geometry batch on a small offscreen target and checks both the pixels
 * read back and the number of draw calls. Quads collect in the batch and reach the target on a
 * flush or a change of clip, so the drawing must be finished before the pixels are read. The draw
 * counts show when quads were merged, and the pixels show that merging kept the order in which
 * they overlap. The last test covers the texture cache that supplies images by name or full path.
 */
#include <gtest/gtest.h>

#include <array>

#include "ImagePixels.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlGeometryBatch.h"
#include "engine/render/SdlRenderTarget.h"
#include "engine/render/SdlTextureCache.h"

namespace {

// An axis-aligned quad over pixels [left, right) × [top, bottom), tinted.
void addRect(SdlGeometryBatch& batch, SDL_Texture* texture, float left, float top, float right, float bottom,
             SDL_Color tint) {
    // Rows count downwards here, and texture coordinate 0 lies at the top edge, so an image stands
    // upright. The corners run round the quad from the lower left. Without a texture the quad is a
    // plain fill in the tint.
    const SDL_Vertex corners[4] = {{{left, bottom}, tint, {0, 1}},
                                   {{right, bottom}, tint, {1, 1}},
                                   {{right, top}, tint, {1, 0}},
                                   {{left, top}, tint, {0, 0}}};
    batch.add(texture, corners);
}

// Each test gets a target of its own, 8 wide and 6 high, so neither pixels nor a changed size
// carry over.
class OffscreenRendering : public ::testing::Test {
protected:
    std::unique_ptr<SdlRenderTarget> target = SdlRenderTarget::createOffscreen(8, 6);
};

TEST_F(OffscreenRendering, DrawsTintedTexturesAndColouredQuadsInOrder) {
    ASSERT_TRUE(target);
    auto white = SdlTexture::fromImage(target->renderer(), solidImage(2, 2, {255, 255, 255, 255}));
    ASSERT_TRUE(white);
    target->clear(0, 100, 180);
    SdlGeometryBatch batch(target->renderer());
    addRect(batch, white->handle(), 0, 0, 4, 6, {255, 128, 0, 255});
    addRect(batch, nullptr, 2, 0, 6, 3, {0, 0, 0, 255});  // drawn over the right half of the first
    batch.flush();
    target->present();

    const auto frame = target->readPixels();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 8);
    EXPECT_EQ(frame->height(), 6);
    // Only the textured quad covers (1, 5), both quads cover (3, 1), and neither reaches (7, 5),
    // where the clear colour remains.
    EXPECT_EQ(pixelAt(*frame, 1, 5), (Rgba{255, 128, 0, 255}));
    EXPECT_EQ(pixelAt(*frame, 3, 1), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*frame, 7, 5), (Rgba{0, 100, 180, 255}));
    EXPECT_EQ(batch.drawCalls(), 2);
}

// A quad may join an earlier call of its texture only past quads it does not overlap: apart, the
// two potions share a call; under a band drawn between them, the second is drawn after the band.
TEST_F(OffscreenRendering, AQuadJoinsAnEarlierCallOfItsTextureOnlyPastWhatItDoesNotOverlap) {
    auto white = SdlTexture::fromImage(target->renderer(), solidImage(2, 2, {255, 255, 255, 255}));
    ASSERT_TRUE(white);
    SdlGeometryBatch apart(target->renderer());
    addRect(apart, white->handle(), 0, 0, 1, 6, {255, 0, 0, 255});
    addRect(apart, nullptr, 3, 0, 4, 6, {0, 255, 0, 255});
    // The fill between covers x 3 only, so this quad can move ahead of it into the first call:
    // three quads in two calls.
    addRect(apart, white->handle(), 6, 0, 7, 6, {255, 0, 0, 255});
    apart.flush();
    EXPECT_EQ(apart.drawCalls(), 2);
    EXPECT_EQ(apart.quads(), 3);

    target->clear(0, 0, 0);
    SdlGeometryBatch under(target->renderer());
    addRect(under, white->handle(), 0, 0, 4, 6, {255, 0, 0, 255});
    addRect(under, nullptr, 0, 0, 8, 3, {0, 255, 0, 255});  // a band over the top of both
    // This quad shares the rows 0 to 2 with the band. Joining the first call would put it beneath
    // the band and turn (6, 1) green, so it needs a third call.
    addRect(under, white->handle(), 4, 0, 8, 6, {0, 0, 255, 255});
    under.flush();
    target->present();
    EXPECT_EQ(under.drawCalls(), 3);
    const auto frame = target->readPixels();
    ASSERT_TRUE(frame);
    EXPECT_EQ(pixelAt(*frame, 1, 1), (Rgba{0, 255, 0, 255})) << "the band over the first";
    EXPECT_EQ(pixelAt(*frame, 6, 1), (Rgba{0, 0, 255, 255})) << "the second over the band";
    EXPECT_EQ(pixelAt(*frame, 1, 5), (Rgba{255, 0, 0, 255}));
}

TEST_F(OffscreenRendering, ColouredQuadsBlendByTheirAlpha) {
    target->clear(0, 100, 180);
    SdlGeometryBatch batch(target->renderer());
    addRect(batch, nullptr, 0, 0, 4, 6, {255, 0, 0, 0});  // invisible: the clear colour stays
    addRect(batch, nullptr, 4, 0, 8, 6, {255, 255, 255, 128});
    batch.flush();
    target->present();

    const auto frame = target->readPixels();
    ASSERT_TRUE(frame);
    EXPECT_EQ(pixelAt(*frame, 1, 1), (Rgba{0, 100, 180, 255}));
    const Rgba blended = pixelAt(*frame, 6, 1);
    // White at alpha 128 adds 128 and keeps 127/255 of what is behind: red goes from 0 to 128 and
    // blue from 180 to about 217.
    EXPECT_NEAR(blended[0], 128, 2);
    EXPECT_NEAR(blended[2], 217, 2);
    // The target must stay opaque after blending; a see-through quad may not lower the alpha of
    // what it is drawn on.
    EXPECT_GE(blended[3], 250);
}

// Fills opaque at every corner replace what is below without blending, and never take a see-through
// fill into their call: it still blends, over them too.
TEST_F(OffscreenRendering, OpaqueFillsAndSeeThroughFillsKeepTheirOwnBlend) {
    target->clear(0, 100, 180);
    SdlGeometryBatch batch(target->renderer());
    addRect(batch, nullptr, 0, 0, 4, 6, {200, 40, 10, 255});
    addRect(batch, nullptr, 2, 0, 8, 2, {255, 255, 255, 128});  // over the right of the first
    // This opaque fill lies in rows 4 and 5, clear of the see-through one in rows 0 and 1, so it
    // can join the first fill's call. That gives the two calls expected below.
    addRect(batch, nullptr, 6, 4, 8, 6, {10, 220, 30, 255});
    batch.flush();
    target->present();

    const auto frame = target->readPixels();
    ASSERT_TRUE(frame);
    EXPECT_EQ(pixelAt(*frame, 1, 4), (Rgba{200, 40, 10, 255}));
    EXPECT_EQ(pixelAt(*frame, 7, 4), (Rgba{10, 220, 30, 255}));
    const Rgba overOpaque = pixelAt(*frame, 3, 1), overClear = pixelAt(*frame, 7, 1);
    // Over the opaque fill, red 200 becomes about 228 and green 40 about 148. Over the clear
    // colour, green 100 becomes about 178 and blue 180 about 217.
    EXPECT_NEAR(overOpaque[0], 228, 2);
    EXPECT_NEAR(overOpaque[1], 148, 2);
    EXPECT_NEAR(overClear[1], 178, 2);
    EXPECT_NEAR(overClear[2], 217, 2);
    EXPECT_GE(overClear[3], 250);
    EXPECT_EQ(batch.drawCalls(), 2);
}

TEST_F(OffscreenRendering, BlendsByAlphaAndRespectsTheClip) {
    auto translucent = SdlTexture::fromImage(target->renderer(), solidImage(1, 1, {255, 255, 255, 255}));
    target->clear(0, 0, 0);
    SdlGeometryBatch batch(target->renderer());
    const SDL_Rect left{0, 0, 4, 6};
    batch.setClip(&left);
    addRect(batch, translucent->handle(), 0, 0, 8, 6, {255, 255, 255, 128});
    // No flush is called in this test, so changing the clip has to draw the collected quad itself,
    // still under the old clip. Otherwise the left half would stay black or the right half would
    // be filled.
    batch.setClip(nullptr);
    target->present();

    const auto frame = target->readPixels();
    EXPECT_NEAR(pixelAt(*frame, 1, 1)[0], 128, 1);
    EXPECT_EQ(pixelAt(*frame, 6, 1), (Rgba{0, 0, 0, 255}));
}

TEST_F(OffscreenRendering, RotationSwapsTheSidesAndKeepsTextures) {
    auto white = SdlTexture::fromImage(target->renderer(), solidImage(1, 1, {255, 255, 255, 255}));
    // The texture was made before the resize and is drawn after it, so it has to survive the
    // change of size.
    target->resize(6, 8);
    target->clear(10, 20, 30);
    SdlGeometryBatch batch(target->renderer());
    // Fills just the last row. Row 7 exists only at the new height of 8, so finding it white shows
    // that the drawing area grew with the target.
    addRect(batch, white->handle(), 0, 7, 6, 8, {255, 255, 255, 255});
    batch.flush();
    const auto frame = target->readPixels();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 6);
    EXPECT_EQ(frame->height(), 8);
    EXPECT_EQ(pixelAt(*frame, 5, 7), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(*frame, 5, 6), (Rgba{10, 20, 30, 255}));
}

TEST_F(OffscreenRendering, TheTextureCacheLoadsOnceAndForgetsOnRequest) {
    TempDir dir;
    FileUtils files;
    files.addSearchPath(dir.path());
    solidImage(3, 2, {1, 2, 3, 255}).savePng(dir.path() + "potion.png");
    SdlTextureCache cache(target->renderer(), files);

    const auto first = cache.load("potion.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 3);
    EXPECT_EQ(cache.load(dir.path() + "potion.png"), first) << "keyed by full path";
    // The new file has another size, so the width tells a fresh load (5) from the kept texture
    // (3).
    solidImage(5, 5, {1, 2, 3, 255}).savePng(dir.path() + "potion.png");
    // The texture was also asked for by full path; forgetting it by its short name must reach that
    // same entry.
    cache.forget("potion.png");
    EXPECT_EQ(cache.load("potion.png")->width(), 5);

    LogCapture log;
    // An image that cannot be found gives null and a line in the log, which is captured from just
    // before this call.
    EXPECT_EQ(cache.load("missing.png"), nullptr);
    EXPECT_TRUE(log.contains("Image not found: missing.png"));
}

}  // namespace
