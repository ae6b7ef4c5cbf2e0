/*
 * Launches every listed level in a host run of its own and photographs it twice, steered by a
 * script file written beside the pictures.
 */
#include "LevelShots.h"

#include <fstream>

#include "host/DesktopHost.h"
#include "screens/SplashScene.h"

namespace {

constexpr int kLevels[] = {1, 11, 41, 50, 1000};

// The splash takes two seconds; the goals bubble then wobbles for about two more and bursts.
constexpr double kGoalsShotSeconds = 2.9;
constexpr double kBoardShotSeconds = 6.5;

}  // namespace

int runLevelShots(HostOptions options, const std::string& out) {
    int status = 0;
    for (const int level : kLevels) {
        const std::string name = out + "level-" + std::to_string(level);
        const std::string script = name + ".script";
        // The temporary stream closes when this statement ends, so the script is complete on disk
        // before the host that is given its path runs.
        std::ofstream(script) << kGoalsShotSeconds << " screenshot " << name << "-goals.png\n"
                              << kBoardShotSeconds << " screenshot " << name << ".png\n"
                              << kBoardShotSeconds << " quit\n";
        options.script = script;
        status |= DesktopHost(options, [level] { return SplashScene::sceneOpeningLevel(level); }).run();
    }
    return status;
}
