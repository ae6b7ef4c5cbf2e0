/*
 * Checks how nodes are placed, drawn and kept in their tree. Position, anchor, scale, rotation and
 * skew run as a table of cases through one parameterised test, which converts a corner to world
 * space and back. Drawing order and the skipping of children out of view are read from the quads
 * that a recording renderer collects. The remaining cases cover what a node keeps or loses when it
 * is removed and added again, and what opacity, colour and running state pass from parent to
 * child.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RecordingRenderer.h"
#include "engine/Director.h"
#include "engine/EngineTestDriver.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/MoveBy.h"
#include "engine/Scene.h"

namespace {

// Rotation and skew go through sines and tangents in floating point, so exact comparison could
// fail on rounding alone.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

// One row of the transform table: place is applied to a node of 100 by 50. The bounding box is in
// the parent's space, and cornerInWorld leaves out the parent's shift of 1000, which the test adds
// itself.
struct Placement {
    const char* name;
    std::function<void(Node&)> place;
    Rect boundingBox;
    Vec2 cornerInWorld;  // where the content's (width, 0) corner lands
};

// GoogleTest finds this overload by argument type and uses it in failure messages; without it a
// row would be printed as raw bytes.
void PrintTo(const Placement& row, std::ostream* out) {
    *out << row.name;
}

class NodeTransformTest : public ::testing::TestWithParam<Placement> {};

TEST_P(NodeTransformTest, BoundingBoxAndCornerFollowTheTransform) {
    EngineTestDriver driver;
    auto parent = Node::create();
    // The shift makes parent space and world space differ, so a bounding box given in world
    // coordinates would be 1000 off.
    parent->setPosition(1000, 0);
    auto node = Node::create();
    node->setContentSize({100, 50});
    parent->addChild(node);
    GetParam().place(*node);
    expectRect(node->getBoundingBox(), GetParam().boundingBox);
    const Vec2 corner = node->convertToWorldSpace({100, 0});
    EXPECT_NEAR(corner.x, GetParam().cornerInWorld.x + 1000, 1e-3);
    EXPECT_NEAR(corner.y, GetParam().cornerInWorld.y, 1e-3);
    // The way back needs an inverse transform, so no row may scale an axis to zero.
    const Vec2 back = node->convertToNodeSpace(corner);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

// A clockwise turn of 90 takes (x, y) to (y, −x), so corner (100, 0) lands on (0, −100) and the
// box becomes 50 by 100. A skew of 45 shifts by tan 45 = 1: in x the top edge, 50 up, moves 50
// right and the box is 150 wide; in y the right edge rises by 100. Row names become test names, so
// they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(
        Placement{"PlainNodeSitsAtItsLowerLeft",
                  [](Node& n) { n.setPosition(10, 20); },
                  {10, 20, 100, 50},
                  {110, 20}},
        Placement{"CentredAnchor",
                  [](Node& n) {
                      // Half of 100 by 50 lies left of and below the position: 10 − 50 = −40 and
                      // 20 − 25 = −5.
                      n.setAnchorPoint({0.5f, 0.5f});
                      n.setPosition(10, 20);
                  },
                  {-40, -5, 100, 50},
                  {60, -5}},
        Placement{"ScaleAroundTheAnchor",
                  [](Node& n) {
                      n.setAnchorPoint({0.5f, 0.5f});
                      // The scaled size is 200 by 25, and the anchor stays at the origin, so the
                      // box starts at −100 and −12.5.
                      n.setScale(2, 0.5f);
                  },
                  {-100, -12.5f, 200, 25},
                  {100, -12.5f}},
        Placement{"RotationIsClockwise", [](Node& n) { n.setRotation(90); }, {0, -100, 50, 100}, {0, -100}},
        Placement{"NegativeScaleMirrors", [](Node& n) { n.setScaleX(-1); }, {-100, 0, 100, 50}, {-100, 0}},
        Placement{"SkewXLeansTheTopRight", [](Node& n) { n.setSkewX(45); }, {0, 0, 150, 50}, {100, 0}},
        Placement{"SkewYLiftsTheRightEdge", [](Node& n) { n.setSkewY(45); }, {0, 0, 100, 150}, {100, 100}},
        Placement{"IgnoringTheAnchorKeepsTheCornerAtThePosition",
                  [](Node& n) {
                      n.setAnchorPoint({0.5f, 0.5f});
                      // Without this flag the box would start at (−40, −5), as in the centred
                      // anchor row.
                      n.setIgnoreAnchorPointForPosition(true);
                      n.setPosition(10, 20);
                  },
                  {10, 20, 100, 50},
                  {110, 20}}),
    [](const ::testing::TestParamInfo<Placement>& row) { return std::string(row.param.name); });

TEST(NodeTest, ChildTransformsComposeWithTheirParents) {
    EngineTestDriver driver;
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    parent->setScale(2);
    auto child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    // Clockwise quarter turn sends +x to −y; doubled.
    const Vec2 world = child->convertToWorldSpace({0, 0});
    // The child's (10, 0) becomes (20, 0), then (0, −20), and the parent's position brings it to
    // (100, 80).
    EXPECT_NEAR(world.x, 100, 1e-3);
    EXPECT_NEAR(world.y, 80, 1e-3);
}

TEST(NodeTest, ANodeScaledToZeroOnAnyAxisOrThroughAParentContainsNoPoint) {
    EngineTestDriver driver;
    const Rect area(0, 0, 100, 40);
    const struct {
        const char* name;
        Vec2 parentScale;
        Vec2 scale;
        bool hit;
    } rows[] = {
        {"normal", {1, 1}, {1, 1}, true},
        {"flat x", {1, 1}, {0, 1}, false},
        {"flat y", {1, 1}, {1, 0}, false},
        {"parent at 0", {0, 0}, {1, 1}, false},
    };
    for (const auto& row : rows) {
        auto parent = Node::create();
        parent->setPosition(300, 300);
        parent->setScale(row.parentScale.x, row.parentScale.y);
        auto child = Node::create();
        child->setScale(row.scale.x, row.scale.y);
        parent->addChild(child);
        // A squashed node maps every point to its origin, which is on the edge of its area.
        EXPECT_EQ(child->containsWorldPoint(area, {300, 300}), row.hit) << row.name;
        // This point lies outside the area even at normal scale, so a hit here would mean that a
        // squashed node accepts points from anywhere.
        EXPECT_FALSE(child->containsWorldPoint(area, {10, 10})) << row.name;
    }
}

TEST(NodeTest, DrawOrderFollowsZThenOrderOfAdding) {
    EngineTestDriver driver;
    auto scene = Scene::create();
    std::vector<std::string> order;
    const auto add = [&](int z, Color3B color) {
        // The red value serves as the layer's identity, so the drawing order can be read back from
        // the quads.
        auto layer = LayerColor::create(Color4B(color, 255), 10, 10);
        scene->addChild(layer, z);
        return layer;
    };
    add(1, {1, 0, 0});
    auto second = add(0, {2, 0, 0});
    add(-1, {3, 0, 0});
    add(0, {4, 0, 0});
    add(1, {5, 0, 0});
    driver.runScene(scene);

    const auto drawnReds = [&] {
        // A new renderer for each frame keeps the quads of earlier frames out of the result.
        RecordingRenderer renderer;
        Director::instance().drawScene(renderer);
        std::vector<int> reds;
        for (const auto& quad : renderer.quads) {
            reds.push_back(quad.vertices[0].color.r);
        }
        return reds;
    };
    // Layer 3 has z −1, layers 2 and 4 share z 0, and layers 1 and 5 share z 1; equals keep the
    // order in which they were added.
    EXPECT_EQ(drawnReds(), (std::vector<int>{3, 2, 4, 1, 5}));
    // Changing z puts a node behind its new equals' later arrivals: after them.
    second->setLocalZOrder(1);
    EXPECT_EQ(drawnReds(), (std::vector<int>{3, 4, 1, 5, 2}));
    second->setVisible(false);
    EXPECT_EQ(drawnReds(), (std::vector<int>{3, 4, 1, 5}));
}

TEST(NodeTest, TagsNamesAndRemoval) {
    EngineTestDriver driver;
    auto parent = Node::create();
    auto first = Node::create();
    auto second = Node::create();
    parent->addChild(first, 0, 7);
    parent->addChild(second, 0, 7);
    second->setName("second");
    // Both children carry tag 7. The lookup gives the one added first, and removal by tag takes
    // only that one, so the second is found afterwards.
    EXPECT_EQ(parent->getChildByTag(7), first.get());
    EXPECT_EQ(parent->getChildByName("second"), second.get());
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), second.get());
    EXPECT_EQ(first->getParent(), nullptr);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(second->getParent(), nullptr);
    // A node that already has a parent is not taken a second time.
    auto other = Node::create();
    parent->addChild(first);
    // The first parent keeps the node; to move it, it has to be removed there before it is added
    // elsewhere.
    other->addChild(first);
    EXPECT_EQ(first->getParent(), parent.get());
}

TEST(NodeTest, CleanupStopsActionsAndSchedulesButRemovalWithoutItOnlyHoldsThem) {
    EngineTestDriver driver;
    driver.runScene(Scene::create());
    auto node = Node::create();
    driver.scene()->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    node->runAction(MoveBy::create(1, {60, 0}));
    // Without cleanup the schedule and the action stay with the node and go on once it is back in
    // the scene, so the next frame ticks once. The move lasts a second and is still running after
    // that frame.
    node->removeFromParentAndCleanup(false);
    driver.scene()->addChild(node);
    driver.stepFrames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Plain removal does clean up, so adding the same node again brings back neither the tick nor
    // the move.
    node->removeFromParent();
    driver.scene()->addChild(node);
    driver.stepFrames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST(NodeTest, OpacityAndColourCascadeOnlyFromNodesThatCascade) {
    EngineTestDriver driver;
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setOpacity(128);
    // The parent does not cascade yet, so the child shows its own opacity and white despite the
    // parent's settings.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
    // The parent's opacity and colour were set earlier, so switching the cascade on has to reach
    // children that are already there.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // 128 × 128 / 255 is about 64.25, which gives 64; white times the parent's colour is the
    // parent's colour.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST(NodeTest, LifecycleCallbacksReachChildrenAddedLater) {
    EngineTestDriver driver;
    driver.runScene(Scene::create());
    auto child = Node::create();
    EXPECT_FALSE(child->isRunning());
    // The scene is already running, so the child starts at once when added and stops when removed.
    driver.scene()->addChild(child);
    EXPECT_TRUE(child->isRunning());
    child->removeFromParent();
    EXPECT_FALSE(child->isRunning());
}

TEST(NodeTest, LayersAndScenesFillTheWindowFromTheLowerLeft) {
    EngineTestDriver driver({480, 800});
    auto layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(480, 800));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0, 0));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // A scene's box also starts at (0, 0) and takes the 480 by 800 window given to the driver.
    expectRect(Scene::create()->getBoundingBox(), {0, 0, 480, 800});
}

// A renderer that shows only a window from (0, 0) to (100, 100).
class WindowRenderer : public RecordingRenderer {
public:
    // Overlap is enough, so a 20 by 20 box at (95, 95) still counts as in view.
    bool mayShow(const Rect& worldRect) const override { return worldRect.intersectsRect({0, 0, 100, 100}); }
};

// Only a node that asks skips its children out of view, and only those without children of their
// own: what a child holds may lie elsewhere.
TEST(NodeTest, ChildrenOutOfViewAreSkippedOnlyWhereTheParentAsks) {
    // This case creates no engine driver, so it resets the director itself instead of relying on
    // what earlier cases left.
    Director::instance().reset();
    for (const bool skips : {false, true}) {
        auto parent = Node::create();
        parent->setSkipsChildrenOutOfView(skips);
        // With a size of 20 by 20, the second lies right of the view and the third ends at y −20,
        // below it; the first and last overlap it.
        for (const Vec2 at : {Vec2{10, 10}, Vec2{150, 10}, Vec2{10, -40}, Vec2{95, 95}}) {
            parent->addChild(LayerColor::create({255, 0, 0, 255}, 20, 20));
            parent->getChildren().back()->setPosition(at);
        }
        auto holder = LayerColor::create({0, 255, 0, 255}, 20, 20);
        holder->setPosition(-200, 0);
        holder->addChild(LayerColor::create({0, 0, 255, 255}, 20, 20));
        // The holder itself is far to the left, but its child lands at −200 + 210 = 10, in view.
        holder->getChildren().back()->setPosition(210, 0);
        parent->addChild(holder);

        WindowRenderer renderer;
        // Visiting the parent directly, with no scene, leaves its own transform and the given
        // opacity and white as the only starting values.
        parent->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
        std::vector<float> lefts;
        for (const RenderQuad& quad : renderer.quads) {
            lefts.push_back(quad.vertices[0].position.x);
        }
        // Skipping drops the children at 150 and at (10, −40). The holder's −200 stays because it
        // has a child, whose 10 follows it.
        const std::vector<float> expected =
            skips ? std::vector<float>{10, 95, -200, 10} : std::vector<float>{10, 150, 10, 95, -200, 10};
        EXPECT_EQ(lefts, expected) << (skips ? "skipping" : "drawing every child");
    }
}

}  // namespace
