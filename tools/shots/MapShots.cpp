/*
 * Fills the global game data with made-up progress and opens the map on it, once for every
 * combination of device, orientation and scroll position. Each combination gets a fresh host, and
 * the progress is written by the scene factory handed to that host, not before it is constructed.
 * The statuses are OR-ed together, so one failed run marks the result without stopping the others.
 */
#include "MapShots.h"

#include <utility>

#include "engine/Scene.h"
#include "host/DesktopHost.h"
#include "host/DeviceScreens.h"
#include "map/MapScene.h"
#include "state/CGameData.h"

namespace {

constexpr int kPlayedLevels = 15;
// Long enough for the next level's bubbles to rise and burst.
constexpr int kMapFrames = 120;

struct Where {
    const char* name;
    // The map's scroll in map units; the map keeps it within its ends.
    int scrollY;
};

// The fourth place is the level to play next, with the professor.
constexpr Where kPlaces[] = {{"bottom", 0}, {"middle", -5500}, {"top", -20000}, {"next", -1520}};

std::shared_ptr<Scene> mapWithProgress(int scrollY) {
    for (int level = 1; level <= kPlayedLevels + 1; ++level) {
        // The second value cycles 2, 3, 1 over levels 1, 2, 3 and so on, and is 0 for level 16,
        // the one still to be played.
        GameData.SetLevel(level, CLevelData{60.0, level <= kPlayedLevels ? 1 + level % 3 : 0, 20000, false});
    }
    GameData.SetLevel(1000, CLevelData{60.0, 2, 30000, false});
    GameData.highestUnlockedLevel = kPlayedLevels + 1;
    GameData.tokens = 3;
    // The places are in map units, so they are scaled here: -5500 at a layoutScale of 0.5 becomes
    // -2750.
    GameData.mapScrollY = static_cast<int>(static_cast<float>(scrollY) * GameData.layoutScale);
    return MapScene::scene();
}

}  // namespace

int runMapShots(HostOptions options, const std::string& out) {
    int status = 0;
    for (const auto& [device, name] : {std::pair{HostOptions::Device::Phone, "phone"},
                                       std::pair{HostOptions::Device::TabletHd, "tablet-hd"}}) {
        const Size screen = portraitScreenOf(device);
        for (const bool turned : {false, true}) {
            options.device = device;
            options.windowWidth = static_cast<int>(turned ? screen.height : screen.width);
            options.windowHeight = static_cast<int>(turned ? screen.width : screen.height);
            options.windowSizeGiven = true;
            options.frames = kMapFrames;
            for (const Where& where : kPlaces) {
                options.screenshot = out + "map-" + name + "-" + std::to_string(options.windowWidth) + "x" +
                                     std::to_string(options.windowHeight) + "-" + where.name + ".png";
                const int scrollY = where.scrollY;
                status |= DesktopHost(options, [scrollY] { return mapWithProgress(scrollY); }).run();
            }
        }
    }
    return status;
}
