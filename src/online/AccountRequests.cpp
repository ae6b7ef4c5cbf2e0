/*
 * Turns a player's request fields into a signed form, and the server's JSON answers into an
 * account, an error number or a sentence for the player. accountForm adds the account's fields,
 * the time and a nonce before it signs, so the signature covers them; formQuery then writes the
 * finished map as text. Answers are checked field by field, and an account answer without the
 * needed parts gives nothing.
 */
#include "online/AccountRequests.h"

#include <ctime>
#include <random>

#include "online/AccountSignature.h"
#include "online/JsonText.h"
#include "online/UrlEncoding.h"

std::string requestNonce() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string nonce;
    while (nonce.size() < 32) {
        const unsigned int bits = device();
        // A 32-bit draw gives eight digits, lowest four bits first, so four draws fill the nonce:
        // 0x1F would add "f1000000".
        for (int shift = 0; shift < 32 && nonce.size() < 32; shift += 4) {
            nonce += kHex[(bits >> shift) & 0xF];
        }
    }
    return nonce;
}

FormFields accountForm(const OnlinePlayer& player, const std::string& method, const std::string& script,
                       FormFields fields, const std::string& time) {
    // These assignments replace fields of the same names passed in by the caller.
    fields["player_id"] = player.id;
    fields["credential"] = player.credential;
    fields["time"] = time;
    fields["nonce"] = requestNonce();
    // Taken out before signing, so that neither the signature nor the returned form includes it.
    fields.erase("key");
    // Signed last: a field added or changed after this would no longer match the signature.
    fields["sig"] = accountSignature(player.secret, method, script, fields);
    return fields;
}

FormFields accountForm(const OnlinePlayer& player, const std::string& method, const std::string& script,
                       FormFields fields) {
    return accountForm(player, method, script, std::move(fields),
                       std::to_string(static_cast<unsigned long>(std::time(nullptr))));
}

std::string formQuery(const FormFields& fields) {
    return queryString({fields.begin(), fields.end()});
}

std::optional<int> answerError(const std::string& body) {
    const auto root = JsonText::parse(body);
    // The order matters: JsonCpp's lookup by name expects an object, so the type is tested before
    // "error" is read.
    if (!root || !root->isObject() || !(*root)["error"].isInt()) {
        return std::nullopt;
    }
    return (*root)["error"].asInt();
}

std::optional<PlayerAccount> readAccountAnswer(const Json::Value& answer) {
    if (!answer.isObject() || !answer["error"].isInt() || answer["error"].asInt() != 0) {
        return std::nullopt;
    }
    // A missing or non-string field becomes an empty string, which the checks at the end can then
    // refuse.
    const auto text = [&](const char* name) {
        return answer[name].isString() ? answer[name].asString() : std::string();
    };
    PlayerAccount account;
    account.playerId = text("player_id");
    const Json::Value& credential = answer["credential"];
    // The credential may come as a number or as a string: 42 and "42" both end as "42".
    account.credential =
        credential.isIntegral() ? std::to_string(credential.asLargestInt()) : text("credential");
    account.secret = text("secret");
    account.friendCode = text("friend_code");
    account.name = text("name");
    // An empty id or one like "12a" refuses the answer, and so does a missing friend code.
    const bool digits =
        !account.playerId.empty() && account.playerId.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || !account.exists() || account.friendCode.empty()) {
        return std::nullopt;
    }
    return account;
}

std::string accountProblem(std::optional<int> error, const std::string& codeKind) {
    if (!error) {
        return "The game server cannot be reached just now. Please try again later.";
    }
    switch (*error) {
        case AccountError::kUnknownCode:
            return codeKind == "link code"
                       ? "That link code is wrong, has expired or was used already. Make a new one "
                         "on your other device."
                       : "No player has that " + (codeKind.empty() ? std::string("code") : codeKind) +
                             ". Please check it.";
        case AccountError::kTooManyTries:
            return "Too many tries. Please wait a while and try again.";
        case AccountError::kNameNotAllowed:
            return "The server does not allow that name. Please choose another.";
        case AccountError::kNotAllowed:
            return codeKind == "friend code" ? "That is your own friend code." : "That is not allowed.";
        // kBadInput has no words of its own and ends here, told as "(error 1)".
        default:
            return "The game server refused that (error " + std::to_string(*error) +
                   "). Please try again later.";
    }
}
