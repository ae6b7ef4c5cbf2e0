/*
 * Serves login, profile and request-dialog calls from the account in GameData and the server's
 * friend list. Answers go through answerLater, which posts them to the main thread and drops them
 * once the agent is gone. `alive_` is the token for that: callbacks hold it weakly, so it expires
 * with the agent.
 */
#include "online/AccountSocialAgent.h"

#include "engine/Director.h"
#include "online/AccountCalls.h"
#include "online/AccountSignIn.h"
#include "online/FriendList.h"
#include "online/FriendPickerLayer.h"
#include "platform/DesktopSocialAgent.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

// Every answer comes on a later frame, and only while the agent lives.
void answerLater(const std::weak_ptr<bool>& alive, SocialAgent::Answer answer, std::string text) {
    // The token is tested when the posted task runs, so an agent destroyed after posting still
    // silences the answer.
    Director::instance().postToMainThread([alive, answer = std::move(answer), text = std::move(text)] {
        if (alive.lock() && answer) {
            answer(text);
        }
    });
}

}  // namespace

AccountSocialAgent::AccountSocialAgent() : alive_(std::make_shared<bool>(true)) {}

AccountSocialAgent::~AccountSocialAgent() = default;

bool AccountSocialAgent::isLoggedIn() const {
    // Having an account is not enough: fbId must hold the same player id. Until it does this is
    // false, while userId() already gives the id.
    return GameData.account.exists() && GameData.fbId == GameData.account.playerId;
}

std::string AccountSocialAgent::userId() const {
    return GameData.account.exists() ? GameData.account.playerId : "";
}

void AccountSocialAgent::login(const std::string&, Answer answer) {
    // With an account present no dialog opens, yet the answer still comes on a later frame, as
    // after a real sign-in. The permissions are not used.
    if (GameData.account.exists()) {
        answerLater(alive_, std::move(answer), "Signed in");
        return;
    }
    // The weak pointer matters: a shared one would keep the token alive while the dialogs are open
    // and hide the agent's end.
    AccountSignIn::start([alive = std::weak_ptr<bool>(alive_), answer = std::move(answer)](bool signedIn) {
        answerLater(alive, answer, signedIn ? "Signed in" : "Sign-in cancelled");
    });
}

// Knows one path, "/me", answered from memory without a call to the server. The other outcomes are
// JSON texts with an "error" object.
void AccountSocialAgent::graphRequest(const std::string& path, Answer answer) {
    if (!GameData.account.exists()) {
        answerLater(alive_, std::move(answer), R"({"error":{"message":"Not signed in"}})");
    } else if (path == "/me") {
        const PlayerAccount& account = GameData.account;
        answerLater(alive_, std::move(answer),
                    DesktopSocialAgent::meRecord({account.playerId, account.name, "", {}}));
    } else {
        answerLater(alive_, std::move(answer), R"({"error":{"message":"Unknown path"}})");
    }
}

void AccountSocialAgent::requestDialog(const std::map<std::string, std::string>& parameters, Answer answer) {
    if (!GameData.account.exists()) {
        answerLater(alive_, std::move(answer), DesktopSocialAgent::dialogAnswer(std::nullopt, 0));
        return;
    }
    const auto title = parameters.count("title") ? parameters.at("title") : std::string();
    // The counter is captured as a shared pointer, so the reply can raise it without touching
    // `this`.
    callSignedScript("friend-list.php", {},
                     [alive = std::weak_ptr<bool>(alive_), requests = requests_, title,
                      answer](const AccountAnswer& reply) {
                         if (!alive.lock()) {
                             return;
                         }
                         const auto lists = readFriendList(reply.body);
                         if (!lists) {
                             Log::print("The friend list could not be read; nobody to ask");
                         }
                         // Numbered when the picker opens: the first gets 1, the second 2, while
                         // the answer without an account uses 0. An unreadable list still opens
                         // the picker, with no friends in it.
                         const int number = ++*requests;
                         FriendPickerLayer::open(
                             lists ? lists->friends : std::vector<SocialFriend>{}, title,
                             [alive, answer, number](auto ids) {
                                 answerLater(alive, answer, DesktopSocialAgent::dialogAnswer(ids, number));
                             });
                     });
}
