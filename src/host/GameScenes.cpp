#include "host/GameScenes.h"

#include "app/SceneTable.h"
#include "level/LevelScene.h"
#include "map/MapScene.h"
#include "screens/CreditsScene.h"
#include "screens/SettingsScene.h"

void registerGameScenes() {
    SceneTable::set(SceneId::Map, MapScene::scene);
    SceneTable::set(SceneId::Level, LevelScene::scene);
    SceneTable::set(SceneId::Settings, SettingsScene::scene);
    SceneTable::set(SceneId::Credits, CreditsScene::scene);
}
