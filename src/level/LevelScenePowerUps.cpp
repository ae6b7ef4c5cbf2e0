// The undo and shuffle power-ups, and the board cleared and dropped in again for an undo.
#include "board/GameVocabulary.h"
#include "level/LevelScene.h"
#include "map/CCMenuPopup.h"
#include "state/CGameData.h"

// The hint that a power-up opens later, once until it is dismissed.
void LevelScene::showLockedHint(int kind) {
    if (lockedHintShown) {
        return;
    }
    lockedHintShown = true;
    if (!openMenuPopup(kind)) {
        lockedHintShown = false;
    }
}

void LevelScene::OnClickShuffle(Node*) {
    if (isMenuPopupOpen()) {
        return;
    }
    if (!GameData.shuffleUnlocked) {
        showLockedHint(CCMenuPopup::kShuffleLocked);
        return;
    }
    if (shuffleBlocked || GameData.shuffles < 1) {
        return;
    }
    openMenuPopup(CCMenuPopup::kUseShuffle);
}

void LevelScene::onUndo(Node*) {
    if (isMenuPopupOpen()) {
        return;
    }
    if (!GameData.undoUnlocked) {
        showLockedHint(CCMenuPopup::kUndoLocked);
        return;
    }
    if (grid.getHistoryCount() < 2 || GameData.undos < 1 || undoBlocked || sequencer.isBusy()) {
        return;
    }
    openMenuPopup(CCMenuPopup::kUseUndo);
}

void LevelScene::OnConfirmShuffle() {
    shuffleBlocked = true;
    GameData.shuffles -= 1;
    GameData.database->SetVarAsInt("shuffles", GameData.shuffles);
    DisableShuffleButton();
    OnShuffle();
}

void LevelScene::OnConfirmUndo() {
    stopHint();
    dropPick();
    // No touch may start a chain while the restored board drops in.
    inputLocked = true;
    moveInProgress = true;
    undoBlocked = true;
    if (isPowerUpButtonEnabled(true)) {
        dimPowerUpButton(true, true);
    }
    shuffleBlocked = true;
    OnClearBoard();
    grid.restoreBoardState();
    OnRestoreBoard();
    GameData.undos -= 1;
    GameData.database->SetVarAsInt("undos", GameData.undos);
}

void LevelScene::OnClearTile(CCPotion* potion) {
    if (!potion || potion->isPopping()) {
        return;
    }
    // The potion's ice, radioactive glow and blockers lie beside it and go with it.
    removeOverlays(*potion);
    potion->pop(false);
    potion->setTag(0);
}

void LevelScene::OnClearBoard() {
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            if (grid.cellToCode({x, y}) != CellCode::kHole) {
                OnClearTile(getPotionByTag(grid.cellToTag({x, y})));
            }
        }
    }
}

void LevelScene::OnRestoreBoard() {
    sequencer.beginDropIn();
    int runningTag = 1;
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            const CCCell cell(x, y);
            if (grid.cellToType(cell) == PotionType::kSuper) {
                grid.cellSetCode(cell, CellCode::kSuper, false);
            }
            dropInPotion(cell, runningTag++);
        }
    }
    if (sequencer.fallingCount() == 0) {
        follow(sequencer.endAnimations());
    }
}
