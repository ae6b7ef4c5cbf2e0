#pragma once

#include <map>
#include <string>

/// One completed level's statistics row, as the level result sends it.
struct LevelStatistics {
    int number = 0;
    double time = 0.0;  ///< Play time in seconds.
    int stars = 0;      ///< After the best-so-far rule.
    int score = 0;
    int attempts = 0;  ///< The stored "level%d_attempts" counter.
    int wins = 0;      ///< The stored "level%d_wins" counter.
};

/// The fields of the statistics message ("insert-level-stat.php").
std::map<std::string, std::string> levelStatisticsFields(const LevelStatistics& row,
                                                         const std::string& deviceId,
                                                         const std::string& appVersion);

/// Sends one statistics row to the server named by GameData (its serverUrl, deviceId and
/// appVersion); not queued and not retried. Blocking: call it from the level's result thread.
/// True when the server accepted it.
bool postLevelStatistics(const LevelStatistics& row);

/// Registers this device as a test device ("insert-test-device.php"). Logs "postThread...".
/// Blocking: the settings screen runs it on a thread of its own. True when the server accepted it.
bool postThread();
