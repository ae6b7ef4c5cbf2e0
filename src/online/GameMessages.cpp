/*
 * Posts two kinds of form message to the game server, a level's statistics and a test device's
 * registration. The statistics fields are built apart from the sending, from arguments alone, so
 * they can be produced without reading GameData.
 */
#include "online/GameMessages.h"

#include "online/ServerRequests.h"
#include "platform/Log.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

std::map<std::string, std::string> levelStatisticsFields(const LevelStatistics& row,
                                                         const std::string& deviceId,
                                                         const std::string& appVersion) {
    // Each value travels as text. "%f" writes six decimals, so a time of 12.5 becomes "12.500000".
    return {
        {"attempts", string_format("%d", row.attempts)},
        {"device_id", deviceId},
        {"number", string_format("%d", row.number)},
        {"score", string_format("%d", row.score)},
        {"stars", string_format("%d", row.stars)},
        {"time", string_format("%f", row.time)},
        {"version", appVersion},
        {"wins", string_format("%d", row.wins)},
    };
}

bool postLevelStatistics(const LevelStatistics& row) {
    // The script name is simply appended, so serverUrl must end in "/".
    return postData(GameData.serverUrl + "insert-level-stat.php",
                    levelStatisticsFields(row, GameData.deviceId, GameData.appVersion));
}

bool postThread() {
    Log::print("postThread...");
    return postData(GameData.serverUrl + "insert-test-device.php", {{"device_id", GameData.deviceId}});
}
