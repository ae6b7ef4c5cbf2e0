// vialora-shots: headless screenshots for looking at the art. Runs the game's own host twice:
// the real launch into the splash (shots at 0.5 s and 1.5 s), a sheet of every potion, every
// kind of bubble popup over a stand-in board, upright and turned, a few levels, and the map.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BubbleShotScene.h"
#include "LevelShots.h"
#include "MapShots.h"
#include "MenuShots.h"
#include "SocialShots.h"
#include "TestBoardScene.h"
#include "host/CommandLine.h"
#include "host/DesktopHost.h"

namespace {

constexpr const char* kUsage =
    "usage: vialora-shots OUTDIR [vialora options, e.g. --device tablet-hd]\n"
    "writes OUTDIR/splash-0.5s.png, splash-1.5s.png, board.png, bubble-KIND-WxH.png at 540x960\n"
    "and 960x540, level-N-goals.png and level-N.png for levels 1, 11, 41, 50 and 1000, and\n"
    "messages-, friends-, settings- and credits-WxH.png in both sizes, menu-NAME-WxH.png for\n"
    "every menu popup and the pause panel over a level, and map-DEVICE-WxH-WHERE.png for the\n"
    "phone and the large tablet (the save and the derived images go to OUTDIR/data unless\n"
    "--data-dir says otherwise)\n";

// Frames of the potion sheet before its shot: the power-up shake and flash are over by then.
constexpr int kBoardFrames = 90;

int runSplash(HostOptions options, const std::string& out) {
    const std::string script = out + "splash.script";
    std::ofstream(script) << "0.5 screenshot " << out << "splash-0.5s.png\n"
                          << "1.5 screenshot " << out << "splash-1.5s.png\n"
                          << "1.5 quit\n";
    options.script = script;
    return DesktopHost(options).run();
}

int runBoard(HostOptions options, const std::string& out) {
    options.frames = kBoardFrames;
    options.screenshot = out + "board.png";
    return DesktopHost(options, testBoardScene).run();
}

int runBubbles(HostOptions options, const std::string& out) {
    int status = 0;
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        options.windowWidth = width;
        options.windowHeight = height;
        options.windowSizeGiven = true;
        for (const BubbleShot& shot : bubbleShots()) {
            options.frames = shot.frames;
            options.screenshot = out + "bubble-" + shot.name + "-" + std::to_string(width) + "x" +
                                 std::to_string(height) + ".png";
            status |= DesktopHost(options, [&shot] { return bubbleShotScene(shot); }).run();
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 2, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vialora-shots: %s\n%s", parsed.error.c_str(), kUsage);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "vialora-shots: cannot create %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    HostOptions& options = parsed.options;
    options.headless = true;
    if (options.dataDir.empty()) {
        options.dataDir = out + "data";
    }
    // The same bubbles and sparkles every time, so two runs can be compared.
    if (!options.seed) {
        options.seed = 1;
    }
    const int status = runSplash(options, out) | runBoard(options, out) | runBubbles(options, out) |
                       runLevelShots(options, out) | runSocialShots(options, out) | runMapShots(options, out) |
                       runMenuShots(options, out);
    if (status == 0) {
        std::printf("Screenshots are in %s\n", out.c_str());
    }
    return status;
}
