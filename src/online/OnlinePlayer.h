#pragma once

#include <string>

/// What a request to the game server needs to know of the player, copied on the main thread so
/// that worker threads never read GameData's strings while the main thread may change them.
struct OnlinePlayer {
    std::string serverUrl;
    std::string requestKey;
    std::string id;
    std::string firstName;
    std::string lastName;

    /// GameData's server, key and identity now. Main thread only.
    static OnlinePlayer current();
};
