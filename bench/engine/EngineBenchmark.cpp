// Frame costs of the engine layer at the size of the level screen (about 1,500 nodes, most of
// them running endless actions).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/EngineTestDriver.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Renderer.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SkewTo.h"
#include "engine/Spawn.h"
#include "engine/TintTo.h"

namespace {

// The idle wobble of a bubble and the colour pulse of a mosaic tile.
ActionPtr bubbleMotion() {
    // The two sides of the Spawn differ in length, 0.55 + 0.65 = 1.2 s of scaling against 0.8 +
    // 0.7 = 1.5 s of skewing, so they do not change over in the same frame.
    return RepeatForever::create(Repeat::create(
        Spawn::create(
            Sequence::create(ScaleTo::create(0.55f, 1.01f, 0.99f), ScaleTo::create(0.65f, 0.99f, 1.01f)),
            Sequence::create(SkewTo::create(0.8f, -1, -1), SkewTo::create(0.7f, 1, 1))),
        2));
}

// The remainders by 5 and 7 spread the durations, so the tiles do not all end a step together:
// index 13 gives 2.5 + 0.3 = 2.8 s and 4.0 + 0.6 = 4.6 s. The empty call adds the cost of a
// callback to each round.
ActionPtr tilePulse(int index) {
    return RepeatForever::create(Sequence::create(TintTo::create(2.5f + 0.1f * (index % 5), 200, 200, 200),
                                                  TintTo::create(4.0f + 0.1f * (index % 7), 255, 255, 255),
                                                  CallFunc::create([] {})));
}

// 2,000 nodes under a scene, each with one or two endless actions, a few with per-frame updates
// and timed calls.
std::shared_ptr<Scene> busyScene(int nodes) {
    auto scene = Scene::create();
    auto layer = Node::create();
    scene->addChild(layer);
    for (int index = 0; index < nodes; ++index) {
        auto node = Node::create();
        node->setContentSize({40, 40});
        // Rows of 40 nodes: index 85 is column 5 of row 2, at (90, 50).
        node->setPosition(static_cast<float>(index % 40) * 18, static_cast<float>(index / 40) * 25);
        node->runAction(index % 2 == 0 ? bubbleMotion() : tilePulse(index));
        // Multiples of 4 are even, so this second scaling always runs beside a bubble's motion, on
        // a node that is already being scaled.
        if (index % 4 == 0) {
            node->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1))));
        }
        // With 2,000 nodes this picks 20, each of which also has the two actions from above.
        if (index % 100 == 0) {
            node->scheduleUpdate();
            node->schedule([](float) {}, "tick", 0.5f);
        }
        // The order value starts again at 0 after every tenth node, so the order of adding is not
        // the order of the values.
        layer->addChild(node, index % 10);
    }
    return scene;
}

void BM_ActionAndSchedulerFrame(benchmark::State& state) {
    EngineTestDriver driver;
    driver.runScene(busyScene(static_cast<int>(state.range(0))));
    // Two frames run before the loop, which keeps work that only the first frames have to do out
    // of the measurement.
    driver.stepFrames(2);
    for (auto _ : state) {
        // The fixed step moves the actions on by the same time in each iteration, however long the
        // iteration itself takes.
        Director::instance().mainLoop(Director::kFixedFrameSeconds);
    }
    state.SetLabel("per frame");
}
BENCHMARK(BM_ActionAndSchedulerFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

class CountingRenderer : public Renderer {
public:
    // Reading one vertex through DoNotOptimize keeps the compiler from dropping the work that
    // computed the quad.
    void drawQuad(const RenderQuad& quad) override { benchmark::DoNotOptimize(quad.vertices[2].position.x); }
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

void BM_DrawTraversal(benchmark::State& state) {
    EngineTestDriver driver;
    auto scene = busyScene(static_cast<int>(state.range(0)));
    driver.runScene(scene);
    // No frame is stepped between the draws, so each iteration walks the scene in the same state.
    CountingRenderer renderer;
    for (auto _ : state) {
        Director::instance().drawScene(renderer);
    }
}
BENCHMARK(BM_DrawTraversal)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Chains of nested nodes, each node listening for touches at its place in the scene graph;
// only the deepest node of the last chain claims.
void BM_TouchThroughDeepTree(benchmark::State& state) {
    EngineTestDriver driver;
    const int chains = 30;
    const int depth = static_cast<int>(state.range(0));
    auto scene = Scene::create();
    auto& dispatcher = Director::instance().getEventDispatcher();
    int claimed = 0;
    for (int chain = 0; chain < chains; ++chain) {
        Node* parent = scene.get();
        for (int level = 0; level < depth; ++level) {
            auto node = Node::create();
            node->setPosition(1, 1);
            parent->addChild(node, level % 3);
            parent = node.get();
            // With a depth of 50 these are levels 0, 5, ... 45 and the last one, 49: 11 listeners
            // in a chain and 330 in all 30 chains.
            if (level % 5 == 0 || level == depth - 1) {
                auto listener = EventListenerTouchOneByOne::create();
                listener->setSwallowTouches(true);
                const bool claims = chain == chains - 1 && level == depth - 1;
                Node* self = node.get();
                // Captures a plain pointer, since a shared one would keep the node alive for as
                // long as its own listener exists.
                listener->onTouchBegan = [self, claims, &claimed](Touch* touch, Event*) {
                    // Every node is shifted by (1, 1) in its parent, so the deepest of 50 lies at
                    // (50, 50) in the scene and the result depends on the whole chain above it.
                    const Vec2 local = self->convertTouchToNodeSpace(*touch);
                    benchmark::DoNotOptimize(local);
                    claimed += claims ? 1 : 0;
                    return claims;
                };
                listener->onTouchMoved = [](Touch*, Event*) {};
                listener->onTouchEnded = [](Touch*, Event*) {};
                dispatcher.addEventListenerWithSceneGraphPriority(listener, node.get());
            }
        }
    }
    driver.runScene(scene);
    for (auto _ : state) {
        // One complete gesture for each iteration, so no touch is still held when the next one
        // begins.
        driver.touchDown({100, 100});
        driver.touchMove({110, 100});
        driver.touchUp({110, 100});
    }
    state.counters["listeners"] = static_cast<double>(dispatcher.listenerCount());
    state.counters["nodes"] = chains * depth;
    // The label shows whether a touch ever reached the claiming node; without a claim the time
    // would stand for different work.
    state.SetLabel(claimed > 0 ? "down+move+up" : "nothing claimed");
}
BENCHMARK(BM_TouchThroughDeepTree)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
