/*
 * Answers the account and friend requests: run() picks the handler by script name, and the handler
 * returns an error or a JSON body. Signed requests pass checkSignature() and then spendNonce(),
 * mostly together through authenticate(), and the player id they yield is the one the handler
 * works with. Creating an account and redeeming a link code need no signature, because they are
 * what hands a device its secret. Wrong codes are counted in limits_, which is asked before
 * another code is looked up; accounts, friends and credentials are kept by store_.
 */
#include "AccountScripts.h"

#include <algorithm>
#include <map>

#include "AccountRules.h"
#include "FieldChecks.h"
#include "online/AccountSignature.h"

namespace {

constexpr size_t kMostDeviceIdBytes = 200;

bool isNonce(const std::string& text) {
    // Capital hex digits are refused, so one value has just one spelling and cannot pass as a
    // second nonce.
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool isCredentialNumber(const std::string& text) {
    // Nine digits at most, so the number is below 1,000,000,000 and fits into 32 bits.
    return isUnsignedDecimal(text) && text.size() <= 9;
}

bool isDeviceId(const std::string& text) {
    // The limit counts bytes, not characters. The id also becomes part of a key in limits_, so it
    // has to stay short.
    return !text.empty() && text.size() <= kMostDeviceIdBytes;
}

/// The answer that hands a device its credential: the only one that carries the secret.
ScriptAnswer credentialAnswer(const IssuedCredential& issued) {
    Json::Value body(Json::objectValue);
    body["player_id"] = issued.account.playerId;
    body["credential"] = static_cast<Json::Int64>(issued.number);
    body["secret"] = issued.secret;
    // The store keeps the friend code without its dash; players get it in the form with one.
    body["friend_code"] = accountRules::shownCode(issued.account.friendCode);
    body["name"] = issued.account.name;
    return answerWith(kNoError, body);
}

Json::Value friendJson(const std::string& id, const std::string& name) {
    Json::Value entry(Json::objectValue);
    entry["id"] = id;
    entry["name"] = name;
    return entry;
}

Json::Value listJson(const std::vector<FriendEntry>& entries) {
    // Made as an array from the start, so that an empty list is sent as [] and not as null.
    Json::Value list(Json::arrayValue);
    for (const FriendEntry& entry : entries) {
        list.append(friendJson(entry.id, entry.name));
    }
    return list;
}

ScriptAnswer changed(AccountStore::Change change) {
    // Has no default, so the compiler can warn when a new Change value is not handled. Failed
    // leaves the switch and ends as a storage failure.
    switch (change) {
        case AccountStore::Change::Done:
            return answerWith(kNoError);
        case AccountStore::Change::NotAllowed:
            return answerWith(kNotAllowed);
        case AccountStore::Change::Failed:
            break;
    }
    return answerWith(kStorageFailure);
}

}  // namespace

bool AccountScripts::knows(const std::string& script) {
    // Ask this before run(): each name accepted here needs an entry in the table of run().
    return std::find(std::begin(kNames), std::end(kNames), script) != std::end(kNames);
}

ScriptAnswer AccountScripts::run(const std::string& script, const ScriptFields& fields,
                                 const ScriptOrigin& origin) {
    static const std::map<std::string, Handler> kHandlers = {
        {"account-create.php", &AccountScripts::accountCreate},
        {"account-info.php", &AccountScripts::accountInfo},
        {"friend-add.php", &AccountScripts::friendAdd},
        {"friend-accept.php", &AccountScripts::friendAccept},
        {"friend-remove.php", &AccountScripts::friendRemove},
        {"friend-list.php", &AccountScripts::friendList},
        {"link-code-create.php", &AccountScripts::linkCodeCreate},
        {"link-code-redeem.php", &AccountScripts::linkCodeRedeem},
        {"account-sign-out.php", &AccountScripts::accountSignOut},
    };
    // at() throws std::out_of_range for a name without a handler. The outer parentheses are
    // needed, because a call binds tighter than ->*.
    return (this->*kHandlers.at(script))(fields, origin);
}

// Checks from cheap to costly: the form of the fields, the time, then the lookup of the secret and
// the signature. Writes playerId only on success, and spends no nonce, which is left to the
// caller.
ScriptError AccountScripts::checkSignature(const std::string& script, const ScriptFields& fields,
                                           const std::string& method, std::string& playerId) {
    // The values are used by position, in the order of this list: 0 is the player, 1 the
    // credential, 2 the time, 3 the nonce and 4 the signature.
    const auto values = take(fields, {"player_id", "credential", "time", "nonce", "sig"});
    if (!values || !accountRules::isPlayerId((*values)[0]) || !isCredentialNumber((*values)[1]) ||
        !isUnsignedDecimal((*values)[2]) || !isNonce((*values)[3])) {
        return kBadInput;
    }
    const auto& v = *values;
    // Comes before the store is asked, so an outdated request costs no lookup.
    if (!isWithinTimeWindow(v[2], options_.now(), options_.timeWindowSeconds)) {
        return kStaleTime;
    }
    // A lookup that failed and one that found nothing are kept apart: the first is the server's
    // trouble, the second counts as a wrong key.
    const Lookup<std::string> secret = store_.liveSecret(v[0], v[1]);
    if (secret.failed) {
        return kStorageFailure;
    }
    // An unknown or revoked credential is refused like a wrong signature: the answer does not
    // tell which players or credentials exist.
    if (!secret.found ||
        !equalInConstantTime(accountSignature(*secret.found, method, script, fields), v[4])) {
        return kBadKey;
    }
    playerId = v[0];
    return kNoError;
}

ScriptError AccountScripts::spendNonce(const ScriptFields& fields) {
    // A replay is refused while its time still passes the window check, and not needed after.
    const int64_t keptUntil = std::stoll(fields.at("time")) + options_.timeWindowSeconds;
    switch (
        store_.spendNonce(fields.at("player_id"), fields.at("credential"), fields.at("nonce"), keptUntil)) {
        case AccountStore::Nonce::Fresh:
            return kNoError;
        case AccountStore::Nonce::Replayed:
            return kReplayed;
        case AccountStore::Nonce::Failed:
            break;
    }
    return kStorageFailure;
}

ScriptError AccountScripts::authenticate(const std::string& script, const ScriptFields& fields,
                                         const std::string& method, std::string& playerId) {
    const ScriptError error = checkSignature(script, fields, method, playerId);
    // The nonce is spent last, so a request with a wrong signature writes nothing and cannot use
    // up the nonce of a genuine one.
    return error != kNoError ? error : spendNonce(fields);
}

ScriptError AccountScripts::takeTokenRequest(const std::string& playerId) {
    const std::string key = "tokens-player:" + playerId;
    // Refused requests are not counted again; an allowed one is counted here, whatever becomes of
    // it later.
    if (limits_.reached(key, kTokenRequestsPerHour)) {
        return kTooManyTries;
    }
    limits_.count(key, kTokenRequestsPerHour);
    return kNoError;
}

// Has three results: true at the first id that has an account, false when none has, and nothing
// when a lookup failed before a match was found.
std::optional<bool> AccountScripts::anyAccount(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        // Text that cannot be a player id is skipped without asking the store.
        if (!accountRules::isPlayerId(id)) {
            continue;
        }
        const Lookup<AccountRecord> account = store_.account(id);
        if (account.failed) {
            return std::nullopt;
        }
        if (account.found) {
            return true;
        }
    }
    return false;
}

