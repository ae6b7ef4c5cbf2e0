#pragma once

#include <string>
#include <vector>

class Settings;

/// A friend the desktop's social agent knows of.
struct SocialFriend {
    std::string id;
    std::string firstName;
    std::string lastName;
};

/// Who the player is on the desktop, where there is no social network: the settings
/// `social_id`, `social_first_name`, `social_last_name` and `social_friends`, the last as
/// "id:First Last" entries separated by commas ("b2:Bob Jones,c3:Cy"). A player without an id
/// cannot sign in.
struct SocialProfile {
    std::string id;
    std::string firstName;
    std::string lastName;
    std::vector<SocialFriend> friends;

    static SocialProfile fromSettings(const Settings& settings);
    /// The friends of a `social_friends` value; a malformed entry is logged and skipped.
    static std::vector<SocialFriend> parseFriends(const std::string& text);
};
