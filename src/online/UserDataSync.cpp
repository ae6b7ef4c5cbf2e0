/*
 * Reconciles the save's level results with the server's copy in two stages. On a background
 * thread, UpdateUserData compares MD5 hashes of the document text and, only when they differ,
 * downloads, merges, writes the save and uploads. The merge then travels as a SyncResult to the
 * main thread, where applySyncResult carries it into GameData. One time string is shared by all
 * requests of a run, and syncRunning keeps two runs from overlapping.
 */
#include "online/UserDataSync.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <memory>

#include "engine/Director.h"
#include "online/AccountRequests.h"
#include "online/CCCrypto.h"
#include "online/JsonText.h"
#include "online/RequestSignature.h"
#include "online/ServerRequests.h"
#include "online/UrlEncoding.h"
#include "platform/BackgroundTasks.h"
#include "platform/Log.h"
#include "state/CGameData.h"
#include "state/SQLiteDatabase.h"
#include "state/StringFormat.h"

namespace {

// There is one bonus level per ten regular ones: 110 / 10 = 11 gives 1000 to 1010. Raising the
// regular limit therefore means moving kLastBonusLevel too.
constexpr int kLastRegularLevel = 110;
constexpr int kFirstBonusLevel = 1000;
constexpr int kLastBonusLevel = 1010;

bool isKnownLevel(int level) {
    return (level >= 1 && level <= kLastRegularLevel) ||
           (level >= kFirstBonusLevel && level <= kLastBonusLevel);
}

// The level a member name stands for, when it is a plain decimal number.
std::optional<int> levelOfName(const std::string& name) {
    // An empty name contains no non-digit either, so it needs its own test before std::stoi, which
    // throws on it. Four digits are enough for 1010 and rule out overflow.
    if (name.empty() || name.size() > 4 || name.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoi(name);
}

std::optional<SyncedLevel> readLevelEntry(const Json::Value& entry) {
    if (!entry.isObject()) {
        return std::nullopt;
    }
    // On a const value, operator[] gives null for an absent member instead of inserting it, so
    // absent and null fields are treated alike and become 0.
    const Json::Value& stars = entry["stars"];
    const Json::Value& score = entry["score"];
    const Json::Value& time = entry["time"];
    const bool starsOk = stars.isNull() || (stars.isInt() && stars.asInt() >= 0 && stars.asInt() <= 3);
    const bool scoreOk = score.isNull() || (score.isInt() && score.asInt() >= 0);
    const bool timeOk =
        time.isNull() || (time.isNumeric() && std::isfinite(time.asDouble()) && time.asDouble() >= 0);
    // One bad field rejects the whole entry: 4 stars with a valid score brings in neither.
    if (!starsOk || !scoreOk || !timeOk) {
        return std::nullopt;
    }
    return SyncedLevel{time.isNull() ? 0.0 : time.asDouble(), stars.isNull() ? 0 : stars.asInt(),
                       score.isNull() ? 0 : score.asInt()};
}

void addLevel(Json::Value& levels, SQLiteDatabase& save, int level) {
    double time = 0.0;
    int stars = 0;
    int score = 0;
    // Indexing levels inserts the member, so it happens only once a row was found. Otherwise
    // levels without a row would enter the document and change its hash.
    if (save.GetLevelData(level, time, stars, score)) {
        Json::Value& entry = levels[std::to_string(level)];
        entry["time"] = time;
        entry["stars"] = stars;
        entry["score"] = score;
    }
}

std::string signedQuery(const OnlinePlayer& player, const std::string& script, const std::string& time) {
    if (player.hasAccount()) {
        return "?" + formQuery(accountForm(player, "GET", script, {{"id", player.id}}, time));
    }
    // Without an account the key is made over the id, then the time, and the query must carry the
    // same two values.
    const std::string key = requestSignature({player.id, time}, player.requestKey);
    return "?" + queryString({{"id", player.id}, {"time", time}, {"key", key}});
}

// The hash is taken from the very text being sent. currentHash is the server hash this upload
// builds on, empty for a first upload. A refusal is only logged, so callers cannot tell whether
// the document was stored.
void uploadDocument(const OnlinePlayer& player, const std::string& text, int level,
                    const std::string& currentHash, const std::string& time) {
    const std::string hash = CCCrypto::MD5(text);
    const std::string levelText = string_format("%d", level);
    FormFields fields = {{"current_data_hash", currentHash},
                         {"data", text},
                         {"data_hash", hash},
                         {"id", player.id},
                         {"level", levelText},
                         {"time", time}};
    if (player.hasAccount()) {
        fields = accountForm(player, "POST", "user-update.php", std::move(fields), time);
    } else {
        // The key covers the document through its hash rather than the text itself.
        fields["key"] = requestSignature({player.id, levelText, hash, time}, player.requestKey);
    }
    const ServerAnswer answer = postForm(player.serverUrl + "user-update.php", fields);
    if (!answer.accepted()) {
        // A conflict means another device wrote first: the next synchronisation merges its data.
        Log::print("The user data was not stored on the server (HTTP status %ld)", answer.status);
    }
}

// The answer is not looked at, so a refused name does not stop the synchronisation.
void registerName(const OnlinePlayer& player, const std::string& time) {
    postForm(
        player.serverUrl + "user-info.php",
        {{"first_name", player.firstName},
         {"id", player.id},
         {"key", requestSignature({player.id, player.firstName, player.lastName, time}, player.requestKey)},
         {"last_name", player.lastName},
         {"time", time}});
}

void unlock(int level) {
    GameData.UpdateLevel(level, [](CLevelData& record) { record.locked = false; });
}

// Atomic because it is set by the caller of startUserDataSync and cleared on the worker thread.
std::atomic<bool> syncRunning{false};

}  // namespace

Json::Value localUserDocument(SQLiteDatabase& save, int levelCount) {
    Json::Value document(Json::objectValue);
    Json::Value& levels = document["levels"] = Json::Value(Json::objectValue);
    for (int level = 1; level <= levelCount; ++level) {
        addLevel(levels, save, level);
    }
    // Integer division opens a bonus level only for each full ten: a levelCount of 95 gives 1000
    // to 1008, and one below 10 gives none.
    for (int level = kFirstBonusLevel; level <= kFirstBonusLevel - 1 + levelCount / 10; ++level) {
        addLevel(levels, save, level);
    }
    return document;
}

// Equal data must give equal bytes here, because the hash comparison sees only the text; a change
// in layout would make matching data look different.
std::string userDocumentText(const Json::Value& document) {
    return JsonText::compact(document) + "\n";
}

int highestRegularLevel(const Json::Value& document) {
    int highest = 0;
    for (const std::string& name : document["levels"].getMemberNames()) {
        const auto level = levelOfName(name);
        // Bonus names such as "1003" are passed over. The comparison is by number, since as text
        // "9" would rank above "10".
        if (level && *level <= kLastRegularLevel) {
            highest = std::max(highest, *level);
        }
    }
    return highest;
}

std::optional<std::string> readServerHash(const std::string& text) {
    const auto root = JsonText::parse(text);
    // The object test has to come first: JsonCpp raises an error when a member is looked up in a
    // value that is neither an object nor null.
    if (!root || !root->isObject() || !(*root)["error"].isInt()) {
        Log::print("bad response data!");
        return std::nullopt;
    }
    if ((*root)["error"].asInt() != 0) {
        Log::print("The server refused the user data hash (error %d)", (*root)["error"].asInt());
        return std::nullopt;
    }
    const Json::Value& hash = (*root)["hash"];
    // Empty and nothing lead UpdateUserData different ways: empty makes it upload the local
    // document as the first one, nothing makes it stop.
    if (hash.isNull()) {
        return std::string();
    }
    if (!hash.isString()) {
        Log::print("bad response data!");
        return std::nullopt;
    }
    return hash.asString();
}

std::optional<std::map<int, SyncedLevel>> readServerLevels(const std::string& text) {
    const auto root = JsonText::parse(text);
    if (!root || !root->isObject() || !(*root)["levels"].isObject()) {
        Log::print("The server's user data could not be read");
        return std::nullopt;
    }
    const Json::Value& levels = (*root)["levels"];
    // An empty "levels" object gives an empty map, not a failure, so UpdateUserData goes on and
    // uploads the local levels unchanged.
    std::map<int, SyncedLevel> read;
    for (const std::string& name : levels.getMemberNames()) {
        const auto level = levelOfName(name);
        const auto entry = readLevelEntry(levels[name]);
        if (!level || !isKnownLevel(*level) || !entry) {
            Log::print("Server level '%s' is not a level result the game knows; skipped", name.c_str());
            continue;
        }
        read[*level] = *entry;
    }
    return read;
}

// The document is changed in place and keeps the levels that only this device has. Those are not
// listed in the result, which names just the levels the server sent.
SyncResult mergeServerLevels(Json::Value& document, const std::map<int, SyncedLevel>& server) {
    SyncResult result;
    result.highestLevel = highestRegularLevel(document);
    Json::Value& levels = document["levels"];
    for (const auto& [level, theirs] : server) {
        Json::Value& entry = levels[std::to_string(level)];
        const SyncedLevel ours{entry.get("time", 0.0).asDouble(), entry.get("stars", 0).asInt(),
                               entry.get("score", 0).asInt()};
        // With 3 stars and 500 points here against 2 stars and 800 there, changed is set and the
        // merge holds 3 stars and 800. Against 2 stars and 400 the level is still listed in
        // merged, but changed stays as it was.
        if (theirs.score > ours.score || theirs.stars > ours.stars) {
            result.changed = true;
        }
        const SyncedLevel merged{std::min(ours.time, theirs.time), std::max(ours.stars, theirs.stars),
                                 std::max(ours.score, theirs.score)};
        entry["time"] = merged.time;
        entry["stars"] = merged.stars;
        entry["score"] = merged.score;
        result.merged[level] = merged;
        // A bonus number must not count as the highest level: applySyncResult divides it by ten,
        // and 1003 would make it unlock bonus levels up to 1099.
        if (level <= kLastRegularLevel) {
            result.highestLevel = std::max(result.highestLevel, level);
        }
    }
    return result;
}

std::optional<SyncResult> UpdateUserData(const OnlinePlayer& player, SQLiteDatabase& save, int levelCount) {
    const std::string time = std::to_string(static_cast<unsigned long>(std::time(nullptr)));
    // An account's name is the server's already.
    if (!player.hasAccount()) {
        registerName(player, time);
    }

    Json::Value document = localUserDocument(save, levelCount);
    const std::string localText = userDocumentText(document);
    const std::string localHash = CCCrypto::MD5(localText);

    const auto serverHash = readServerHash(
        getData(player.serverUrl + "user-data-hash.php" + signedQuery(player, "user-data-hash.php", time)));
    // An unknown hash must not pass for an empty server, or the local document would be uploaded
    // without first merging what is stored there.
    if (!serverHash) {
        Log::print("The server's user data hash is unknown; nothing is uploaded");
        return std::nullopt;
    }
    if (serverHash->empty()) {
        // Nothing came from the server, so there is no result for the main thread to apply.
        uploadDocument(player, localText, highestRegularLevel(document), "", time);
        return std::nullopt;
    }
    if (*serverHash == localHash) {
        Log::print("user data matches server data.");
        return std::nullopt;
    }

    const auto serverLevels = readServerLevels(
        getData(player.serverUrl + "user-data.php" + signedQuery(player, "user-data.php", time)));
    if (!serverLevels) {
        Log::print("Nothing is merged or uploaded");
        return std::nullopt;
    }
    SyncResult result = mergeServerLevels(document, *serverLevels);
    // The save is written before the upload, so the merged results stay on this device even if the
    // server refuses them.
    for (const auto& [level, merged] : result.merged) {
        save.SetLevelData(level, static_cast<int>(merged.time), merged.stars, merged.score);
    }
    // The text is made anew because localText predates the merge. The server's earlier hash goes
    // along to name the state that was merged.
    uploadDocument(player, userDocumentText(document), result.highestLevel, *serverHash, time);
    if (result.changed) {
        Log::print("Has New data.....!!!!!");
    }
    return result;
}

void applySyncResult(const SyncResult& result) {
    for (const auto& entry : result.merged) {
        const auto& merged = entry.second;
        GameData.UpdateLevel(entry.first, [&merged](CLevelData& record) {
            record.time = merged.time;
            // Stars and score are compared once more, since GameData may have gained better ones
            // while the worker was running.
            record.stars = std::max(record.stars, merged.stars);
            record.score = std::max(record.score, merged.score);
            record.locked = false;
        });
    }
    const int highest = result.highestLevel;
    // After the last level there is no next one to unlock. A highest level of 20 unlocks 21, and
    // below it the bonus levels 1000 and 1001.
    if (highest < GameData.levelCount) {
        unlock(highest + 1);
    }
    for (int bonus = kFirstBonusLevel; bonus <= kFirstBonusLevel - 1 + highest / 10; ++bonus) {
        unlock(bonus);
    }
    GameData.highestUnlockedLevel = std::max(GameData.highestUnlockedLevel, highest + 1);
    // The power-ups open with the levels after 10 and 20, on whichever device completed those.
    if (!GameData.GetLevel(11).locked && !GameData.shuffleUnlocked) {
        GameData.UnLockShuffle();
    }
    if (!GameData.GetLevel(21).locked && !GameData.undoUnlocked) {
        GameData.UnLockUndo();
    }
    if (result.changed) {
        GameData.userDataUpdated = true;
    }
}

bool startUserDataSync() {
    // The sign-in test comes first so that a refusal leaves the flag alone. exchange sets the flag
    // and returns its old value in one step, so of two callers only one can start.
    if (!GameData.HasFacebookInfo() || syncRunning.exchange(true)) {
        return false;
    }
    // The captures are evaluated before the thread starts. The player and level count are copies,
    // but save is a plain pointer, so the database must outlive the task.
    BackgroundTasks::run(
        [player = OnlinePlayer::current(), save = GameData.database.get(), levelCount = GameData.levelCount] {
            // Cleared however the synchronisation ends, so a failed one does not block the next.
            const std::unique_ptr<std::atomic<bool>, void (*)(std::atomic<bool>*)> running(
                &syncRunning, [](std::atomic<bool>* flag) { *flag = false; });
            Log::print("updateDataThread");
            const auto result = UpdateUserData(player, *save, levelCount);
            if (result) {
                Director::instance().postToMainThread([merged = *result] { applySyncResult(merged); });
            }
            Log::print("updateDataThread...done");
        });
    return true;
}
