#include "host/GameScenes.h"

#include "app/SceneTable.h"
#include "level/LevelScene.h"
#include "map/MapStandInScene.h"

void registerGameScenes() {
    SceneTable::set(SceneId::Map, MapStandInScene::scene);
    SceneTable::set(SceneId::Level, LevelScene::scene);
}
