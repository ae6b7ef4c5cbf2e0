/*
 * Turns account requests into SQL: reads run in a lambda given to the database, writes in a lambda
 * given to the group commit. The lambdas put their result into captured locals, and the boolean
 * that comes back decides whether those locals may be used, so a storage failure stays distinct
 * from "not found" or "not allowed". Many decisions rest on how many rows a statement changed
 * instead of on a look beforehand: an insert that conflicts, or a delete that matches nothing,
 * changes 0. Steps that belong together, such as using up a link code and issuing its credential,
 * share one lambda.
 */
#include "AccountStore.h"

#include <algorithm>
#include <stdexcept>

#include "AccountRules.h"

// The keys carry rules the code depends on: inserts with ON CONFLICT DO NOTHING report a taken id,
// code, number or nonce as 0 changed rows because a key or UNIQUE forbids the duplicate. A
// friendship is held as two rows, one for each direction, while a friend request is one row from
// asker to asked.
const char* const AccountStore::kTables = R"(
CREATE TABLE IF NOT EXISTS account (
    player_id TEXT PRIMARY KEY, name TEXT NOT NULL, friend_code TEXT NOT NULL UNIQUE,
    created BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS credential (
    player_id TEXT NOT NULL, number INTEGER NOT NULL, secret TEXT NOT NULL, device_id TEXT NOT NULL,
    revoked INTEGER NOT NULL DEFAULT 0, created BIGINT NOT NULL, PRIMARY KEY (player_id, number));
CREATE TABLE IF NOT EXISTS friendship (
    player_id TEXT NOT NULL, friend_id TEXT NOT NULL, since BIGINT NOT NULL,
    PRIMARY KEY (player_id, friend_id));
CREATE TABLE IF NOT EXISTS friend_request (
    from_id TEXT NOT NULL, to_id TEXT NOT NULL, created BIGINT NOT NULL, PRIMARY KEY (from_id, to_id));
CREATE INDEX IF NOT EXISTS friend_request_to ON friend_request (to_id);
CREATE TABLE IF NOT EXISTS link_code (
    code TEXT PRIMARY KEY, player_id TEXT NOT NULL, expires BIGINT NOT NULL, used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS seen_nonce (
    player_id TEXT NOT NULL, credential INTEGER NOT NULL, nonce TEXT NOT NULL, kept_until BIGINT NOT NULL,
    PRIMARY KEY (player_id, credential, nonce));
CREATE INDEX IF NOT EXISTS seen_nonce_kept ON seen_nonce (kept_until);
)";

namespace {

// Drawing a fresh id or code again this often when the drawn one is taken; with 31^8 codes and
// 9·10^14 ids a second draw is already rare.
constexpr int kDraws = 8;
// The least time between two clean-ups in spendNonce: after one at 1000, a request at 1059 skips
// it and one at 1060 does it.
constexpr int64_t kPruneEverySeconds = 60;
// Used and expired link codes stay a day, so the rows show what happened to a code lately.
constexpr int64_t kLinkCodeKeptSeconds = 24 * 3600;

// No conflict column is named, so a taken player_id and a taken friend_code both end in 0 changed
// rows, and create draws both anew.
const SqlStatement kInsertAccount = {"insert_account",
                                     "INSERT INTO account (player_id, name, friend_code, created) VALUES "
                                     "($1, $2, $3, $4) ON CONFLICT DO NOTHING"};
// The account's name is the first name its friends see on the game's notifications.
const SqlStatement kNamePlayer = {
    "name_account_player",
    "INSERT INTO player (login, first_name) VALUES ($1, $2) "
    "ON CONFLICT (login) DO UPDATE SET first_name = excluded.first_name, last_name = ''"};
// MAX over no rows is NULL, so COALESCE makes the first number 1. Revoked credentials still count:
// with 1, 2 and a revoked 3, the next is 4, and an old number does not come back with another
// secret.
const SqlStatement kNextCredential = {
    "next_credential", "SELECT COALESCE(MAX(number), 0) + 1 FROM credential WHERE player_id = $1"};
const SqlStatement kInsertCredential = {
    "insert_credential",
    "INSERT INTO credential (player_id, number, secret, device_id, created) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT DO NOTHING"};
const SqlStatement kLiveSecret = {
    "live_secret", "SELECT secret FROM credential WHERE player_id = $1 AND number = $2 AND revoked = 0"};
// The row stays and is only marked, which keeps its number taken for kNextCredential.
const SqlStatement kRevoke = {"revoke_credential",
                              "UPDATE credential SET revoked = 1 WHERE player_id = $1 AND number = $2"};
// The key joins player, credential and nonce, so the same nonce sent under two credentials counts
// as fresh for each.
const SqlStatement kSpendNonce = {
    "spend_nonce",
    "INSERT INTO seen_nonce (player_id, credential, nonce, kept_until) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT DO NOTHING"};
const SqlStatement kPruneNonces = {"prune_nonces", "DELETE FROM seen_nonce WHERE kept_until < $1"};
// The parameter is the current time less kLinkCodeKeptSeconds, not the current time as in
// kPruneNonces.
const SqlStatement kPruneLinkCodes = {"prune_link_codes", "DELETE FROM link_code WHERE expires < $1"};
const SqlStatement kAccount = {"account",
                               "SELECT player_id, name, friend_code FROM account WHERE player_id = $1"};
const SqlStatement kAccountWithCode = {
    "account_with_code", "SELECT player_id, name, friend_code FROM account WHERE friend_code = $1"};
const SqlStatement kAreFriends = {"are_friends",
                                  "SELECT 1 FROM friendship WHERE player_id = $1 AND friend_id = $2"};
const SqlStatement kInsertFriendship = {
    "insert_friendship",
    "INSERT INTO friendship (player_id, friend_id, since) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING"};
// Matches both directions, so ending a friendship normally changes two rows.
const SqlStatement kDeleteFriendship = {"delete_friendship",
                                        "DELETE FROM friendship WHERE (player_id = $1 AND friend_id = $2) OR "
                                        "(player_id = $2 AND friend_id = $1)"};
const SqlStatement kInsertRequest = {
    "insert_friend_request",
    "INSERT INTO friend_request (from_id, to_id, created) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING"};
// One direction only: addFriend and acceptFriend use it to find out whether that particular side
// had asked. kDeleteRequests below clears both directions.
const SqlStatement kDeleteRequest = {"delete_friend_request",
                                     "DELETE FROM friend_request WHERE from_id = $1 AND to_id = $2"};
const SqlStatement kDeleteRequests = {
    "delete_friend_requests",
    "DELETE FROM friend_request WHERE (from_id = $1 AND to_id = $2) OR (from_id = $2 AND to_id = $1)"};
// The join drops friends that have no account row. Ordering by player_id after the name keeps
// players of the same name in a steady order.
const SqlStatement kFriends = {
    "friends",
    "SELECT a.player_id, a.name FROM friendship f JOIN account a ON a.player_id = f.friend_id "
    "WHERE f.player_id = $1 ORDER BY a.name, a.player_id"};
const SqlStatement kIncoming = {
    "incoming_friend_requests",
    "SELECT a.player_id, a.name FROM friend_request r JOIN account a ON a.player_id = r.from_id "
    "WHERE r.to_id = $1 ORDER BY a.name, a.player_id"};
const SqlStatement kOutgoing = {
    "outgoing_friend_requests",
    "SELECT a.player_id, a.name FROM friend_request r JOIN account a ON a.player_id = r.to_id "
    "WHERE r.from_id = $1 ORDER BY a.name, a.player_id"};
const SqlStatement kInsertLinkCode = {
    "insert_link_code",
    "INSERT INTO link_code (code, player_id, expires) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING"};
// A code still works in the second it expires: with expires 1600 it is found at 1600 and no longer
// at 1601.
const SqlStatement kLinkCodePlayer = {
    "link_code_player", "SELECT player_id FROM link_code WHERE code = $1 AND used = 0 AND expires >= $2"};
// The code is used up in the statement that checks it is still unused, so two devices racing
// for one code never both get in.
const SqlStatement kUseLinkCode = {"use_link_code",
                                   "UPDATE link_code SET used = 1 WHERE code = $1 AND used = 0"};

// Relies on the column order player_id, name, friend_code, which kAccount and kAccountWithCode
// both select.
AccountRecord accountOf(const std::vector<std::string>& row) {
    return {row.at(0), row.at(1), row.at(2)};
}

/// A new credential of the player for the device, numbered after the player's others.
IssuedCredential issueCredential(SqlSession& session, const AccountRecord& account,
                                 const std::string& deviceId, const std::string& created) {
    // The number is read and then inserted, so another writer could take it in between. The insert
    // then changes 0 rows, and the next round reads the maximum again and draws a new secret.
    for (int draw = 0; draw < kDraws; ++draw) {
        const std::string number = session.run(kNextCredential, {account.playerId}).rows.at(0).at(0);
        const std::string secret = accountRules::randomSecret();
        if (session.run(kInsertCredential, {account.playerId, number, secret, deviceId, created})
                .changedRows == 1) {
            return {account, std::stoll(number), secret};
        }
    }
    // Throwing keeps the caller's lambda from ending normally as if a credential had been issued.
    throw std::runtime_error("no credential number was free");
}

/// Friends both ways, with no request left between them.
void befriend(SqlSession& session, const std::string& a, const std::string& b, const std::string& since) {
    // Both rows are needed because the queries look up friends by player_id alone. A row that
    // already exists keeps its earlier since.
    session.run(kInsertFriendship, {a, b, since});
    session.run(kInsertFriendship, {b, a, since});
    session.run(kDeleteRequests, {a, b});
}

std::vector<FriendEntry> entries(const SqlResult& result) {
    std::vector<FriendEntry> list;
    for (const auto& row : result.rows) {
        list.push_back({row.at(0), row.at(1)});
    }
    return list;
}

}  // namespace

std::optional<IssuedCredential> AccountStore::create(const std::string& name, const std::string& deviceId) {
    const std::string created = std::to_string(now_());
    IssuedCredential issued;
    // Account, notification name and first credential are written in one lambda, so a throw from
    // issueCredential also ends the write that holds the new account.
    const bool stored = writer_.write([&](SqlSession& session) {
        for (int draw = 0; draw < kDraws; ++draw) {
            const AccountRecord account{accountRules::randomPlayerId(), name, accountRules::randomCode()};
            if (session.run(kInsertAccount, {account.playerId, name, account.friendCode, created})
                    .changedRows == 1) {
                session.run(kNamePlayer, {account.playerId, name});
                issued = issueCredential(session, account, deviceId, created);
                return;
            }
        }
        throw std::runtime_error("no player id or friend code was free");
    });
    // The lambda may have filled issued although the write failed, so stored alone decides whether
    // it is given out.
    return stored ? std::optional(issued) : std::nullopt;
}

// An unknown credential and a revoked one look the same here: failed is false and found is empty.
Lookup<std::string> AccountStore::liveSecret(const std::string& playerId, const std::string& credential) {
    Lookup<std::string> secret;
    secret.failed = !database_.read([&](SqlSession& session) {
        const SqlResult result = session.run(kLiveSecret, {playerId, credential});
        secret.found = result.rows.empty() ? std::nullopt : std::optional(result.rows[0].at(0));
    });
    return secret;
}

AccountStore::Nonce AccountStore::spendNonce(const std::string& playerId, const std::string& credential,
                                             const std::string& nonce, int64_t keptUntil) {
    const int64_t now = now_();
    int64_t last = lastPrune_.load();
    // Of several threads that find the clean-up due, the exchange lets one through; the others see
    // a changed lastPrune_ and skip it. The time is claimed before the write, so if that write
    // fails, the next attempt comes a full interval later.
    const bool prune = now - last >= kPruneEverySeconds && lastPrune_.compare_exchange_strong(last, now);
    int64_t kept = 0;
    const bool ran = writer_.write([&](SqlSession& session) {
        // The insert itself is the replay check. Looking first and inserting later would let two
        // copies of one request both pass as fresh.
        kept = session.run(kSpendNonce, {playerId, credential, nonce, std::to_string(keptUntil)}).changedRows;
        if (prune) {
            session.run(kPruneNonces, {std::to_string(now)});
            // With now at 200000 the limit is 113600, so a code that expired at 113599 is dropped
            // and one that expired at 113600 stays.
            session.run(kPruneLinkCodes, {std::to_string(now - kLinkCodeKeptSeconds)});
        }
    });
    // Must come before kept is looked at: after a failed write kept may still be 0, which would
    // read as Replayed.
    if (!ran) {
        return Nonce::Failed;
    }
    return kept == 1 ? Nonce::Fresh : Nonce::Replayed;
}

// True means the write went through, not that a credential matched: revoking an unknown or already
// revoked one also gives true.
bool AccountStore::revoke(const std::string& playerId, const std::string& credential) {
    return writer_.write([&](SqlSession& session) { session.run(kRevoke, {playerId, credential}); });
}

Lookup<AccountRecord> AccountStore::account(const std::string& playerId) {
    return accountFound(kAccount, playerId);
}

Lookup<AccountRecord> AccountStore::accountWithCode(const std::string& friendCode) {
    return accountFound(kAccountWithCode, friendCode);
}

// The query must take one parameter and match at most one row; player_id and friend_code are both
// unique in the table.
Lookup<AccountRecord> AccountStore::accountFound(const SqlStatement& query, const std::string& key) {
    Lookup<AccountRecord> account;
    account.failed = !database_.read([&](SqlSession& session) {
        const SqlResult result = session.run(query, {key});
        account.found = result.rows.empty() ? std::nullopt : std::optional(accountOf(result.rows[0]));
    });
    return account;
}

AccountStore::FriendState AccountStore::addFriend(const std::string& playerId, const std::string& friendId) {
    const std::string now = std::to_string(now_());
    bool friends = false;
    const bool stored = writer_.write([&](SqlSession& session) {
        // The order matters: existing friends are recognised first, and otherwise deleting the
        // opposite request shows whether friendId had asked. If A adds B, the row A to B is stored
        // and A gets Pending; when B then adds A, that row is deleted and both are friends. A
        // asking twice leaves the one row and stays Pending.
        friends = !session.run(kAreFriends, {playerId, friendId}).rows.empty() ||
                  session.run(kDeleteRequest, {friendId, playerId}).changedRows == 1;
        if (friends) {
            befriend(session, playerId, friendId, now);
        } else {
            session.run(kInsertRequest, {playerId, friendId, now});
        }
    });
    if (!stored) {
        return FriendState::Failed;
    }
    return friends ? FriendState::Friends : FriendState::Pending;
}

AccountStore::Change AccountStore::acceptFriend(const std::string& playerId, const std::string& friendId) {
    const std::string now = std::to_string(now_());
    bool asked = false;
    const bool stored = writer_.write([&](SqlSession& session) {
        // The delete both checks and consumes the request. It matches only a request from
        // friendId, so players cannot accept their own, and a second accept finds nothing and
        // gives NotAllowed.
        asked = session.run(kDeleteRequest, {friendId, playerId}).changedRows == 1;
        if (asked) {
            befriend(session, playerId, friendId, now);
        }
    });
    if (!stored) {
        return Change::Failed;
    }
    return asked ? Change::Done : Change::NotAllowed;
}

AccountStore::Change AccountStore::removeFriend(const std::string& playerId, const std::string& friendId) {
    int64_t removed = 0;
    const bool stored = writer_.write([&](SqlSession& session) {
        // The two deletes touch different tables, so it does not matter which operand of the sum
        // runs first. A friendship counts 2 and a single request 1; anything above 0 is Done.
        removed = session.run(kDeleteFriendship, {playerId, friendId}).changedRows +
                  session.run(kDeleteRequests, {playerId, friendId}).changedRows;
    });
    if (!stored) {
        return Change::Failed;
    }
    return removed > 0 ? Change::Done : Change::NotAllowed;
}

std::optional<FriendLists> AccountStore::friendLists(const std::string& playerId) {
    FriendLists lists;
    const bool read = database_.read([&](SqlSession& session) {
        lists.friends = entries(session.run(kFriends, {playerId}));
        lists.incoming = entries(session.run(kIncoming, {playerId}));
        lists.outgoing = entries(session.run(kOutgoing, {playerId}));
    });
    return read ? std::optional(lists) : std::nullopt;
}

std::optional<bool> AccountStore::areAllFriends(const std::string& playerId,
                                                const std::vector<std::string>& ids) {
    // Stays true for an empty list of ids. The search stops at the first id that is not a friend,
    // and a failed read gives nullopt, which callers must keep apart from false.
    bool all = true;
    const bool read = database_.read([&](SqlSession& session) {
        all = std::all_of(ids.begin(), ids.end(), [&](const std::string& id) {
            return !session.run(kAreFriends, {playerId, id}).rows.empty();
        });
    });
    return read ? std::optional(all) : std::nullopt;
}

std::optional<std::string> AccountStore::createLinkCode(const std::string& playerId, int64_t validSeconds) {
    const std::string expires = std::to_string(now_() + validSeconds);
    std::string code;
    const bool stored = writer_.write([&](SqlSession& session) {
        for (int draw = 0; draw < kDraws; ++draw) {
            // Used and expired codes that have not been dropped yet still occupy their text, so a
            // draw can clash with them too. When the loop returns, code holds the draw that was
            // stored.
            code = accountRules::randomCode();
            if (session.run(kInsertLinkCode, {code, playerId, expires}).changedRows == 1) {
                return;
            }
        }
        throw std::runtime_error("no link code was free");
    });
    return stored ? std::optional(code) : std::nullopt;
}

Lookup<IssuedCredential> AccountStore::redeemLinkCode(const std::string& code, const std::string& deviceId) {
    const int64_t now = now_();
    Lookup<IssuedCredential> issued;
    issued.failed = !writer_.write([&](SqlSession& session) {
        // Clears what an earlier run of the lambda may have left, so the early return below always
        // means nothing was found.
        issued.found.reset();
        const SqlResult player = session.run(kLinkCodePlayer, {code, std::to_string(now)});
        // The select finds the player and checks the expiry; the update then settles who gets the
        // code. Of two devices that both saw it unused, the second changes 0 rows and leaves with
        // found empty and failed false.
        if (player.rows.empty() || session.run(kUseLinkCode, {code}).changedRows != 1) {
            return;
        }
        const SqlResult account = session.run(kAccount, {player.rows[0].at(0)});
        if (!account.rows.empty()) {
            issued.found =
                issueCredential(session, accountOf(account.rows[0]), deviceId, std::to_string(now));
        }
    });
    return issued;
}
