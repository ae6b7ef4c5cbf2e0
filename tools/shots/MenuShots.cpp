/*
 * Opens a real level for each entry of a table and, three seconds in, puts a popup, the pause
 * panel or both over it before the host takes its picture. The table says which level to load,
 * which popup to create and how to change the global game data just beforehand. The level is
 * loaded from values set up front, while an entry's own changes wait for the timed callback. The
 * whole table is run once per window size.
 */
#include "MenuShots.h"

#include <functional>
#include <vector>

#include "engine/Scene.h"
#include "host/DesktopHost.h"
#include "level/LevelScene.h"
#include "map/CCMenuPopup.h"
#include "screens/SplashScene.h"
#include "state/CGameData.h"

namespace {

// The goals bubble has gone by then; the popup has grown and wobbles a little at the shot.
constexpr float kOpenSeconds = 3.0f;
// Counted at 60 frames a second, these 240 frames are four seconds, which leaves about one second
// after kOpenSeconds for the popup.
constexpr int kShotFrames = 60 * 4;
constexpr int kNoPopup = -1;

// One picture. A `kind` of kNoPopup creates no popup, so such an entry relies on overPausePanel to
// have something to show.
struct MenuShot {
    const char* name;
    int level;
    int kind;
    /// What the player holds and has done, set as the popup opens (the level's set-up resets
    /// what belongs to one attempt).
    std::function<void()> prepare;
    bool overPausePanel = false;
};

void nothing() {}

// Built on the first call and kept until the program ends, so references to its entries stay valid
// while a host runs.
const std::vector<MenuShot>& menuShots() {
    static const std::vector<MenuShot> shots = {
        {"start-new", 1, CCMenuPopup::kLevelStart, nothing},
        {"start-best", 12, CCMenuPopup::kLevelStart,
         [] {
             GameData.SetLevel(12, CLevelData{60.0, 2, 21000, false});
         }},
        {"start-timed", 41, CCMenuPopup::kLevelStart, nothing},
        {"start-radioactive", 100, CCMenuPopup::kLevelStart, nothing},
        {"start-super-bonus", 1004, CCMenuPopup::kLevelStart,
         [] {
             GameData.SetLevel(1004, CLevelData{60.0, 3, 99000, false});
         }},
        {"result", 12, CCMenuPopup::kLevelResult,
         [] {
             GameData.lastStars = 2;
             GameData.lastScore = 23500;
         }},
        {"result-bonus-reward", 10, CCMenuPopup::kLevelResult,
         [] {
             GameData.lastStars = 3;
             GameData.lastScore = 41000;
             GameData.firstThreeStars = true;
             GameData.shuffleUnlocked = true;
         }},
        {"result-bonus-level", 1003, CCMenuPopup::kLevelResult,
         [] {
             GameData.lastStars = 1;
             GameData.lastScore = 9000;
         }},
        {"quit", 12, CCMenuPopup::kQuitLevel, nothing, true},
        {"restart", 12, CCMenuPopup::kRestartLevel, nothing, true},
        {"use-shuffle", 12, CCMenuPopup::kUseShuffle, nothing},
        {"use-undo", 25, CCMenuPopup::kUseUndo, nothing},
        {"undo-locked", 12, CCMenuPopup::kUndoLocked, nothing},
        {"shuffle-locked", 5, CCMenuPopup::kShuffleLocked, nothing},
        {"undo-unlocked", 20, CCMenuPopup::kUndoUnlocked, nothing},
        {"shuffle-unlocked", 10, CCMenuPopup::kShuffleUnlocked, nothing},
        {"pause", 12, kNoPopup, nothing, true},
        {"pause-bonus", 1003, kNoPopup, nothing, true},
    };
    return shots;
}

// Looks at the scene's direct children only, and returns null when none of them is a LevelScene.
LevelScene* levelIn(Scene& scene) {
    for (const auto& child : scene.getChildren()) {
        if (auto* level = dynamic_cast<LevelScene*>(child.get())) {
            return level;
        }
    }
    return nullptr;
}

std::shared_ptr<Scene> menuShotScene(const MenuShot& shot) {
    SplashScene::writeGrayAndWhiteImages();
    SplashScene::writePowerUpImages();
    GameData.tokens = 5;
    GameData.continues = 3;
    // Set before the scene is built, because LevelScene::scene() takes no level argument.
    GameData.currentLevel = shot.level;
    auto scene = LevelScene::scene();
    // The callback is scheduled on the scene itself, so it captures a raw pointer: a shared_ptr
    // held there would make the scene keep itself alive. The shot is captured by value.
    Scene* running = scene.get();
    scene->scheduleOnce(
        [running, shot](float) {
            LevelScene* level = levelIn(*running);
            if (!level) {
                return;
            }
            // The order matters: the values are in place before anything that may show them is
            // created, and the pause panel is toggled before the popup, so "quit" and "restart"
            // appear over it.
            shot.prepare();
            if (shot.overPausePanel) {
                level->togglePause();
            }
            if (shot.kind != kNoPopup) {
                CCMenuPopup::create(shot.kind, running, level);
            }
        },
        kOpenSeconds, "open the menu");
    return scene;
}

}  // namespace

int runMenuShots(HostOptions options, const std::string& out) {
    int status = 0;
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        options.windowWidth = width;
        options.windowHeight = height;
        options.windowSizeGiven = true;
        options.frames = kShotFrames;
        for (const MenuShot& shot : menuShots()) {
            options.screenshot = out + "menu-" + shot.name + "-" + std::to_string(width) + "x" +
                                 std::to_string(height) + ".png";
            status |= DesktopHost(options, [&shot] { return menuShotScene(shot); }).run();
        }
    }
    return status;
}
