// What the level screen's buttons and keys do, and where a finished level goes.
#include "app/SceneTable.h"
#include "engine/KeyCode.h"
#include "level/LevelScene.h"
#include "state/CGameData.h"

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

void LevelScene::onMenu(Node*) {
    // Leaving before the end goes back to the level list; what leaving costs is settled by play.
    SceneTable::replaceWith(SceneId::Map);
}

void LevelScene::onReset(Node*) { SceneTable::replaceWith(SceneId::Level); }

void LevelScene::onUndo(Node*) {
    // The undo power-up is spent by play, which arrives with the moves; until then it answers nothing.
}

void LevelScene::OnClickShuffle(Node*) {
    // Likewise the shuffle power-up.
}

void LevelScene::OnPowerUpUnlocked() { OnLevelCompletedFinished(); }

void LevelScene::OnLevelCompletedFinished() {
    levelRunning = false;
    SceneTable::replaceWith(SceneId::Map);
}

void LevelScene::OnLevelContinued() {
    if (GameData.continues < 1) {
        return;
    }
    if (GameData.secondsLeft == -1) {
        GameData.movesLeft = 5;
    } else {
        GameData.timeLimit += 30;
        GameData.secondsLeft = 30;
    }
    freshAttempt = false;
    levelRunning = true;
    GameData.continues -= 1;
    GameData.database->SetVarAsInt("continues", GameData.continues);
    inputLocked = shuffleBlocked = undoBlocked = moveInProgress = false;
}
