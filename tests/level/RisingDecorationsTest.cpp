#include "level/RisingDecorations.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "SceneFixture.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/MoveTo.h"
#include "engine/Renderer.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "state/CGameData.h"

namespace {

// Keeps every quad it is handed.
class QuadList : public Renderer {
public:
    void drawQuad(const RenderQuad& quad) override { quads.push_back(quad); }
    void pushClip(const Rect&) override {}
    void popClip() override {}

    std::vector<RenderQuad> quads;
};

const Size kPotion{51, 51};

struct CycleCase {
    const char* name;
    Vec2 start;
    float small;
    RisingDecorations::Cycle cycle;
};

void PrintTo(const CycleCase& c, std::ostream* out) {
    *out << c.name;
}

// Each burst as seen at that moment, and the frame it came in.
struct Burst {
    int frame;
    RisingDecorations::Look look;
};

bool operator==(const RisingDecorations::Look& a, const RisingDecorations::Look& b) {
    return a.position == b.position && a.scale == b.scale && a.opacity == b.opacity && a.color == b.color;
}

// A new start that differs at every play, the same for both sides of the comparison.
Vec2 newStart(int play) {
    return {12.0f + 3.7f * static_cast<float>(play % 5), 10.3f + 1.9f * static_cast<float>(play % 3)};
}

class Rising : public SceneFixture, public ::testing::WithParamInterface<CycleCase> {
protected:
    Rising() { driver().runScene(scene); }

    // A potion-like parent, moved, scaled, tinted and faded, passing its tint and opacity on.
    std::shared_ptr<Node> potion(Vec2 at) {
        auto node = Node::create();
        node->setContentSize(kPotion);
        node->setPosition(at);
        node->setScale(0.95f);
        node->setColor({255, 200, 150});
        node->setOpacity(180);
        node->setCascadeColorEnabled(true);
        node->setCascadeOpacityEnabled(true);
        scene->addChild(node);
        return node;
    }

    static std::vector<RenderQuad> drawn(Node& node) {
        QuadList renderer;
        node.visit(renderer, AffineTransform::identity(), 255, Color3B::white());
        return renderer.quads;
    }

    std::shared_ptr<Scene> scene = Scene::create();
};

// A decoration loops, frame after frame, as a sprite of its own running the chain of actions
// would: the same position, scale and opacity, bursts in the same frames seen the same way, new
// starts taken in the same frames, and the same quads drawn under a tinted, faded potion; with
// uneven frames, some longer than a whole play (a window that stalled). A hidden decoration
// beside it is never drawn, as a hidden sprite is not.
TEST_P(Rising, ADecorationLoopsAndDrawsAsItsOwnSpriteWithActionsWould) {
    const CycleCase& c = GetParam();
    const Color3B tint{200, 220, 255};
    const std::string image = GameData.getResourcePath("bubble.png");
    const float top = 0.6f * kPotion.height;
    int frame = 0;

    auto ownPotion = potion({100, 200});
    auto own = Sprite::create(image);
    ASSERT_TRUE(own);
    own->setColor(tint);
    own->setPosition(c.start);
    own->setScale(c.small);
    ownPotion->addChild(own, 2);
    std::vector<Burst> ownBursts;
    int ownPlays = 0;
    auto burst = CallFunc::create([&] {
        ownBursts.push_back({frame, {own->getPosition(), own->getScale(), own->getOpacity(), tint}});
    });
    auto restart = CallFunc::create([&] { own->setPosition(newStart(ownPlays++)); });
    own->runAction(RepeatForever::create(Sequence::create(
        Spawn::create(ScaleTo::create(c.cycle.growSeconds, c.cycle.grown),
                      Sequence::create(MoveTo::create(1.0f, {c.start.x, 0.45f * kPotion.height}),
                                       MoveTo::create(1.0f, {c.start.x, top}))),
        Spawn::create(FadeOut::create(0.25f), burst), restart, ScaleTo::create(0.01f, c.small),
        FadeIn::create(0.25f), DelayTime::create(c.cycle.pause))));

    auto rising = potion({100, 200});
    std::vector<Burst> bursts;
    int plays = 0;
    auto decorations = RisingDecorations::create(
        image, kPotion,
        [&](int slot) {
            EXPECT_EQ(slot, 1) << "the slot it was added in";
            return newStart(plays++);
        },
        [&](const RisingDecorations::Look& look) {
            bursts.push_back({frame, look});
        });
    ASSERT_TRUE(decorations);
    decorations->addHidden({30, 12}, c.small, tint);
    decorations->addRising(c.start, c.small, tint, c.cycle);
    rising->addChild(decorations, 2);
    decorations->startRising();

    const float frames[] = {1 / 60.0f, 1 / 60.0f, 1 / 30.0f, 0.25f, 1 / 60.0f, 4.3f, 1 / 60.0f, 7.0f, 0.1f};
    for (; frame < 1200; ++frame) {
        Director::instance().mainLoop(frames[frame % std::size(frames)]);
        const RisingDecorations::Look& look = decorations->lookOf(1);
        ASSERT_EQ(look.position, own->getPosition()) << c.name << ", frame " << frame;
        ASSERT_EQ(look.scale, own->getScale()) << c.name << ", frame " << frame;
        ASSERT_EQ(look.opacity, own->getOpacity()) << c.name << ", frame " << frame;
        ASSERT_EQ(bursts.size(), ownBursts.size()) << c.name << ", frame " << frame;
        ASSERT_EQ(plays, ownPlays) << c.name << ", frame " << frame;
        if (frame % 7 == 0) {
            const auto quads = drawn(*rising), ownQuads = drawn(*ownPotion);
            ASSERT_EQ(quads.size(), ownQuads.size()) << c.name << ", frame " << frame;
            for (size_t q = 0; q < quads.size(); ++q) {
                for (size_t v = 0; v < 4; ++v) {
                    const RenderVertex &a = quads[q].vertices[v], &b = ownQuads[q].vertices[v];
                    ASSERT_EQ(a.position, b.position) << c.name << ", frame " << frame;
                    ASSERT_EQ(a.texturePixel, b.texturePixel) << c.name << ", frame " << frame;
                    ASSERT_EQ(a.color, b.color) << c.name << ", frame " << frame;
                }
            }
        }
    }
    EXPECT_GT(bursts.size(), 20u) << c.name;
    for (size_t b = 0; b < bursts.size(); ++b) {
        EXPECT_EQ(bursts[b].frame, ownBursts[b].frame) << c.name << ", burst " << b;
        EXPECT_TRUE(bursts[b].look == ownBursts[b].look) << c.name << ", burst " << b;
    }
    EXPECT_TRUE(decorations->isShown(1));
    EXPECT_FALSE(decorations->isShown(0));
}

// The game's bubbles grow for 2 to 4 s and wait 0.3 to 3 s; its bomb's orbs grow a tenth from 1.2.
// A growth shorter than the rise ends with the rise instead.
INSTANTIATE_TEST_SUITE_P(
    Cycles, Rising,
    ::testing::Values(CycleCase{"bubble", {14.3f, 13.1f}, 0.4f, {0.93f, 3.37f, 1.72f}},
                      CycleCase{
                          "bubble growing as long as it rises", {21.9f, 11.2f}, 0.5f, {0.7f, 2.0f, 0.3f}},
                      CycleCase{"orb", {33.6f, 15.8f}, 1.2f, {1.2f * 1.1f, 2.6f, 3.0f}},
                      CycleCase{"short growth", {18.0f, 12.0f}, 0.4f, {0.8f, 1.5f, 0.9f}}));

}  // namespace
