/*
 * Registers the function that creates each scene and picks the one for the opening splash.
 */
#include "host/GameScenes.h"

#include "app/SceneTable.h"
#include "level/LevelScene.h"
#include "map/MapScene.h"
#include "screens/CreditsScene.h"
#include "screens/SettingsScene.h"
#include "screens/SplashScene.h"

void registerGameScenes() {
    SceneTable::set(SceneId::Map, MapScene::scene);
    SceneTable::set(SceneId::Level, LevelScene::scene);
    SceneTable::set(SceneId::Settings, SettingsScene::scene);
    SceneTable::set(SceneId::Credits, CreditsScene::scene);
}

AppDelegate::SceneFactory firstSceneFor(const HostOptions& options) {
    if (const std::optional<int> level = options.level) {
        // The level is captured by value, so the returned factory does not depend on the options
        // staying alive.
        return [level] { return SplashScene::sceneOpeningLevel(*level); };
    }
    return SplashScene::scene;
}
