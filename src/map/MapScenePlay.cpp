#include "engine/Director.h"
#include "engine/dialogs/MessageBoxes.h"
#include "map/LevelStartPopup.h"
#include "map/MapScene.h"
#include "map/MapSocial.h"
#include "platform/BackgroundTasks.h"
#include "platform/Log.h"
#include "state/CGameData.h"

void MapScene::onPlay(Node* sender) {
    GameData.currentLevel = sender->getTag();
    if (GameData.tokens <= 0) {
        showOutOfTokensPrompt();
        return;
    }
    // A save from before the power-ups opened with levels 10 and 20 catches up here.
    if (!GameData.shuffleUnlocked && !GameData.GetLevel(11).locked) {
        GameData.UnLockShuffle();
    }
    if (!GameData.undoUnlocked && !GameData.GetLevel(21).locked) {
        GameData.UnLockUndo();
    }
    saveThread();
    EventDispatcher& events = Director::instance().getEventDispatcher();
    events.pauseEventListenersForTarget(this);
    popupOpen = true;
    Node* parent = getParent();
    if (!parent || !openLevelStartPopup(*parent, *this, [this] { onCloseMenuPopup(); })) {
        Log::print("Level %d: its start popup could not be opened", GameData.currentLevel);
        events.resumeEventListenersForTarget(this);
        popupOpen = false;
    }
}

void MapScene::onCloseMenuPopup() {
    Director::instance().getEventDispatcher().resumeEventListenersForTarget(this);
    popupOpen = false;
}

void MapScene::showOutOfTokensPrompt() const {
    std::string question =
        "You are out of tokens. You can ask friends for more tokens or wait until they regenerate. "
        "Would you like to ask for tokens now?";
    // The clock of the next token, as the token tab shows it.
    if (const std::string left = GameData.GetTimeRemainingUntilNextToken(); !left.empty()) {
        question += "\nNext token in " + left;
    }
    MessageBoxEx(question, "Out of Tokens!", "event_message_ask_tokens", "event_message_do_nothing");
}

void MapScene::saveThread() {
    // The thread gets its own copies: the main thread goes on changing the originals.
    const int scrollY = GameData.mapScrollY;
    const int level = GameData.currentLevel;
    SQLiteDatabase* database = GameData.database.get();
    GameData.lastLevelPlayed = level;
    BackgroundTasks::run([database, scrollY, level] {
        database->SetVarAsInt("map_scroll_y", scrollY);
        database->SetVarAsInt("last_level_played", level);
    });
}

void MapScene::startSocialDownloads() {
    getNotificationsThread();
    updateDataThread();
}

// The social downloads start their own threads, with the player's identity copied here.
void MapScene::getNotificationsThread() {
    MapSocial::startNotificationDownload();
}

void MapScene::updateDataThread() {
    MapSocial::startUserDataSync();
}
