// vialora in the browser: the page (index.html) hands its URL's parameters over as the desktop's
// command line, and the browser calls the desktop host's frame once a frame.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/BrowserPage.h"
#include "host/BrowserPageInput.h"
#include "host/CommandLine.h"
#include "host/DesktopHost.h"
#include "host/GameScenes.h"
#include "platform/SaveCommits.h"

namespace {

struct BrowserGame {
    explicit BrowserGame(const HostOptions& options) : host(options, firstSceneFor(options)) {}

    DesktopHost host;
    bool firstFrameDrawn = false;
    uint64_t savedCommits = 0;
};

BrowserGame* runningGame = nullptr;

void copySaveIfChanged(BrowserGame& game) {
    if (SaveCommits::count() != game.savedCommits) {
        game.savedCommits = SaveCommits::count();
        BrowserPage::saveChanged();
    }
}

void runFrame(void* data) {
    auto& game = *static_cast<BrowserGame*>(data);
    const bool drawn = game.host.runFrame();
    if (drawn && !game.firstFrameDrawn) {
        game.firstFrameDrawn = true;
        BrowserPage::firstFrameDrawn();
    }
    copySaveIfChanged(game);
    if (game.host.finished()) {
        emscripten_cancel_main_loop();
        game.host.finish();
        BrowserPage::saveChanged();
        BrowserPage::gameStopped("quit");
    }
}

}  // namespace

// A hidden page draws no frames, but the save's threads may still finish a write: the page
// asks now and then, so what was saved reaches the browser's storage before the tab is closed.
extern "C" EMSCRIPTEN_KEEPALIVE void vialoraPageCheckSave() {
    if (runningGame) {
        copySaveIfChanged(*runningGame);
    }
}

int main(int argc, char** argv) {
    const CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::printf("vialora: %s\n", parsed.error.c_str());
        BrowserPage::gameStopped(parsed.error.c_str());
        return 2;
    }
    // The phone's and the tablet's images are made for about one pixel per point: drawn at the
    // page's own points, frames cost a fraction of the screen's pixels and look the same.
    HostOptions options = parsed.options;
    options.highDensity = options.device == HostOptions::Device::TabletHd;
    // The page lives as long as the game: nothing of it is torn down at the end of main.
    auto* game = new BrowserGame(options);
    if (!game->host.start()) {
        BrowserPage::gameStopped("the game could not start");
        return 1;
    }
    BrowserPageInput::attach(game->host);
    runningGame = game;
    // 0: at the display's own rate; false: main returns, and the page goes on.
    emscripten_set_main_loop_arg(runFrame, game, 0, false);
    return 0;
}
