// The level screen, the heaviest scene: about a thousand pulsing mosaic tiles, 81 potions with
// their bubbles and overlays, the display's wobbling panels. One frame's update (actions,
// per-frame updates) and one draw walk (every node visited, every quad handed over).
#include <benchmark/benchmark.h>

#include "LogCapture.h"
#include "SceneServices.h"
#include "engine/Director.h"
#include "engine/EngineTestDriver.h"
#include "engine/Renderer.h"
#include "level/LevelScene.h"
#include "state/CGameData.h"

namespace {

/// Takes quads and drops them: the walk without the pixels.
class CountingRenderer : public Renderer {
public:
    void drawQuad(const RenderQuad&) override { ++quads; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    long quads = 0;
};

// Level 50 has holes (more mosaic tiles than a full board); 41 is a full board.
void openLevel(EngineTestDriver& driver, int level) {
    GameData.currentLevel = level;
    driver.runScene(LevelScene::scene());
    driver.stepSeconds(6.0f);  // the potions have landed and the goals bubble has gone
}

void BM_LevelSceneFrameUpdate(benchmark::State& state) {
    LogCapture quiet;
    EngineTestDriver driver({540, 960});
    SceneServices services;
    services.install();
    openLevel(driver, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        driver.stepFrames(1);
    }
}
BENCHMARK(BM_LevelSceneFrameUpdate)->Arg(41)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_LevelSceneDrawWalk(benchmark::State& state) {
    LogCapture quiet;
    EngineTestDriver driver({540, 960});
    SceneServices services;
    services.install();
    openLevel(driver, static_cast<int>(state.range(0)));
    CountingRenderer renderer;
    for (auto _ : state) {
        Director::instance().drawScene(renderer);
    }
    state.counters["quads"] = static_cast<double>(renderer.quads) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelSceneDrawWalk)->Arg(41)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
