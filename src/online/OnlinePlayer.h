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
    /// This device's credential and secret when the player is signed in with his account (id is
    /// then the account's player id); empty for an identity without one.
    std::string credential = {};
    std::string secret = {};

    /// Requests go in the account form, signed with this device's secret.
    bool hasAccount() const { return !credential.empty() && !secret.empty(); }

    /// GameData's server, key and identity now. Main thread only.
    static OnlinePlayer current();
};
