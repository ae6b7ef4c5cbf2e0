// The menu popups over a level: opening them, the touches each holds, and the pause panel's
// Main and Restart, which ask first once a move has been made.
#include "level/LevelScene.h"
#include "map/CCMenuPopup.h"
#include "platform/Log.h"
#include "state/CGameData.h"

CCMenuPopup* LevelScene::openMenuPopup(int kind) {
    auto popup = CCMenuPopup::create(kind, getParent(), this);
    if (!popup) {
        Log::print("Level %d: menu popup %d not shown; the level goes on without it", GameData.currentLevel,
                   kind);
    }
    return popup.get();
}

void LevelScene::resumeTouchHandling() {
    if (menuPopupHolds > 0) {
        --menuPopupHolds;
    }
}

void LevelScene::onMenu(Node* sender) {
    if (sequencer.isFreshAttempt()) {
        Quit(sender);
        return;
    }
    if (!isMenuPopupOpen()) {
        openMenuPopup(CCMenuPopup::kQuitLevel);
    }
}

void LevelScene::onReset(Node* sender) {
    if (sequencer.isFreshAttempt()) {
        reset(sender);
        return;
    }
    if (!isMenuPopupOpen()) {
        openMenuPopup(CCMenuPopup::kRestartLevel);
    }
}
