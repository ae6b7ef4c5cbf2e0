/*
 * Builds, sends and settles the request that accepts pending friend messages. sendAccept encodes
 * the entries, signs the body and posts it in the background; the completion handler reads the
 * answer and changes GameData only when the outcome is Accepted, then reports it. The entries
 * travel inside the handler, so what gets applied is exactly what was sent, even if
 * GameData.notifications is replaced while the request is under way.
 */
#include "online/NotificationAccept.h"

#include <ctime>

#include "online/AccountRequests.h"
#include "online/BackgroundRequest.h"
#include "online/CCCrypto.h"
#include "online/JsonText.h"
#include "online/RequestSignature.h"
#include "online/UrlEncoding.h"
#include "platform/Log.h"
#include "state/CGameData.h"

std::string acceptData(const std::vector<NotificationEntry>& entries) {
    Json::Value accepted(Json::arrayValue);
    for (const NotificationEntry& entry : entries) {
        Json::Value item(Json::objectValue);
        item["from_id"] = static_cast<Json::Int64>(entry.fromId);
        item["type"] = entry.type;
        accepted.append(item);
    }
    const std::string text = JsonText::compact(accepted) + "\n";
    Log::print("data = %s", text.c_str());
    const std::string data = CCCrypto::encodeBase64(text);
    Log::print("data = %s", data.c_str());
    return data;
}

std::string acceptBody(const OnlinePlayer& player, const std::string& data, const std::string& time) {
    if (player.hasAccount()) {
        return formQuery(accountForm(player, "POST", "notification-accept.php",
                                     {{"to", player.id}, {"data", data}}, time));
    }
    const std::string key = requestSignature({player.id, data, time}, player.requestKey);
    return queryString({{"to", player.id}, {"data", data}, {"time", time}, {"key", key}});
}

AcceptOutcome readAcceptAnswer(const std::string& text) {
    const auto root = JsonText::parse(text);
    if (!root || !root->isObject()) {
        return AcceptOutcome::Refused;
    }
    const Json::Value& error = (*root)["error"];
    // A missing "error" reads as null, which is not an integer, so an answer of {} is refused here
    // instead of passing for 0.
    if (!error.isInt()) {
        Log::print("bad response data!");
        return AcceptOutcome::Refused;
    }
    return error.asInt() == 0 ? AcceptOutcome::Accepted : AcceptOutcome::Refused;
}

void applyAcceptedEntries(const std::vector<NotificationEntry>& entries) {
    for (const NotificationEntry& entry : entries) {
        if (entry.type == "tokenSent") {
            GameData.AddToken();
        }
        // JsonCpp's removeMember may only be called on an object or null. A key that a newer list
        // no longer holds is ignored, while its token above still counts.
        if (GameData.notifications.isObject()) {
            GameData.notifications.removeMember(entry.key);
        }
    }
    GameData.notificationsUpdated = true;
}

void sendAccept(const OnlinePlayer& player, std::vector<NotificationEntry> entries,
                std::function<void(AcceptOutcome)> done) {
    Log::print("sending http request...");
    const std::string time = std::to_string(static_cast<unsigned long>(std::time(nullptr)));
    Log::print("now = %s", time.c_str());
    // The body must be built before entries is moved into the handler below; afterwards the vector
    // can no longer be relied on to hold them.
    const std::string body = acceptBody(player, acceptData(entries), time);
    requestInBackground(
        HttpRequest::post(player.serverUrl + "notification-accept.php", body, "POST notification-accept"),
        [entries = std::move(entries), done = std::move(done)](const HttpResponse& response) {
            Log::print("onHttpRequestCompleted...");
            Log::print("%s completed", response.tag.c_str());
            Log::print("response code: %ld", response.responseCode);
            AcceptOutcome outcome = AcceptOutcome::NoResponse;
            // succeeded speaks of the transfer alone: an answer with status 500 goes to the other
            // branch and ends as Refused, not NoResponse.
            if (!response.succeeded) {
                Log::print("response failed");
                Log::print("error buffer: %s", response.error.c_str());
            } else {
                const bool success = response.responseCode >= 200 && response.responseCode < 300;
                outcome = success ? readAcceptAnswer(response.body) : AcceptOutcome::Refused;
            }
            // Entries are applied before done runs, so the callback already finds the new tokens
            // and the shortened list in GameData.
            if (outcome == AcceptOutcome::Accepted) {
                applyAcceptedEntries(entries);
            }
            if (done) {
                done(outcome);
            }
        });
}
