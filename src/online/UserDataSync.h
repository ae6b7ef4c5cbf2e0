#pragma once

#include <json/value.h>

#include <map>
#include <optional>
#include <string>

#include "online/OnlinePlayer.h"
#include "state/CLevelData.h"

class SQLiteDatabase;

/// The player's level results kept on the game server, merged with the local ones so that
/// progress follows him from device to device: best score and best stars per level win,
/// independently, and the lowest time.

/// One level of a user data document.
struct SyncedLevel {
    double time = 0.0;
    int stars = 0;
    int score = 0;
};

/// What a synchronisation brought: the merged levels and the highest regular level among the
/// local and the merged ones, to be applied on the main thread.
struct SyncResult {
    std::map<int, SyncedLevel> merged;
    int highestLevel = 0;
    bool changed = false;  ///< The server had a better score or more stars somewhere.
};

/// The local document {"levels": {"1": {...}, ...}} from the save: regular levels 1 to
/// levelCount, then bonus levels 1000 to 999 + levelCount / 10, each one that has a row.
Json::Value localUserDocument(SQLiteDatabase& save, int levelCount);
/// The document's text as uploaded and hashed: compact, with a line feed at the end.
std::string userDocumentText(const Json::Value& document);
/// The highest regular level (1 to 110) of a document; 0 when there is none.
int highestRegularLevel(const Json::Value& document);

/// The server's hash from a "user-data-hash.php" answer: "" when it holds nothing ({"error":0}
/// without a hash or with ""); nothing for any other answer (an error, garbage, no answer).
std::optional<std::string> readServerHash(const std::string& text);

/// The levels of a "user-data.php" answer, or nothing when it is not a document. Only levels 1
/// to 110 and 1000 to 1010 with integer stars 0 to 3, integer scores of 0 or more and a finite
/// time of 0 or more are taken; anything else is logged and skipped.
std::optional<std::map<int, SyncedLevel>> readServerLevels(const std::string& text);

/// Merges the server's levels into the document (and returns what changed and the highest level).
SyncResult mergeServerLevels(Json::Value& document, const std::map<int, SyncedLevel>& server);

/// One synchronisation (blocking, on a worker thread): registers the player's name, compares
/// hashes, and when they differ downloads, merges into the save and uploads the merged
/// document. Nothing when nothing was merged; nothing is uploaded after any failure.
std::optional<SyncResult> UpdateUserData(const OnlinePlayer& player, SQLiteDatabase& save, int levelCount);

/// Applies a merge to GameData's level table on the main thread: the merged results, the level
/// after the highest and the bonus levels it opens are unlocked, highestUnlockedLevel rises,
/// and userDataUpdated is raised when the server had better results.
void applySyncResult(const SyncResult& result);

/// Starts UpdateUserData for the signed-in player on a thread of its own (logging
/// "updateDataThread" and "updateDataThread...done"); its result is applied on the main thread.
/// False, doing nothing, while one is still running or nobody is signed in. Main thread.
bool startUserDataSync();
