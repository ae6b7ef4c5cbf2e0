#pragma once

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/OnlinePlayer.h"

/// One pending message of a friend, as the message list shows it.
struct NotificationEntry {
    std::string key;  ///< Its member name in the list, which identifies it.
    int64_t fromId = 0;
    std::string login;
    std::string type;  ///< "tokenRequest" or "tokenSent".
    std::string firstName;
};

/// The list of a "notification-list.php" answer when it reports success: an object of entries,
/// each with "from_id" (integer), "login", "type" and "first_name" (strings), a member of the
/// wrong type read as its default (0 or empty) and an entry that is not an object left out.
/// Nothing when the answer is unreadable or reports an error (logged).
std::optional<Json::Value> readNotificationList(const std::string& text);

/// The entries of a list in list order (row 1 first).
std::vector<NotificationEntry> notificationEntries(const Json::Value& list);

/// Downloads the player's list (blocking, on a worker thread) and hands it to the main thread,
/// which takes it as GameData.notifications and raises notificationsUpdated, unless the player
/// changed meanwhile. Only one download runs at a time: another one returns at once. Logs
/// "GetNotifications...".
void GetNotifications(const OnlinePlayer& player);

/// Starts GetNotifications for the signed-in player on a thread of its own. Main thread; does
/// nothing for a player who is not signed in.
void startNotificationDownload();

/// Forgets the list (on sign-out), telling the scenes it changed. Main thread.
void clearNotifications();