// An empty device or player adds no key; otherwise all requests without one would share a single
// count. A friend code is counted by address and player, a link code by address and device.
std::vector<std::string> AccountScripts::guessKeys(const ScriptOrigin& origin, const std::string& deviceId,
                                                   const std::string& playerId) {
    std::vector<std::string> keys = {"guess-address:" + origin.address};
    if (!deviceId.empty()) {
        keys.push_back("guess-device:" + deviceId);
    }
    if (!playerId.empty()) {
        keys.push_back("guess-player:" + playerId);
    }
    return keys;
}

bool AccountScripts::guessesUsedUp(const std::vector<std::string>& keys) {
    // One used-up key is enough: a new device at the same address still meets the address's count.
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::string& key) { return limits_.reached(key, kGuessesPerHour); });
}

// Takes the same keys that guessesUsedUp() was asked about, so that each wrong code moves all of
// its counts forward.
void AccountScripts::countFailedGuess(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        limits_.count(key, kGuessesPerHour);
    }
}

ScriptAnswer AccountScripts::accountCreate(const ScriptFields& fields, const ScriptOrigin& origin) {
    const auto values = take(fields, {"name", "device_id"});
    if (!values || !isDeviceId((*values)[1])) {
        return answerWith(kBadInput);
    }
    // A name that breaks the rule gets its own error and is turned away before the limit, so
    // trying out names does not use up the hour's accounts.
    const auto name = accountRules::displayName((*values)[0]);
    if (!name) {
        return answerWith(kNameNotAllowed);
    }
    const std::string key = "create-address:" + origin.address;
    if (limits_.reached(key, kAccountsPerHour)) {
        return answerWith(kTooManyTries);
    }
    // Counted before the account is stored, so an attempt that fails in the store counts as well.
    limits_.count(key, kAccountsPerHour);
    const auto issued = store_.create(*name, (*values)[1]);
    return issued ? credentialAnswer(*issued) : answerWith(kStorageFailure);
}

