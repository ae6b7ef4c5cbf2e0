#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "RateLimits.h"
#include "ScriptAnswer.h"

/// The scripts of players' accounts: create a player, friends by friend code, link codes for
/// another device, sign-out. Signed requests carry player_id, credential, time, nonce and sig,
/// the device's own HMAC (see accountSignature); the server acts only as that player. Guessing
/// codes, creating accounts and asking for tokens are rate-limited (see RateLimits).
///
///     AccountScripts accounts(store.accounts(), {600, [] { return unixNow(); }});
///     ScriptAnswer answer = accounts.run("friend-add.php", fields, {"POST", "203.0.113.9"});
class AccountScripts {
public:
    struct Options {
        int64_t timeWindowSeconds = 600;
        std::function<int64_t()> now;
    };

    static constexpr const char* kNames[] = {
        "account-create.php",   "account-info.php",     "friend-add.php",
        "friend-accept.php",    "friend-remove.php",    "friend-list.php",
        "link-code-create.php", "link-code-redeem.php", "account-sign-out.php"};

    static constexpr size_t kGuessesPerHour = 20;
    static constexpr size_t kAccountsPerHour = 10;
    static constexpr size_t kTokenRequestsPerHour = 50;
    static constexpr int64_t kLinkCodeSeconds = 600;

    AccountScripts(AccountStore& store, Options options)
        : store_(store), options_(std::move(options)), limits_(options_.now) {}

    static bool knows(const std::string& script);
    /// The answer to one of kNames, whose fields are storable text.
    ScriptAnswer run(const std::string& script, const ScriptFields& fields, const ScriptOrigin& origin);

    /// Checks a signed request of the script (signature, time window, nonce) and gives the player
    /// it acts for; otherwise the error to answer with.
    ScriptError authenticate(const std::string& script, const ScriptFields& fields, const std::string& method,
                             std::string& playerId);
    /// Counts one token request of the player; kTooManyTries when the hour's are used up.
    ScriptError takeTokenRequest(const std::string& playerId);
    /// True when one of the ids is an account's player (which the shared request key never
    /// acts for).
    std::optional<bool> anyAccount(const std::vector<std::string>& ids);

private:
    using Handler = ScriptAnswer (AccountScripts::*)(const ScriptFields&, const ScriptOrigin&);

    ScriptAnswer accountCreate(const ScriptFields& fields, const ScriptOrigin& origin);
    ScriptAnswer accountInfo(const ScriptFields& fields, const ScriptOrigin& origin);
    ScriptAnswer friendAdd(const ScriptFields& fields, const ScriptOrigin& origin);
    ScriptAnswer friendAccept(const ScriptFields& fields, const ScriptOrigin& origin);
    ScriptAnswer friendRemove(const ScriptFields& fields, const ScriptOrigin& origin);
    ScriptAnswer friendList(const ScriptFields& fields, const ScriptOrigin& origin);
    ScriptAnswer linkCodeCreate(const ScriptFields& fields, const ScriptOrigin& origin);
    ScriptAnswer linkCodeRedeem(const ScriptFields& fields, const ScriptOrigin& origin);
    ScriptAnswer accountSignOut(const ScriptFields& fields, const ScriptOrigin& origin);

    /// The signature and time window only: the player, or the error.
    ScriptError checkSignature(const std::string& script, const ScriptFields& fields,
                               const std::string& method, std::string& playerId);
    /// Keeps the request's nonce for the time window; kReplayed when it came before.
    ScriptError spendNonce(const ScriptFields& fields);
    using FriendChange = AccountStore::Change (AccountStore::*)(const std::string&, const std::string&);
    /// The change between the signing player and friend_id, answered.
    ScriptAnswer changeFriend(const char* script, const ScriptFields& fields, const ScriptOrigin& origin,
                              FriendChange change);

    /// The keys the failed guesses of friend and link codes are counted under.
    static std::vector<std::string> guessKeys(const ScriptOrigin& origin, const std::string& deviceId,
                                              const std::string& playerId);
    bool guessesUsedUp(const std::vector<std::string>& keys);
    void countFailedGuess(const std::vector<std::string>& keys);

    AccountStore& store_;
    Options options_;
    RateLimits limits_;
};
