#pragma once

#include <json/value.h>

#include <optional>
#include <vector>

#include "platform/SocialProfile.h"

/// The player's friends on the game server (friend-list.php): those who are friends, those who
/// asked to be (incoming) and those he asked (outgoing). A friend's display name is his first
/// name; the last name stays empty.
struct ServerFriends {
    std::vector<SocialFriend> friends;
    std::vector<SocialFriend> incoming;
    std::vector<SocialFriend> outgoing;
};

/// The lists of a successful answer; an entry without a decimal id or a name is skipped.
/// Nothing when the answer is not a success.
std::optional<ServerFriends> readFriendList(const Json::Value& answer);
