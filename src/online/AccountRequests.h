#pragma once

#include <json/value.h>

#include <map>
#include <optional>
#include <string>

#include "online/OnlinePlayer.h"
#include "state/PlayerAccount.h"

/// Requests of a player with an account: every one carries player_id, credential, time, a fresh
/// nonce and the signature over all of its fields with this device's secret, so the server acts
/// only as that player and refuses a replay.

using FormFields = std::map<std::string, std::string>;

/// 32 lowercase hex digits from the system's random source, new for every request.
std::string requestNonce();

/// The fields with the account's fields and the signature added (method "GET" or "POST", the
/// script's name as "friend-add.php").
FormFields accountForm(const OnlinePlayer& player, const std::string& method, const std::string& script,
                       FormFields fields, const std::string& time);
/// accountForm at the present time.
FormFields accountForm(const OnlinePlayer& player, const std::string& method, const std::string& script,
                       FormFields fields = {});

/// The fields as a query or an urlencoded body, in name order.
std::string formQuery(const FormFields& fields);

/// The server's "error" of an answer; nothing when the answer is not a JSON object with one.
std::optional<int> answerError(const std::string& body);

/// The account of an account-create.php or link-code-redeem.php answer; nothing when it is not
/// a success carrying a player id, a credential, a secret and a friend code.
std::optional<PlayerAccount> readAccountAnswer(const Json::Value& answer);

/// The server's error codes of the account scripts.
namespace AccountError {
constexpr int kBadInput = 1;
constexpr int kUnknownCode = 6;
constexpr int kTooManyTries = 7;
constexpr int kNameNotAllowed = 8;
constexpr int kNotAllowed = 9;
}  // namespace AccountError

/// What went wrong, in words for the player: `codeKind` names the code the request carried
/// ("friend code" or "link code") for an unknown one; nothing answered at all (no error) is the
/// server out of reach.
std::string accountProblem(std::optional<int> error, const std::string& codeKind = "");