ScriptAnswer AccountScripts::accountInfo(const ScriptFields& fields, const ScriptOrigin& origin) {
    std::string player;
    // The name given here must be the one the request was sent to, because it enters the
    // signature; a different name would make every request fail with kBadKey.
    if (const ScriptError error = authenticate("account-info.php", fields, origin.method, player);
        error != kNoError) {
        return answerWith(error);
    }
    const Lookup<AccountRecord> account = store_.account(player);
    // The signature has just been accepted for this player, so a missing account is reported as a
    // storage failure and not as a mistake of the caller.
    if (account.failed || !account.found) {
        return answerWith(kStorageFailure);
    }
    Json::Value body(Json::objectValue);
    body["player_id"] = account.found->playerId;
    body["name"] = account.found->name;
    body["friend_code"] = accountRules::shownCode(account.found->friendCode);
    return answerWith(kNoError, body);
}

ScriptAnswer AccountScripts::friendAdd(const ScriptFields& fields, const ScriptOrigin& origin) {
    std::string player;
    // Calls the two halves of authenticate() separately, to fit the check of the guess limit
    // between them.
    if (const ScriptError error = checkSignature("friend-add.php", fields, origin.method, player);
        error != kNoError) {
        return answerWith(error);
    }
    const auto typed = fields.find("code");
    if (typed == fields.end()) {
        return answerWith(kBadInput);
    }
    // Checked before the nonce is kept, so that a flood of guesses past the limit costs no write.
    const std::vector<std::string> keys = guessKeys(origin, "", player);
    if (guessesUsedUp(keys)) {
        return answerWith(kTooManyTries);
    }
    // From here on the request is used up: even after an unknown code the next try needs a new
    // nonce.
    if (const ScriptError error = spendNonce(fields); error != kNoError) {
        return answerWith(error);
    }
    // A code of the wrong form never reaches the store. Its empty Lookup leads to the same answer
    // as an unknown code, and it counts as a wrong guess too.
    const auto code = accountRules::storedCode(typed->second);
    const Lookup<AccountRecord> wanted = code ? store_.accountWithCode(*code) : Lookup<AccountRecord>{};
    if (wanted.failed) {
        return answerWith(kStorageFailure);
    }
    if (!wanted.found) {
        countFailedGuess(keys);
        return answerWith(kUnknownCode);
    }
    // The player's own code is refused, but it is a real code and so is not counted as a guess.
    if (wanted.found->playerId == player) {
        return answerWith(kNotAllowed);
    }
    const AccountStore::FriendState state = store_.addFriend(player, wanted.found->playerId);
    if (state == AccountStore::FriendState::Failed) {
        return answerWith(kStorageFailure);
    }
    Json::Value body(Json::objectValue);
    body["friend"] = friendJson(wanted.found->playerId, wanted.found->name);
    // Failed was answered above, so every state other than Friends is reported as pending.
    body["state"] = state == AccountStore::FriendState::Friends ? "friends" : "pending";
    return answerWith(kNoError, body);
}

