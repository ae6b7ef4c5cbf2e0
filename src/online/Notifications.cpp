/*
 * Fetches the friend-message list, brings it into a fixed shape and keeps it in GameData.
 * startNotificationDownload copies the player and runs GetNotifications on a worker, which signs
 * the request, has readNotificationList parse the answer and posts the result to the main thread,
 * where GameData is written. Every entry leaves readNotificationList with the same four members in
 * fixed types, so notificationEntries converts them without checks. A failed or refused download
 * leaves the previous list in place.
 */
#include "online/Notifications.h"

#include <ctime>
#include <mutex>

#include "engine/Director.h"
#include "online/AccountRequests.h"
#include "online/JsonText.h"
#include "online/RequestSignature.h"
#include "online/ServerRequests.h"
#include "online/UrlEncoding.h"
#include "platform/BackgroundTasks.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

// Rebuilds an entry from the four members the game uses and drops the rest. For example
// {"from_id": "7", "type": "tokenSent"} becomes from_id 0, type "tokenSent" and two empty names,
// because the text "7" is not an integer.
Json::Value cleanEntry(const Json::Value& entry) {
    const auto text = [&](const char* name) {
        return entry[name].isString() ? entry[name].asString() : std::string();
    };
    Json::Value clean(Json::objectValue);
    clean["from_id"] = entry["from_id"].isInt64() ? entry["from_id"].asInt64() : Json::Int64(0);
    clean["login"] = text("login");
    clean["type"] = text("type");
    clean["first_name"] = text("first_name");
    return clean;
}

}  // namespace

std::optional<Json::Value> readNotificationList(const std::string& text) {
    const auto root = JsonText::parse(text);
    if (!root || !root->isObject()) {
        Log::print("The notification list could not be read");
        return std::nullopt;
    }
    const Json::Value& error = (*root)["error"];
    if (!error.isInt()) {
        Log::print("bad response data!");
        return std::nullopt;
    }
    if (error.asInt() != 0) {
        Log::print("The server refused the notification list (error %d)", error.asInt());
        return std::nullopt;
    }
    const Json::Value& entries = (*root)["notifications"];
    Json::Value list(Json::objectValue);
    // An empty list may come as an empty array; any other array's members are keyed by index.
    if (entries.isObject()) {
        for (const std::string& name : entries.getMemberNames()) {
            if (entries[name].isObject()) {
                list[name] = cleanEntry(entries[name]);
            }
        }
    } else if (entries.isArray()) {
        for (Json::ArrayIndex i = 0; i < entries.size(); ++i) {
            if (entries[i].isObject()) {
                // The key keeps the element's original index even when others are skipped: [{…},
                // 5, {…}] yields the keys "0" and "2".
                list[std::to_string(i)] = cleanEntry(entries[i]);
            }
        }
    } else if (!entries.isNull()) {
        // Only a value of some other type, such as a string, gets here. A missing or null
        // "notifications" counts as an empty list, which then replaces the old one.
        Log::print("bad response data!");
        return std::nullopt;
    }
    return list;
}

std::vector<NotificationEntry> notificationEntries(const Json::Value& list) {
    std::vector<NotificationEntry> entries;
    if (!list.isObject()) {
        return entries;
    }
    // JsonCpp returns member names sorted as text, so the keys "2" and "10" come out as "10", "2".
    for (const std::string& key : list.getMemberNames()) {
        const Json::Value& entry = list[key];
        entries.push_back({key, entry["from_id"].asInt64(), entry["login"].asString(),
                           entry["type"].asString(), entry["first_name"].asString()});
    }
    return entries;
}

void GetNotifications(const OnlinePlayer& player) {
    Log::print("GetNotifications...");
    // The lock is held until this function returns, so it spans the whole transfer. It keeps
    // downloads apart; it does not guard GameData.notifications, which is written in the task
    // posted below.
    std::unique_lock<std::mutex> download(GameData.notificationMutex, std::try_to_lock);
    if (!download.owns_lock()) {
        return;
    }
    const std::string time = std::to_string(static_cast<unsigned long>(std::time(nullptr)));
    std::string query;
    if (player.hasAccount()) {
        query = formQuery(accountForm(player, "GET", "notification-list.php", {{"to", player.id}}, time));
    } else {
        const std::string key = requestSignature({player.id, time}, player.requestKey);
        query = queryString({{"to", player.id}, {"time", time}, {"key", key}});
    }
    const std::string url = player.serverUrl + "notification-list.php?" + query;
    auto list = readNotificationList(getData(url));
    if (!list) {
        return;
    }
    Director::instance().postToMainThread([id = player.id, list = std::move(*list)] {
        // A list for a player who signed out meanwhile is no longer anyone's.
        if (GameData.fbId != id) {
            return;
        }
        GameData.notifications = list;
        GameData.notificationsUpdated = true;
    });
}

void startNotificationDownload() {
    if (!GameData.HasFacebookInfo()) {
        return;
    }
    // The capture calls OnlinePlayer::current() here, on the calling thread, before the worker
    // starts.
    BackgroundTasks::run([player = OnlinePlayer::current()] { GetNotifications(player); });
}

void clearNotifications() {
    GameData.notifications = Json::Value(Json::objectValue);
    GameData.notificationsUpdated = true;
}
