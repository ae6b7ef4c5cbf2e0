#pragma once

#include <json/value.h>

#include <memory>
#include <string>

#include "FakeHostActivity.h"
#include "GameServerProcess.h"
#include "platform/OSHelper.h"
#include "screens/SavedProgressLoader.h"
#include "state/CGameData.h"
#include "state/SQLiteDatabase.h"

/// Starts the game on one test device, as a launch does: the device's files become the game's,
/// its save is opened and read, and requests go to `serverUrl`. Who signs in is left to the test.
inline void startGameOnDevice(FakeHostActivity& host, const std::string& serverUrl) {
    OSHelper::setHost(&host);
    GameData.database = std::make_unique<SQLiteDatabase>();
    GameData.database->Init();
    GameData.initGameData();
    GameData.ClearLevels();
    GameData.notifications = Json::Value(Json::objectValue);
    GameData.userDataUpdated = false;
    loadSavedProgress(GameData);
    GameData.serverUrl = serverUrl;
    GameData.requestKey = GameServerProcess::kRequestKey;
}
