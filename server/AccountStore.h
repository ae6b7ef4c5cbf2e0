#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GroupCommit.h"
#include "SqlDatabase.h"

/// A player's account: the id the game plays as, the display name and the friend code (stored
/// form, "K7QX3MNP").
struct AccountRecord {
    std::string playerId, name, friendCode;
};

/// A device's new credential: its number and secret, with the account it signs for. The secret
/// leaves the server only in the answer that creates it.
struct IssuedCredential {
    AccountRecord account;
    int64_t number = 0;
    std::string secret;
};

struct FriendEntry {
    std::string id, name;
};
struct FriendLists {
    std::vector<FriendEntry> friends, incoming, outgoing;
};

/// What a read found: failed when the storage did not answer, else the value when there is one.
template <typename T>
struct Lookup {
    bool failed = false;
    std::optional<T> found;
};

/// Players' accounts, their devices' credentials, friendships and requests, link codes and the
/// nonces of signed requests, over either database. Writes go through the store's group commit;
/// reads never wait for them. Secrets are kept as issued, since checking a signature needs them,
/// and are never logged.
class AccountStore {
public:
    enum class Nonce { Fresh, Replayed, Failed };
    enum class Change { Done, NotAllowed, Failed };
    enum class FriendState { Pending, Friends, Failed };

    /// The tables, in text both SQLite and PostgreSQL take; each database creates them with its own.
    static const char* const kTables;

    AccountStore(SqlDatabase& database, GroupCommit& writer, std::function<int64_t()> now)
        : database_(database), writer_(writer), now_(std::move(now)) {}

    /// A new player with a random id and friend code, and the first credential, for this device.
    /// The player's row of the game's notifications carries the name. Nothing when storing failed.
    std::optional<IssuedCredential> create(const std::string& name, const std::string& deviceId);
    /// The secret of the player's credential, when it exists and is not revoked.
    Lookup<std::string> liveSecret(const std::string& playerId, const std::string& credential);
    /// Keeps the nonce of a signed request until keptUntil; Replayed when it was already kept.
    /// Nonces and link codes past their time are dropped now and then on the way.
    Nonce spendNonce(const std::string& playerId, const std::string& credential, const std::string& nonce,
                     int64_t keptUntil);
    /// Revokes the credential: its signatures are refused from now on.
    bool revoke(const std::string& playerId, const std::string& credential);

    Lookup<AccountRecord> account(const std::string& playerId);
    Lookup<AccountRecord> accountWithCode(const std::string& friendCode);

    /// Asks friendId to be friends; when friendId had asked first, they are friends at once.
    FriendState addFriend(const std::string& playerId, const std::string& friendId);
    /// Makes friends of the request from friendId; NotAllowed without one.
    Change acceptFriend(const std::string& playerId, const std::string& friendId);
    /// Ends the friendship or the request between the two, either way; NotAllowed when none was.
    Change removeFriend(const std::string& playerId, const std::string& friendId);
    /// Friends and requests, each list by name.
    std::optional<FriendLists> friendLists(const std::string& playerId);
    /// True when every one of ids is the player's friend.
    std::optional<bool> areAllFriends(const std::string& playerId, const std::vector<std::string>& ids);

    /// A fresh one-time link code (stored form) for the player, valid for validSeconds.
    std::optional<std::string> createLinkCode(const std::string& playerId, int64_t validSeconds);
    /// Uses the code up and issues a credential of its player for this device; nothing found when
    /// the code is unknown, expired or used.
    Lookup<IssuedCredential> redeemLinkCode(const std::string& code, const std::string& deviceId);

private:
    /// The account of the query's one row, if any, for the key.
    Lookup<AccountRecord> accountFound(const SqlStatement& query, const std::string& key);

    SqlDatabase& database_;
    GroupCommit& writer_;
    std::function<int64_t()> now_;
    std::atomic<int64_t> lastPrune_{0};
};
