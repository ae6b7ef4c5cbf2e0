/*
 * Builds the player's profile and friend list from text settings, where missing keys become empty
 * fields.
 */
#include "platform/SocialProfile.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

SocialProfile SocialProfile::fromSettings(const Settings& settings) {
    SocialProfile profile;
    profile.id = trimmed(settings.get("social_id", ""));
    profile.firstName = trimmed(settings.get("social_first_name", ""));
    profile.lastName = trimmed(settings.get("social_last_name", ""));
    profile.friends = parseFriends(settings.get("social_friends", ""));
    return profile;
}

// "7:Ann Lee, ,9:Bo" gives friend 7 with "Ann" and "Lee", and friend 9 with "Bo" and no last name.
// The blank entry is skipped without a log line but still counted, so a logged number is the
// position between commas.
std::vector<SocialFriend> SocialProfile::parseFriends(const std::string& text) {
    std::vector<SocialFriend> friends;
    size_t start = 0;
    int number = 0;
    while (start <= text.size()) {
        // With no comma left this is the text's end, so start moves one past it and the loop
        // stops.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string entry = trimmed(text.substr(start, comma - start));
        start = comma + 1;
        ++number;
        if (entry.empty()) {
            continue;
        }
        const size_t colon = entry.find(':');
        const std::string id = colon == std::string::npos ? "" : trimmed(entry.substr(0, colon));
        if (id.empty()) {
            Log::print("Settings: social_friends entry %d is not 'id:First Last', skipped", number);
            continue;
        }
        const std::string name = trimmed(entry.substr(colon + 1));
        const size_t space = name.find(' ');
        // Only the first space splits the name, so further words all go to the last part.
        friends.push_back(
            {id, name.substr(0, space), space == std::string::npos ? "" : trimmed(name.substr(space + 1))});
    }
    return friends;
}
