// The keys: the board's (LevelSceneKeys.cpp), and the back key (the pause panel when it is
// closed, Main when it is open); and leaving the game from a level: the player looking away
// pauses it, and closing the window asks first when leaving would cost a token.
#include "app/AppDelegate.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventListenerCustom.h"
#include "engine/KeyCode.h"
#include "engine/dialogs/MessageBoxes.h"
#include "level/LevelScene.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

constexpr const char* kQuitYes = "event_close_level_yes";
constexpr const char* kQuitNo = "event_close_level_no";

}  // namespace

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

bool LevelScene::leavingCostsAToken() const {
    return failureTokenDue || (!levelEnded && !sequencer.isFreshAttempt());
}

void LevelScene::payForLeaving() {
    if (!sequencer.isFreshAttempt()) {
        GameData.LoseToken();
    }
    chargeFailureToken();
}

void LevelScene::registerLeavingListeners() {
    EventDispatcher& events = Director::instance().getEventDispatcher();
    const auto listen = [this, &events](const char* name, std::function<void(EventCustom*)> heard) {
        auto listener = EventListenerCustom::create(name, std::move(heard));
        events.addEventListenerWithFixedPriority(listener, 1);
        leavingListeners.push_back(listener);
    };
    listen(AppEvent::kPlayerAway, [this](EventCustom*) { onPlayerAway(); });
    listen(AppEvent::kCloseRequested, [this](EventCustom* event) {
        onCloseRequested(*static_cast<CloseRequest*>(event->getUserData()));
    });
    listen(kQuitYes, [this](EventCustom*) { onCloseAnswered(true); });
    listen(kQuitNo, [this](EventCustom*) { onCloseAnswered(false); });
}

// A player who looks away finds the level waiting on the pause panel, its clock stopped.
void LevelScene::onPlayerAway() {
    if (levelRunning && !paused) {
        Log::print("Level %d paused: the player looked away", GameData.currentLevel);
        togglePause();
    }
}

void LevelScene::onCloseRequested(CloseRequest& request) {
    if (!leavingCostsAToken()) {
        return;
    }
    request.keptOpen = true;
    if (closeQuestionOpen) {
        return;
    }
    closeQuestionOpen = true;
    // The level waits while the player decides.
    onPlayerAway();
    MessageBoxEx("Quit the level? It costs a token.", "Vialora", kQuitYes, kQuitNo);
}

void LevelScene::onCloseAnswered(bool quit) {
    closeQuestionOpen = false;
    if (!quit) {
        return;
    }
    if (paused) {
        storeVolumes();
    }
    // Written before the game ends: the save already holds the token lost.
    if (leavingCostsAToken()) {
        payForLeaving();
    }
    Log::print("Level %d left by closing the window: the game ends", GameData.currentLevel);
    Director::instance().end();
}