ScriptAnswer AccountScripts::changeFriend(const char* script, const ScriptFields& fields,
                                          const ScriptOrigin& origin, FriendChange change) {
    // Looked at before the signature, so a malformed friend id is refused while the nonce is still
    // unspent.
    const auto values = take(fields, {"friend_id"});
    if (!values || !accountRules::isPlayerId((*values)[0])) {
        return answerWith(kBadInput);
    }
    std::string player;
    if (const ScriptError error = authenticate(script, fields, origin.method, player); error != kNoError) {
        return answerWith(error);
    }
    // Calls the store method handed in by friendAccept() or friendRemove(), with the signed-in
    // player first and the friend second.
    return changed((store_.*change)(player, (*values)[0]));
}

ScriptAnswer AccountScripts::friendAccept(const ScriptFields& fields, const ScriptOrigin& origin) {
    return changeFriend("friend-accept.php", fields, origin, &AccountStore::acceptFriend);
}

ScriptAnswer AccountScripts::friendRemove(const ScriptFields& fields, const ScriptOrigin& origin) {
    return changeFriend("friend-remove.php", fields, origin, &AccountStore::removeFriend);
}

ScriptAnswer AccountScripts::friendList(const ScriptFields& fields, const ScriptOrigin& origin) {
    std::string player;
    if (const ScriptError error = authenticate("friend-list.php", fields, origin.method, player);
        error != kNoError) {
        return answerWith(error);
    }
    const auto lists = store_.friendLists(player);
    // No lists means that the store failed; a player without friends still gets three empty
    // arrays.
    if (!lists) {
        return answerWith(kStorageFailure);
    }
    Json::Value body(Json::objectValue);
    body["friends"] = listJson(lists->friends);
    body["incoming"] = listJson(lists->incoming);
    body["outgoing"] = listJson(lists->outgoing);
    return answerWith(kNoError, body);
}

ScriptAnswer AccountScripts::linkCodeCreate(const ScriptFields& fields, const ScriptOrigin& origin) {
    std::string player;
    if (const ScriptError error = authenticate("link-code-create.php", fields, origin.method, player);
        error != kNoError) {
        return answerWith(error);
    }
    // The same constant sets the code's lifetime in the store and the expires_in of the answer, so
    // the two cannot drift apart.
    const auto code = store_.createLinkCode(player, kLinkCodeSeconds);
    if (!code) {
        return answerWith(kStorageFailure);
    }
    Json::Value body(Json::objectValue);
    body["code"] = accountRules::shownCode(*code);
    body["expires_in"] = static_cast<Json::Int64>(kLinkCodeSeconds);
    return answerWith(kNoError, body);
}

ScriptAnswer AccountScripts::linkCodeRedeem(const ScriptFields& fields, const ScriptOrigin& origin) {
    const auto values = take(fields, {"code", "device_id"});
    if (!values || !isDeviceId((*values)[1])) {
        return answerWith(kBadInput);
    }
    // No player is known before the code is redeemed, so the guesses are counted by address and
    // device.
    const std::vector<std::string> keys = guessKeys(origin, (*values)[1], "");
    if (guessesUsedUp(keys)) {
        return answerWith(kTooManyTries);
    }
    const auto code = accountRules::storedCode((*values)[0]);
    // Finding the code and issuing the credential are one call to the store. As with friend codes,
    // a badly formed code skips it and ends as unknown.
    const Lookup<IssuedCredential> issued =
        code ? store_.redeemLinkCode(*code, (*values)[1]) : Lookup<IssuedCredential>{};
    if (issued.failed) {
        return answerWith(kStorageFailure);
    }
    if (!issued.found) {
        // Only a wrong code is counted; neither a redeemed one nor a storage failure uses up a
        // guess.
        countFailedGuess(keys);
        return answerWith(kUnknownCode);
    }
    return credentialAnswer(*issued.found);
}

ScriptAnswer AccountScripts::accountSignOut(const ScriptFields& fields, const ScriptOrigin& origin) {
    std::string player;
    if (const ScriptError error = authenticate("account-sign-out.php", fields, origin.method, player);
        error != kNoError) {
        return answerWith(error);
    }
    // Revokes the very credential that signed the request, so a device can sign out only itself.
    // The field is known to exist, because checkSignature() required it.
    return answerWith(store_.revoke(player, fields.at("credential")) ? kNoError : kStorageFailure);
}
