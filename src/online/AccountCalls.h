#pragma once

#include <json/value.h>

#include <functional>
#include <optional>
#include <string>

#include "online/AccountRequests.h"

/// The account scripts of the game server, called from the main thread: each request runs on a
/// thread of its own and its answer comes back on the main thread on a later frame. Answers
/// are never logged (some carry the device's secret).
///
///     callSignedScript("friend-add.php", {{"code", code}}, [](const AccountAnswer& answer) { ... });

struct AccountAnswer {
    /// The server's error; nothing when no JSON object with one came back.
    std::optional<int> error;
    Json::Value body;

    bool succeeded() const { return error && *error == 0; }
};
using AccountAnswered = std::function<void(const AccountAnswer& answer)>;

/// A script that needs no account yet (account-create.php, link-code-redeem.php).
void callAccountScript(const std::string& script, FormFields fields, AccountAnswered answered);
/// A script signed as the player of this device's account.
void callSignedScript(const std::string& script, FormFields fields, AccountAnswered answered);
