/*
 * Reads the social network's JSON answers and builds the URL of the token request that follows
 * from them. Both readers insist on a JSON object but tolerate members that are missing or of the
 * wrong type. The two URL builders number the recipients alike and differ in signing:
 * tokenRequestUrl uses the request key, accountTokenRequestUrl leaves it to the account form.
 */
#include "online/SocialAnswers.h"

#include "online/AccountRequests.h"
#include "online/JsonText.h"
#include "online/RequestSignature.h"
#include "online/UrlEncoding.h"
#include "state/StringFormat.h"

namespace {

// Keeps an empty string apart from a missing one. readMeRecord passes that difference on, while
// readDialogAnswer turns both into an empty errorMessage.
std::optional<std::string> stringMember(const Json::Value& object, const char* name) {
    const Json::Value& member = object[name];
    return member.isString() ? std::optional<std::string>(member.asString()) : std::nullopt;
}

}  // namespace

std::optional<MeRecord> readMeRecord(const std::string& text) {
    const auto root = JsonText::parse(text);
    if (!root || !root->isObject()) {
        return std::nullopt;
    }
    return MeRecord{stringMember(*root, "id"), stringMember(*root, "first_name"),
                    stringMember(*root, "last_name")};
}

std::optional<DialogAnswer> readDialogAnswer(const std::string& text) {
    const auto root = JsonText::parse(text);
    if (!root || !root->isObject()) {
        return std::nullopt;
    }
    DialogAnswer answer;
    answer.errorMessage = stringMember(*root, "error_message").value_or("");
    const Json::Value& to = (*root)["to"];
    if (to.isArray()) {
        for (const Json::Value& each : to) {
            if (each.isString()) {
                answer.recipients.push_back(each.asString());
            }
        }
    }
    return answer;
}

std::string tokenRequestUrl(const std::string& serverUrl, const std::string& from, const std::string& type,
                            const std::vector<std::string>& recipients, const std::string& time,
                            const std::string& requestKey) {
    std::vector<std::pair<std::string, std::string>> query = {{"from", from}, {"type", type}};
    // Collects the raw values in the order of the query. From "7", type "tokenRequest", recipients
    // "8" and "9" and time "100" are signed as "7tokenRequest89100" plus the request key.
    std::string signedText = from + type;
    for (size_t i = 0; i < recipients.size(); ++i) {
        query.emplace_back(string_format("to[%zu]", i), recipients[i]);
        signedText += recipients[i];
    }
    query.emplace_back("time", time);
    // The signature takes a list whose length is fixed in the source, so the varying number of
    // recipients is joined beforehand; as values are joined without separators, the hash is the
    // same.
    query.emplace_back("key", requestSignature({signedText, time}, requestKey));
    return serverUrl + "insert-notification.php?" + queryString(query);
}

std::string accountTokenRequestUrl(const OnlinePlayer& player, const std::string& type,
                                   const std::vector<std::string>& recipients) {
    FormFields fields = {{"from", player.id}, {"type", type}};
    for (size_t i = 0; i < recipients.size(); ++i) {
        fields[string_format("to[%zu]", i)] = recipients[i];
    }
    return player.serverUrl + "insert-notification.php?" +
           formQuery(accountForm(player, "GET", "insert-notification.php", std::move(fields)));
}
