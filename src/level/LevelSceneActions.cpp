// The keys: the board's (LevelSceneKeys.cpp), and the back key: the pause panel when it is
// closed, Main when it is open.
#include "engine/KeyCode.h"
#include "level/LevelScene.h"

void LevelScene::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) {
        boardKey(key);
        return;
    }
    if (paused) {
        onMenu(nullptr);
    } else {
        togglePause();
    }
}
