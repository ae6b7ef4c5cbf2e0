/*
 * Converts a parsed server answer into three lists of people, all read by the same filter. A bad
 * entry costs only itself and a missing list comes out empty, but an answer without a zero error
 * code yields nothing at all.
 */
#include "online/FriendList.h"

#include "platform/Log.h"

namespace {

std::vector<SocialFriend> readPeople(const Json::Value& list, const char* what) {
    std::vector<SocialFriend> people;
    if (!list.isArray()) {
        return people;
    }
    for (const Json::Value& entry : list) {
        // The types are tested before the text is read. Emptiness needs its own test, because an
        // empty id contains no non-digit and would pass the last one; "12a" fails there.
        const bool readable = entry.isObject() && entry["id"].isString() && entry["name"].isString() &&
                              !entry["id"].asString().empty() &&
                              entry["id"].asString().find_first_not_of("0123456789") == std::string::npos;
        if (!readable) {
            Log::print("Friend list: an entry of %s is not a player; skipped", what);
            continue;
        }
        people.push_back({entry["id"].asString(), entry["name"].asString(), ""});
    }
    return people;
}

}  // namespace

std::optional<ServerFriends> readFriendList(const Json::Value& answer) {
    // The order matters: members are looked up only on an object, and the code is read only once
    // it is known to be an integer.
    if (!answer.isObject() || !answer["error"].isInt() || answer["error"].asInt() != 0) {
        return std::nullopt;
    }
    return ServerFriends{readPeople(answer["friends"], "friends"), readPeople(answer["incoming"], "incoming"),
                         readPeople(answer["outgoing"], "outgoing")};
}
