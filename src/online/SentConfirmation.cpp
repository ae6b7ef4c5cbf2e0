/*
 * Words the confirmations shown after friends were asked or their messages accepted; a single
 * friend is named, several are only counted.
 */
#include "online/SentConfirmation.h"

namespace {

std::string shownName(const std::string& firstName) {
    return firstName.empty() ? "a friend" : firstName;  // always after "sent to"
}

// Callers rule out an empty list first, which would read "0 friends" here.
std::string friends(const std::vector<std::string>& names) {
    return names.size() == 1 ? shownName(names.front()) : std::to_string(names.size()) + " friends";
}

}  // namespace

std::string requestSentText(const std::vector<std::string>& firstNames) {
    return firstNames.empty() ? "" : "Request sent to " + friends(firstNames);
}

std::string acceptedText(const std::vector<NotificationEntry>& entries) {
    std::vector<std::string> helped;
    size_t gifts = 0;
    for (const NotificationEntry& entry : entries) {
        // Any type other than "tokenSent" counts as a request that was answered with a token. One
        // request from Bob and two gifts give "Token sent to Bob, 2 tokens received".
        if (entry.type == "tokenSent") {
            ++gifts;
        } else {
            helped.push_back(entry.firstName);
        }
    }
    std::string text;
    if (!helped.empty()) {
        text = (helped.size() == 1 ? "Token sent to " : "Tokens sent to ") + friends(helped);
    }
    if (gifts > 0) {
        text += (text.empty() ? "" : ", ") + std::to_string(gifts) + (gifts == 1 ? " token" : " tokens") +
                " received";
    }
    return text;
}
