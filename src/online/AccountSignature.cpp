/*
 * Builds one byte string from a request and computes its HMAC-SHA256 with the secret as the key.
 * The map is walked in its sorted order, so the order in which fields were added does not change
 * the signature.
 */
#include "online/AccountSignature.h"

#include "online/CCCrypto.h"

namespace {

// The length counts bytes, not characters: "abc" becomes "3:abc" and an empty part "0:".
void appendPrefixed(std::string& text, const std::string& part) {
    text += std::to_string(part.size());
    text += ':';
    text += part;
}

}  // namespace

std::string accountSigningText(const std::string& method, const std::string& script,
                               const std::map<std::string, std::string>& fields) {
    std::string text;
    appendPrefixed(text, method);
    appendPrefixed(text, script);
    for (const auto& [name, value] : fields) {
        // The signature cannot cover itself; skipping it gives the same text before and after
        // "sig" is added.
        if (name == "sig")
            continue;
        appendPrefixed(text, name);
        appendPrefixed(text, value);
    }
    return text;
}

std::string accountSignature(const std::string& secret, const std::string& method, const std::string& script,
                             const std::map<std::string, std::string>& fields) {
    return CCCrypto::hmacSha256Hex(secret, accountSigningText(method, script, fields));
}
