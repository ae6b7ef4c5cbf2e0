// How long the player waits for the title screen: the whole launch to the first drawn splash
// frame (the derived potion images are written meanwhile on a worker), and the time the
// images take to write.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/files/FileUtils.h"
#include "host/DesktopHost.h"
#include "screens/DerivedImageWriter.h"
#include "screens/SplashScene.h"
#include "state/CGameData.h"

namespace {

// The splash's loading thread writes the game data and its worker the images; the next launch
// must meet neither.
void waitForLoading() {
    while (GameData.loadingInProgress) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    DerivedImageWriter::waitForWorkers();
}

// Host start (off-screen frame, renderer, files, sound), the game's launch (save, screen
// profile), the splash's set-up and entering, and one frame drawn. The save already exists,
// as on every launch but the first. For the phone, tablet and large tablet screens.
void BM_LaunchToFirstSplashFrame(benchmark::State& state) {
    static const HostOptions::Device kDevices[] = {HostOptions::Device::Phone, HostOptions::Device::Tablet,
                                                   HostOptions::Device::TabletHd};
    TempDir dir;
    LogCapture quiet;
    HostOptions options;
    options.device = kDevices[state.range(0)];
    options.headless = true;
    options.frames = 1;
    options.dataDir = dir.path();
    options.seed = 1;
    for (auto _ : state) {
        auto host = std::make_unique<DesktopHost>(options);
        if (host->run() != 0) {
            state.SkipWithError("the launch failed");
        }
        state.PauseTiming();
        host.reset();
        waitForLoading();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstSplashFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// All derived images of one launch (9 grey, 8 white, 18 power-up PNG files), for the phone,
// tablet and large tablet profiles (potions of 36, 72 and 144 pixels).
void BM_WriteDerivedImages(benchmark::State& state) {
    static const char* const kProfiles[] = {"IPhone/", "IPad/", "IPadHD/"};
    TempDir dir;
    LogCapture quiet;
    FileUtils files;
    files.addSearchPath(VIALORA_ASSETS_DIR);
    files.setWritablePath(dir.path());
    Director::instance().setFileSource(&files);
    GameData.resourceDir = kProfiles[state.range(0)];
    state.SetLabel(GameData.resourceDir);
    for (auto _ : state) {
        SplashScene::writeGrayAndWhiteImages();
        SplashScene::writePowerUpImages();
    }
    Director::instance().setFileSource(nullptr);
}
BENCHMARK(BM_WriteDerivedImages)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
