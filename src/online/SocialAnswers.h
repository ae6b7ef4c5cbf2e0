#pragma once

#include <optional>
#include <string>
#include <vector>

/// The social network's answers the game reads, and the token request they lead to.

/// The "/me" record: each member present only when it is a string.
struct MeRecord {
    std::optional<std::string> id;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
};

/// The "/me" answer, or nothing when it is not a JSON object.
std::optional<MeRecord> readMeRecord(const std::string& text);

/// The request dialog's answer.
struct DialogAnswer {
    /// The network's or the player's refusal ("error_message"); empty when there is none.
    std::string errorMessage;
    /// The string elements of "to", in order (other elements are skipped).
    std::vector<std::string> recipients;
};

/// The dialog's answer, or nothing when it is not a JSON object.
std::optional<DialogAnswer> readDialogAnswer(const std::string& text);

/// The signed token request to "insert-notification.php":
/// ?from=…&type=…&to[0]=…&to[1]=…&time=…&key=…, every value percent-encoded, the key the MD5 of
/// from, type, each recipient, the time and the request key.
std::string tokenRequestUrl(const std::string& serverUrl, const std::string& from, const std::string& type,
                            const std::vector<std::string>& recipients, const std::string& time,
                            const std::string& requestKey);

struct OnlinePlayer;
/// The same request in the account form: from, type and to[i] signed with the player's secret.
std::string accountTokenRequestUrl(const OnlinePlayer& player, const std::string& type,
                                   const std::vector<std::string>& recipients);
