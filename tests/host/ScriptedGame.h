#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "NodeTreeFile.h"
#include "TempDir.h"
#include "host/DesktopHost.h"
#include "screens/SplashScene.h"

/// The fixture of runs of the real game, headless, by a script: from the title into a level
/// (0: the map), seed 1, with a game server address where nobody answers.
///
///     EXPECT_EQ(play(2, "6.0 tap 470 888\n10.0 quit\n"), 0);
class ScriptedGame : public ::testing::Test {
protected:
    ScriptedGame() { setenv("VIALORA_SERVER_URL", "http://127.0.0.1:9/", 1); }
    ~ScriptedGame() override { unsetenv("VIALORA_SERVER_URL"); }

    /// Runs the script; `options` may add to the run (a moves log, another data folder, which
    /// defaults to "data" in the fixture's folder). Answers the game's exit status.
    /// `firstScene` replaces the run's way in (the title, then the level).
    int play(int level, const std::string& script, HostOptions options = {},
             AppDelegate::SceneFactory firstScene = nullptr) {
        const std::string file = dir.path() + "script.txt";
        std::ofstream(file) << script;
        options.headless = true;
        options.seed = 1;
        options.level = level;
        options.dataDir = dir.path() + (options.dataDir.empty() ? "data" : options.dataDir);
        options.script = file;
        if (!firstScene) {
            firstScene = [level] { return SplashScene::sceneOpeningLevel(level); };
        }
        return DesktopHost(options, firstScene).run();
    }

    /// A run in a window of this size, as the device, with its own data folder.
    static HostOptions inWindow(int width, int height, HostOptions::Device device,
                                const std::string& dataDir) {
        HostOptions options;
        options.device = device;
        options.windowWidth = width;
        options.windowHeight = height;
        options.windowSizeGiven = true;
        options.dataDir = dataDir;
        return options;
    }

    TempDir dir;
};
