/*
 * Posts forms to the game server's account scripts and turns each HTTP response into an
 * AccountAnswer for the caller's callback. Both public calls end in post(); the signed one first
 * wraps the fields with the account's identity.
 */
#include "online/AccountCalls.h"

#include "online/BackgroundRequest.h"
#include "online/JsonText.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

void post(const std::string& script, FormFields fields, AccountAnswered answered) {
    requestInBackground(HttpRequest::form(GameData.serverUrl + script, std::move(fields), script),
                        [answered = std::move(answered)](const HttpResponse& response) {
                            // Starts without an error code and stays so if the request fails or
                            // the body is no JSON object. The callback still runs then, and
                            // succeeded() is false, so callers must allow for an empty `error`.
                            AccountAnswer answer;
                            if (response.succeeded) {
                                if (const auto root = JsonText::parse(response.body);
                                    root && root->isObject()) {
                                    answer.body = *root;
                                    answer.error = answerError(response.body);
                                }
                            }
                            // The tag is the script's name, given when the request was made; the
                            // body is kept out of the log.
                            Log::print("%s: HTTP %ld, error %s", response.tag.c_str(), response.responseCode,
                                       answer.error ? std::to_string(*answer.error).c_str() : "none");
                            answered(answer);
                        });
}

}  // namespace

void callAccountScript(const std::string& script, FormFields fields, AccountAnswered answered) {
    post(script, std::move(fields), std::move(answered));
}

void callSignedScript(const std::string& script, FormFields fields, AccountAnswered answered) {
    OnlinePlayer player = OnlinePlayer::current();
    // Signed as the account's player even while the game's identity is being set up.
    player.id = GameData.account.playerId;
    player.credential = GameData.account.credential;
    player.secret = GameData.account.secret;
    post(script, accountForm(player, "POST", script, std::move(fields)), std::move(answered));
}
