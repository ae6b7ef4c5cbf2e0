// The back key: the pause panel when it is closed, Main when it is open.
#include "engine/KeyCode.h"
#include "level/LevelScene.h"

void LevelScene::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) {
        return;
    }
    if (paused) {
        onMenu(nullptr);
    } else {
        togglePause();
    }
}
