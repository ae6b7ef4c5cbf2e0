#include "host/GameScenes.h"

#include "app/SceneTable.h"
#include "level/LevelScene.h"
#include "map/MapScene.h"

void registerGameScenes() {
    SceneTable::set(SceneId::Map, MapScene::scene);
    SceneTable::set(SceneId::Level, LevelScene::scene);
}
