/*
 * Runs sign-in and token requests as chains of callbacks through the installed agent. A sign-in
 * leads to "/me", whose record is parsed and stored in GameData before the state event is posted.
 * A token request leads to the friend dialog, and the recipients it returns go to the game server
 * in a background GET. The callbacks reach the agent through the global FbHelper and test it
 * again, since it may have been removed while an answer was pending.
 */
#include "online/FacebookHelper.h"

#include <ctime>

#include "engine/Director.h"
#include "online/BackgroundRequest.h"
#include "online/Notifications.h"
#include "online/OnlinePlayer.h"
#include "online/SocialAnswers.h"
#include "platform/Log.h"
#include "platform/SocialAgent.h"
#include "state/CGameData.h"

FacebookHelper FbHelper;

namespace {

void postStateChanged() {
    Director::instance().getEventDispatcher().dispatchCustomEvent(FacebookHelper::kStateChangedEvent);
}

// Both names must be present: the optionals are dereferenced without a check.
void logNames(const MeRecord& me) {
    Log::print("first_name: %s", me.firstName->c_str());
    Log::print("last_name: %s", me.lastName->c_str());
}

void onTokenRequestAnswer(const std::string& text) {
    Log::print("%s", text.c_str());
    Log::print("process results...");
    const auto answer = readDialogAnswer(text);
    if (!answer) {
        return;
    }
    if (!answer->errorMessage.empty()) {
        Log::print("error: %s", answer->errorMessage.c_str());
        return;
    }
    for (size_t i = 0; i < answer->recipients.size(); ++i) {
        Log::print("%zu: %s", i, answer->recipients[i].c_str());
    }
    // Without recipients there is nobody to ask, and without a stored identity there is no sender
    // to name, so no request goes out.
    if (answer->recipients.empty() || !GameData.HasFacebookInfo()) {
        return;
    }
    const OnlinePlayer player = OnlinePlayer::current();
    // A player with an account uses the account form of the URL. Otherwise the URL is built from
    // the id, the request key and the current time in whole seconds.
    const std::string url =
        player.hasAccount() ? accountTokenRequestUrl(player, "tokenRequest", answer->recipients)
                            : tokenRequestUrl(player.serverUrl, player.id, "tokenRequest", answer->recipients,
                                              std::to_string(static_cast<unsigned long>(std::time(nullptr))),
                                              player.requestKey);
    // The server's response is only logged, so the player is not told whether the request arrived.
    requestInBackground(HttpRequest::get(url, "GET insert-notification"), [](const HttpResponse& response) {
        Log::print("ResponseCallback called.");
        Log::print("response: %s", response.body.c_str());
    });
}

}  // namespace

// Defined here because the header only declares SocialAgent, and destroying the unique_ptr needs
// the complete type.
FacebookHelper::~FacebookHelper() = default;

void FacebookHelper::setAgent(std::unique_ptr<SocialAgent> agent) {
    agent_ = std::move(agent);
}

bool FacebookHelper::IsLoggedIn() const {
    return agent_ && agent_->isLoggedIn();
}

void FacebookHelper::Logout() {
    if (agent_) {
        agent_->logout();
    }
    // The stored identity and messages are cleared even when there is no agent.
    GameData.SetFacebookInfo("", "", "");
    clearNotifications();
}

void FacebookHelper::Login() {
    // Signing out first means that a failed sign-in leaves no earlier player's identity behind.
    Logout();
    if (!agent_) {
        Log::print("No social network on this device");
        return;
    }
    agent_->login(kPermissions, [](const std::string& message) {
        Log::print("login msg: %s", message.c_str());
        if (!FbHelper.agent_) {
            return;
        }
        // The login message is only logged. Whether an identity was gained is judged by what "/me"
        // returns.
        FbHelper.agent_->graphRequest("/me", [](const std::string& text) {
            Log::print("login msg: %s", text.c_str());
            const auto me = readMeRecord(text);
            if (!me) {
                return;
            }
            // The stored id comes from the agent here, not from the record, so a record with both
            // names but no id is enough.
            if (me->firstName && me->lastName && FbHelper.agent_) {
                logNames(*me);
                GameData.SetFacebookInfo(FbHelper.agent_->userId(), *me->firstName, *me->lastName);
            } else {
                Log::print("can't find FB user name!!!!");
            }
            postStateChanged();
        });
    });
}

void FacebookHelper::SendRequestForTokens() {
    if (!agent_) {
        Log::print("No social network on this device");
        return;
    }
    // A player already signed in goes straight to the dialog, and "/me" is not read again.
    if (agent_->isLoggedIn()) {
        _sendTokenRequest();
        return;
    }
    agent_->login(kPermissions, [](const std::string& message) {
        Log::print("login msg: %s", message.c_str());
        if (!FbHelper.agent_) {
            return;
        }
        FbHelper.agent_->graphRequest("/me", [](const std::string& text) {
            const auto me = readMeRecord(text);
            if (!me) {
                return;
            }
            // Unlike Login, this path stores the record's own id and so requires it.
            if (me->id && me->firstName && me->lastName) {
                Log::print("id: %s", me->id->c_str());
                logNames(*me);
                // Stored before the dialog opens, because onTokenRequestAnswer drops the
                // recipients when GameData has no identity.
                GameData.SetFacebookInfo(*me->id, *me->firstName, *me->lastName);
                FbHelper._sendTokenRequest();
            } else {
                Log::print("can't find FB user name!!!!");
            }
            postStateChanged();
        });
    });
}

void FacebookHelper::_sendTokenRequest() {
    // Tested again because this method is public and can be called without the checks in
    // SendRequestForTokens.
    if (!agent_) {
        return;
    }
    agent_->requestDialog(
        {{"message", "Please help me out in Vialora by sending a token."}, {"title", "Ask for Tokens"}},
        onTokenRequestAnswer);
}
