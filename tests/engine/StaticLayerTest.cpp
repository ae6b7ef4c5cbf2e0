// What a static layer hands the renderer: the quads its children would draw, under a revision that
// changes exactly when they do.
#include "engine/StaticLayer.h"

#include <gtest/gtest.h>

#include "RecordingRenderer.h"
#include "engine/AffineTransform.h"
#include "engine/LayerColor.h"
#include "engine/ScrollView.h"

namespace {

/// Keeps the revisions of the pictures it is handed, and draws them as the base renderer does.
class PictureRecorder : public RecordingRenderer {
public:
    // The base renderer's version passes the picture's quads on to drawQuad, so they land in quads
    // as well as leaving their revision here.
    void drawLayer(const LayerPicture& picture) override {
        revisions.push_back(picture.revision);
        Renderer::drawLayer(picture);
    }
    std::vector<uint64_t> revisions;
};

// Draws the same tree repeatedly into one recorder. The result has an entry for each picture
// handed over, so it has as many entries as frames only while the root is drawn as a single
// picture.
std::vector<uint64_t> revisionsOverFrames(Node& root, int frames) {
    PictureRecorder renderer;
    for (int frame = 0; frame < frames; ++frame) {
        root.visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    }
    return renderer.revisions;
}

// Two squares under a static layer. The first is kept as a member so that a test can change it
// after the layer has been drawn.
struct Fixture {
    std::shared_ptr<StaticLayer> layer = StaticLayer::create();
    std::shared_ptr<LayerColor> square = LayerColor::create({10, 20, 30, 200}, 8, 8);
    Fixture() {
        layer->addChild(square);
        layer->addChild(LayerColor::create({90, 20, 30, 255}, 4, 4));
    }
};

TEST(StaticLayer, DrawsWhatItsChildrenDrawUnderOneRevisionWhileNothingChanges) {
    Fixture f;
    // An ordinary node with the same two squares serves as the reference for what the layer should
    // draw.
    auto plain = Node::create();
    plain->addChild(LayerColor::create({10, 20, 30, 200}, 8, 8));
    plain->addChild(LayerColor::create({90, 20, 30, 255}, 4, 4));
    f.layer->setCascadeOpacityEnabled(true);
    plain->setCascadeOpacityEnabled(true);
    PictureRecorder direct, layered;
    // The translation and the opacity of 128 come from outside the subtree, so this shows that the
    // layer applies both to its picture as a plain node would.
    plain->visit(direct, AffineTransform::translation(3, 4), 128, Color3B::white());
    f.layer->visit(layered, AffineTransform::translation(3, 4), 128, Color3B::white());
    ASSERT_EQ(layered.quads.size(), direct.quads.size());
    for (size_t index = 0; index < direct.quads.size(); ++index) {
        for (size_t corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(layered.quads[index].vertices[corner].position,
                      direct.quads[index].vertices[corner].position);
            EXPECT_EQ(layered.quads[index].vertices[corner].color.a,
                      direct.quads[index].vertices[corner].color.a);
        }
    }

    const auto revisions = revisionsOverFrames(*f.layer, 3);
    ASSERT_EQ(revisions.size(), 3u);
    EXPECT_EQ(revisions[0], revisions[2]);
}

// Any change of what the subtree draws is a new picture; a new layer never takes an old one's.
TEST(StaticLayer, EveryChangeOfItsQuadsIsANewRevision) {
    // The steps are as small as they can be where possible, such as red 10 to 11 or opacity 200 to
    // 199, so that a coarse comparison of the quads would be caught.
    const std::vector<std::function<void(Fixture&)>> changes = {
        [](Fixture& f) { f.square->setPositionX(1); },
        [](Fixture& f) {
            f.square->setColor({11, 20, 30});
        },
        [](Fixture& f) { f.square->setOpacity(199); },
        [](Fixture& f) { f.square->setVisible(false); },
        [](Fixture& f) {
            f.layer->addChild(LayerColor::create({0, 0, 0, 255}, 1, 1));
        },
        [](Fixture& f) { f.layer->setScale(2); },
    };
    uint64_t newest = 0;
    for (size_t index = 0; index < changes.size(); ++index) {
        Fixture f;
        const uint64_t before = revisionsOverFrames(*f.layer, 1).front();
        // A fresh fixture each round must start above the last revision of the previous one, whose
        // layer is already destroyed. Starting newest at 0 also requires the first revision to be
        // above 0.
        EXPECT_GT(before, newest) << index;
        changes[index](f);
        newest = revisionsOverFrames(*f.layer, 1).front();
        EXPECT_NE(newest, before) << index;
    }
}

TEST(StaticLayer, ASubtreeThatClipsIsDrawnDirectly) {
    Fixture f;
    auto scroll = ScrollView::create({20, 20});
    scroll->getContainer()->addChild(LayerColor::create({0, 0, 0, 255}, 5, 5));
    f.layer->addChild(scroll);
    PictureRecorder renderer;
    f.layer->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    // No picture is handed over; the clip and all three quads, two squares and the scroll view's
    // content, reach the renderer directly.
    EXPECT_TRUE(renderer.revisions.empty());
    EXPECT_EQ(renderer.clips.size(), 1u);
    EXPECT_EQ(renderer.quads.size(), 3u);
}

}  // namespace
