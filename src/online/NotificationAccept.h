#pragma once

#include <functional>
#include <string>
#include <vector>

#include "online/Notifications.h"
#include "online/OnlinePlayer.h"

/// What became of an accept request.
enum class AcceptOutcome {
    Accepted,    ///< The server took it ({"error":0}); the entries were applied.
    NoResponse,  ///< The transfer failed: nothing reached the server, or no answer came back.
    Refused,     ///< The server answered with another error, or with text that is not its answer.
};

/// The accept message's data: the compact JSON array [{"from_id": n, "type": "…"}, …] with a
/// line feed, in Base64.
std::string acceptData(const std::vector<NotificationEntry>& entries);

/// The urlencoded body "to=…&data=…&time=…&key=…", the key signed over the raw values.
std::string acceptBody(const OnlinePlayer& player, const std::string& data, const std::string& time);

/// Reads the answer to an accept: Accepted only for a JSON object whose "error" is the integer 0.
AcceptOutcome readAcceptAnswer(const std::string& text);

/// Applies accepted entries: one token for each "tokenSent", and each entry leaves
/// GameData.notifications (found by its key, whatever the list holds by now). Main thread.
void applyAcceptedEntries(const std::vector<NotificationEntry>& entries);

/// Sends the accept for these entries (a copy taken now) to "notification-accept.php". The answer
/// is applied on the main thread whether or not whoever asked still exists; then done is called
/// with the outcome.
void sendAccept(const OnlinePlayer& player, std::vector<NotificationEntry> entries,
                std::function<void(AcceptOutcome)> done);
