/*
 * Answers the game's requests by script name. run() refuses unknown scripts and fields that cannot
 * be stored, passes account scripts on to accounts_, and for the rest finds the signer and calls
 * the handler listed for the name. A signer is either an account's player, set by signerOf() when
 * the request has a "sig" field, or empty, and then checkSigner() asks for the shared request key
 * instead. The handlers for a player's data check the form of the fields first, then the signer,
 * and only then read or write that data through store_.
 */
#include "Scripts.h"

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <regex>
#include <set>

#include "FieldChecks.h"
#include "StorableText.h"
#include "online/CCCrypto.h"
#include "online/JsonText.h"

namespace {

ScriptAnswer stored(bool committed) {
    return answerWith(committed ? kNoError : kStorageFailure);
}

bool isInteger(const std::string& text, long low, long high) {
    // Eleven characters are enough for "-2147483648". The character test keeps out the blanks and
    // the plus sign that strtol() would accept; "5-3" passes it, but strtol() stops at the second
    // sign and the end test refuses it.
    if (text.empty() || text.size() > 11 || text.find_first_not_of("-0123456789") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

/// A number both storages read back as written: "1e-400" underflows, which PostgreSQL refuses.
bool isReal(const std::string& text) {
    // Limiting the characters keeps out "inf", "nan" and hexadecimal numbers, all of which
    // strtod() reads.
    if (text.empty() || text.size() > 40 || text.find_first_not_of("-+.0123456789eE") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

bool everyFieldIsStorable(const ScriptFields& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const auto& field) {
        return isStorableText(field.first) && isStorableText(field.second);
    });
}

/// The accepted entries of an accept message: a JSON array of {"from_id": integer, "type": text}.
std::optional<std::vector<std::pair<int64_t, std::string>>> acceptedEntries(const std::string& json) {
    const auto root = JsonText::parse(json);
    if (!root || !root->isArray()) {
        return std::nullopt;
    }
    std::vector<std::pair<int64_t, std::string>> entries;
    for (const Json::Value& entry : *root) {
        // One malformed entry refuses the whole message, so a list is never accepted in part.
        // isObject() has to come first, because JsonCpp does not allow a lookup by name in a
        // number or a string. An empty array is valid and gives an empty list.
        if (!entry.isObject() || !entry["from_id"].isInt64() || !entry["type"].isString()) {
            return std::nullopt;
        }
        entries.emplace_back(entry["from_id"].asInt64(), entry["type"].asString());
    }
    return entries;
}

bool isNotificationType(const std::string& type) {
    return type == "tokenRequest" || type == "tokenSent";
}

/// The recipients to[0], to[1], … in the order of their numbers; other names are not recipients.
std::vector<std::string> recipients(const ScriptFields& fields) {
    // At most six digits, so std::stoi() cannot overflow. The map by number puts to[2] before
    // to[10], which the order of the field names would not. Names with the same number share one
    // place: of to[01] and to[1] the latter comes later in the fields and wins.
    static const std::regex kRecipient(R"(to\[(\d{1,6})\])");
    std::map<int, std::string> byNumber;
    for (const auto& [name, value] : fields) {
        std::smatch match;
        if (std::regex_match(name, match, kRecipient) && !value.empty()) {
            byNumber[std::stoi(match[1].str())] = value;
        }
    }
    std::vector<std::string> logins;
    for (const auto& [number, login] : byNumber) {
        logins.push_back(login);
    }
    return logins;
}

/// The fields with the '+' of the Base64 "data" restored: Base64 has no spaces, and a '+' sent
/// without percent-encoding arrives as one in a form body. Signatures are checked over the
/// restored text.
ScriptFields withBase64Restored(ScriptFields fields) {
    const auto data = fields.find("data");
    if (data != fields.end()) {
        std::replace(data->second.begin(), data->second.end(), ' ', '+');
    }
    return fields;
}

}  // namespace

// This goes by kNames while run() goes by its own kHandlers, so a new script has to be entered in
// both.
bool Scripts::knows(const std::string& script) {
    return std::find(std::begin(kNames), std::end(kNames), script) != std::end(kNames) ||
           AccountScripts::knows(script);
}

ScriptAnswer Scripts::run(const std::string& script, const ScriptFields& fields, const ScriptOrigin& origin) {
    static const std::map<std::string, Handler> kHandlers = {
        {"insert-event.php", &Scripts::insertEvent},
        {"insert-level-stat.php", &Scripts::insertLevelStat},
        {"insert-test-device.php", &Scripts::insertTestDevice},
        {"user-info.php", &Scripts::userInfo},
        {"user-data-hash.php", &Scripts::userDataHash},
        {"user-data.php", &Scripts::userData},
        {"user-update.php", &Scripts::userUpdate},
        {"notification-list.php", &Scripts::notificationList},
        {"insert-notification.php", &Scripts::insertNotification},
        {"notification-accept.php", &Scripts::notificationAccept},
    };
    const auto handler = kHandlers.find(script);
    if (handler == kHandlers.end() && !AccountScripts::knows(script)) {
        // The body keeps the code of kBadInput, 1, but the HTTP status becomes 404 instead of that
        // code's usual 400.
        ScriptAnswer answer = answerWith(kBadInput);
        answer.status = 404;
        return answer;
    }
    // Stands before both ways onward, so it covers the account scripts as well as the handlers
    // below.
    if (!everyFieldIsStorable(fields)) {
        return answerWith(kBadInput);
    }
    if (handler == kHandlers.end()) {
        return accounts_.run(script, fields, origin);
    }
    // Declared outside the expression because checked may refer to it until the handler returns.
    // The other scripts use the caller's fields without a copy.
    ScriptFields restored;
    const ScriptFields& checked =
        script == "notification-accept.php" ? (restored = withBase64Restored(fields)) : fields;
    Signer signer;
    if (const ScriptError error = signerOf(script, checked, origin, signer); error != kNoError) {
        return answerWith(error);
    }
    return (this->*handler->second)(checked, signer);
}

// Sets signer.player only through authenticate(). kNoError with an empty player does not mean that
// the request is proven: it leaves the decision to the handler, which must call checkSigner().
// Scripts outside kAccountForms pass without a signer, even when accountsOnly is set; for those
// inside, accountsOnly refuses each request that has no "sig".
ScriptError Scripts::signerOf(const std::string& script, const ScriptFields& fields,
                              const ScriptOrigin& origin, Signer& signer) {
    static const std::set<std::string> kAccountForms = {"user-data-hash.php",      "user-data.php",
                                                        "user-update.php",         "notification-list.php",
                                                        "insert-notification.php", "notification-accept.php"};
    if (kAccountForms.count(script) == 0) {
        return kNoError;
    }
    if (fields.count("sig") > 0) {
        return accounts_.authenticate(script, fields, origin.method, signer.player);
    }
    return options_.accountsOnly ? kBadKey : kNoError;
}

// Decides whether the request may act for all the given players. A signed request may do so only
// if each of them is the signer, and sharedKeyValues plays no part. Otherwise the request key must
// match sharedKeyValues, and none of the players may have an account.
ScriptError Scripts::checkSigner(const ScriptFields& fields, const Signer& signer,
                                 const std::vector<std::string>& players,
                                 const std::vector<std::string>& sharedKeyValues) {
    if (!signer.player.empty()) {
        const bool asItself = std::all_of(players.begin(), players.end(),
                                          [&](const std::string& player) { return player == signer.player; });
        return asItself ? kNoError : kNotAllowed;
    }
    // The key is checked before the accounts are looked up, so a request without a valid key costs
    // no lookup.
    if (const ScriptError error = checkRequestKey(fields, sharedKeyValues); error != kNoError) {
        return error;
    }
    const auto anyAccount = accounts_.anyAccount(players);
    if (!anyAccount) {
        return kStorageFailure;
    }
    // A player with an account gets the same answer as a wrong key.
    return *anyAccount ? kBadKey : kNoError;
}

// The key is the MD5 of the values, the time and the shared key, joined in that order: for the
// values "42" and "7" at time "1000" the hashed text is "4271000" and then the shared key. The
// order of signedValues therefore has to be the one the game uses. Since the time is hashed too,
// it cannot be renewed without making a new key.
ScriptError Scripts::checkRequestKey(const ScriptFields& fields,
                                     const std::vector<std::string>& signedValues) const {
    const auto timeAndKey = take(fields, {"time", "key"});
    if (!timeAndKey || !isUnsignedDecimal((*timeAndKey)[0])) {
        return kBadInput;
    }
    if (!isWithinTimeWindow((*timeAndKey)[0], options_.now(), options_.timeWindowSeconds)) {
        return kStaleTime;
    }
    std::string text;
    for (const std::string& value : signedValues) {
        text += value;
    }
    const std::string expected = CCCrypto::MD5(text + (*timeAndKey)[0] + options_.requestKey);
    return equalInConstantTime(expected, (*timeAndKey)[1]) ? kNoError : kBadKey;
}

ScriptAnswer Scripts::insertEvent(const ScriptFields& fields, const Signer&) {
    // The store's record is filled by position, so the order of these names and of the values
    // handed on must change together. An empty version or data is accepted; an empty device or
    // type is not.
    const auto values = take(fields, {"device_id", "version", "time", "type", "data"});
    if (!values || (*values)[0].empty() || !isUnsignedDecimal((*values)[2]) || (*values)[3].empty()) {
        return answerWith(kBadInput);
    }
    const auto& v = *values;
    return stored(store_.insertEvent({v[0], v[1], v[2], v[3], v[4]}));
}

ScriptAnswer Scripts::insertLevelStat(const ScriptFields& fields, const Signer&) {
    const auto values =
        take(fields, {"device_id", "version", "number", "time", "stars", "score", "attempts", "wins"});
    if (!values) {
        return answerWith(kBadInput);
    }
    const auto& v = *values;
    // One value out of range refuses the whole row, for example 4 stars or a score of -1. The
    // upper bound 2,147,483,647 is the largest signed 32-bit integer.
    const bool valid = !v[0].empty() && isInteger(v[2], 0, 1'000'000) && isReal(v[3]) &&
                       isInteger(v[4], 0, 3) && isInteger(v[5], 0, 2'147'483'647) &&
                       isInteger(v[6], 0, 2'147'483'647) && isInteger(v[7], 0, 2'147'483'647);
    if (!valid) {
        return answerWith(kBadInput);
    }
    return stored(store_.insertLevelStat({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]}));
}

ScriptAnswer Scripts::insertTestDevice(const ScriptFields& fields, const Signer&) {
    const auto values = take(fields, {"device_id"});
    if (!values || (*values)[0].empty()) {
        return answerWith(kBadInput);
    }
    return stored(store_.upsertTestDevice((*values)[0]));
}

ScriptAnswer Scripts::userInfo(const ScriptFields& fields, const Signer& signer) {
    const auto values = take(fields, {"id", "first_name", "last_name"});
    // The names have to be sent but may be empty; only the id must hold something.
    if (!values || (*values)[0].empty()) {
        return answerWith(kBadInput);
    }
    const auto& v = *values;
    // An account's name is the account's own: the request key cannot rename its player.
    if (const ScriptError error = checkSigner(fields, signer, {v[0]}, {v[0], v[1], v[2]});
        error != kNoError) {
        return answerWith(error);
    }
    return stored(store_.upsertPlayer(v[0], v[1], v[2]));
}

// Reads the one field that names the player and checks the signer for it: the value serves both as
// the player and as the only text under the request key. It is written before that check, so
// callers may use it only after kNoError.
ScriptError Scripts::takeSignedField(const ScriptFields& fields, const Signer& signer, const char* name,
                                     std::string& value) {
    const auto values = take(fields, {name});
    if (!values || (*values)[0].empty()) {
        return kBadInput;
    }
    value = (*values)[0];
    return checkSigner(fields, signer, {value}, {value});
}

ScriptAnswer Scripts::userDataHash(const ScriptFields& fields, const Signer& signer) {
    std::string id;
    if (const ScriptError error = takeSignedField(fields, signer, "id", id); error != kNoError) {
        return answerWith(error);
    }
    const auto document = store_.document(id);
    if (!document) {
        return answerWith(kStorageFailure);
    }
    Json::Value body(Json::objectValue);
    // An empty hash is left out, which makes the answer plain {"error":0}: a success, unlike a
    // failed read.
    if (!document->hash.empty()) {
        body["hash"] = document->hash;
    }
    return answerWith(kNoError, body);
}

// The answer has two forms: a stored document is the whole body, with no "error" member added,
// while an empty one gives {"error":0}.
ScriptAnswer Scripts::userData(const ScriptFields& fields, const Signer& signer) {
    std::string id;
    if (const ScriptError error = takeSignedField(fields, signer, "id", id); error != kNoError) {
        return answerWith(error);
    }
    const auto document = store_.document(id);
    if (!document) {
        return answerWith(kStorageFailure);
    }
    // The document goes back byte for byte as it was uploaded: its hash is the game's check.
    return document->data.empty() ? answerWith(kNoError) : ScriptAnswer{200, document->data};
}

ScriptAnswer Scripts::userUpdate(const ScriptFields& fields, const Signer& signer) {
    const auto values = take(fields, {"id", "level", "data", "data_hash", "current_data_hash"});
    if (!values) {
        return answerWith(kBadInput);
    }
    const auto& v = *values;
    // The hash must belong to the data, so a damaged upload is never stored. Empty data is refused
    // because userData() could not tell it from having no document.
    if (v[0].empty() || !isInteger(v[1], 0, 1'000'000) || v[2].empty() || v[3] != CCCrypto::MD5(v[2]) ||
        v[2].find('\0') != std::string::npos) {
        return answerWith(kBadInput);
    }
    // The key covers the hash, not the long data; the comparison above has already tied the two
    // together.
    if (const ScriptError error = checkSigner(fields, signer, {v[0]}, {v[0], v[1], v[3]});
        error != kNoError) {
        return answerWith(error);
    }
    // The three outcomes reach the game as HTTP 200, 409 and 500.
    switch (store_.updateDocument(v[0], v[1], v[2], v[3], v[4])) {
        case GameStore::Update::Stored:
            return answerWith(kNoError);
        case GameStore::Update::Conflict:
            return answerWith(kConflict);
        case GameStore::Update::Failed:
            break;
    }
    return answerWith(kStorageFailure);
}

ScriptAnswer Scripts::notificationList(const ScriptFields& fields, const Signer& signer) {
    std::string to;
    if (const ScriptError error = takeSignedField(fields, signer, "to", to); error != kNoError) {
        return answerWith(error);
    }
    const auto pending = store_.pendingNotifications(to);
    if (!pending) {
        return answerWith(kStorageFailure);
    }
    Json::Value notifications(Json::objectValue);
    for (const PendingNotification& entry : *pending) {
        // Zero-padded keys keep the list in the order the entries arrived (the game walks the
        // object in byte order of its member names).
        char key[24];
        // Entry 9 becomes "000000000009" and entry 10 "000000000010"; unpadded, "10" would come
        // before "9". The order holds up to twelve digits, and the buffer has room for any 64-bit
        // number.
        std::snprintf(key, sizeof key, "%012lld", static_cast<long long>(entry.entryId));
        Json::Value& item = notifications[key];
        item["from_id"] = static_cast<Json::Int64>(entry.fromId);
        item["login"] = entry.login;
        item["type"] = entry.type;
        item["first_name"] = entry.firstName;
    }
    Json::Value body(Json::objectValue);
    // With nothing pending the member is still there, as an empty object.
    body["notifications"] = notifications;
    return answerWith(kNoError, body);
}

ScriptAnswer Scripts::insertNotification(const ScriptFields& fields, const Signer& signer) {
    const auto values = take(fields, {"from", "type"});
    const std::vector<std::string> to = recipients(fields);
    if (!values || (*values)[0].empty() || !isNotificationType((*values)[1]) || to.empty()) {
        return answerWith(kBadInput);
    }
    // Signed over from, type and each recipient in order, so nobody posts requests in another's name.
    std::vector<std::string> signedValues = {(*values)[0], (*values)[1]};
    signedValues.insert(signedValues.end(), to.begin(), to.end());
    // For an account only the sender is listed: checkSigner() wants every player to be the signer,
    // so adding the recipients would refuse any request to somebody else.
    std::vector<std::string> players = {(*values)[0]};
    if (signer.player.empty()) {
        // The request key reaches no account's player, neither as sender nor as recipient.
        players.insert(players.end(), to.begin(), to.end());
    }
    if (const ScriptError error = checkSigner(fields, signer, players, signedValues); error != kNoError) {
        return answerWith(error);
    }
    // An account may write only to its friends, and one recipient who is not a friend refuses the
    // request for all. takeTokenRequest() comes after that test, so a request refused there never
    // reaches it; it is called for "tokenSent" as well as for "tokenRequest".
    if (!signer.player.empty()) {
        const auto friends = store_.accounts().areAllFriends(signer.player, to);
        if (!friends) {
            return answerWith(kStorageFailure);
        }
        if (!*friends) {
            return answerWith(kNotAllowed);
        }
        if (const ScriptError error = accounts_.takeTokenRequest(signer.player); error != kNoError) {
            return answerWith(error);
        }
    }
    return stored(store_.insertNotifications((*values)[0], (*values)[1], to));
}

ScriptAnswer Scripts::notificationAccept(const ScriptFields& fields, const Signer& signer) {
    const auto values = take(fields, {"to", "data"});
    if (!values || (*values)[0].empty()) {
        return answerWith(kBadInput);
    }
    const std::string& data = (*values)[1];
    // Checked over the Base64 text, with its '+' already restored by run(). Decoding and parsing
    // wait until the signer is accepted.
    if (const ScriptError error = checkSigner(fields, signer, {(*values)[0]}, {(*values)[0], data});
        error != kNoError) {
        return answerWith(error);
    }
    const auto decoded = CCCrypto::decodeBase64(data);
    // Text that is not Base64 and text that is not a valid list end the same way, as bad input.
    const auto entries = decoded ? acceptedEntries(*decoded) : std::nullopt;
    if (!entries) {
        return answerWith(kBadInput);
    }
    return stored(store_.acceptNotifications((*values)[0], *entries));
}
