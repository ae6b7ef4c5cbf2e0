#pragma once

#include <map>
#include <string>

/// The signature of a request made by a player with an account, with the secret only that
/// device holds: lowercase hex HMAC-SHA256 over the method, the script's name and every field
/// but "sig" in name order, each written as its byte length, ':' and its bytes. The lengths
/// keep one set of fields from reading as another (`to=[p2,p3]` never signs `to=[p,2p3]`).
///
///     fields["sig"] = accountSignature(secret, "POST", "friend-add.php", fields);
std::string accountSigningText(const std::string& method, const std::string& script,
                               const std::map<std::string, std::string>& fields);
std::string accountSignature(const std::string& secret, const std::string& method, const std::string& script,
                             const std::map<std::string, std::string>& fields);
