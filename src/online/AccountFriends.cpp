/*
 * Chains in-game dialogs with signed calls to the server's friend, link-code and sign-out scripts.
 * Control passes from callback to callback: a dialog's answer starts a call, the call's answer
 * opens the next dialog, and `done` is carried along until a step ends the flow. reviewFriends
 * loads the lists, walks the incoming requests, then shows the friends and may walk them for
 * removal; these walks pass an index to the next call in place of a loop, since the answers come
 * later.
 */
#include "online/AccountFriends.h"

#include <memory>
#include <vector>

#include "engine/dialogs/MessageBoxes.h"
#include "online/AccountCalls.h"
#include "online/AccountDialogs.h"
#include "online/FacebookHelper.h"
#include "online/FriendList.h"
#include "platform/Log.h"
#include "platform/OSHelper.h"
#include "state/CGameData.h"

namespace AccountFriends {
namespace {

constexpr const char* kAddTitle = "Add a friend";

// Joins the first names with ", ": Ann and Bob give "Ann, Bob". An empty list would give an empty
// string, so showList tests for that before building its sentences.
std::string names(const std::vector<SocialFriend>& people) {
    std::string text;
    for (const SocialFriend& person : people) {
        text += (text.empty() ? "" : ", ") + person.firstName;
    }
    return text;
}

// Declared ahead because the two functions call each other: a code leads to addFriend, and a
// refusal leads back here.
void askCode(const std::string& typed, Done done);

// `code` is the form read from the player's text and goes to the server; `typed` is the text
// itself, kept to refill the field after a refusal.
void addFriend(const std::string& code, const std::string& typed, Done done) {
    callSignedScript("friend-add.php", {{"code", code}}, [typed, done](const AccountAnswer& answer) {
        if (!answer.succeeded()) {
            AccountDialogs::tell(kAddTitle, accountProblem(answer.error, "friend code"),
                                 [typed, done] { askCode(typed, done); });
            return;
        }
        // A missing or non-string name becomes "your friend", so the sentences below still read
        // well.
        const std::string name = answer.body["friend"]["name"].isString()
                                     ? answer.body["friend"]["name"].asString()
                                     : std::string("your friend");
        // A state that is missing or other than "friends" is told as a request still to be
        // accepted.
        const bool friends = answer.body["state"].isString() && answer.body["state"].asString() == "friends";
        AccountDialogs::tell(kAddTitle,
                             friends ? "You and " + name + " are friends now."
                                     : "Request sent to " + name + ". You are friends once " + name +
                                           " accepts it in Settings.",
                             done);
    });
}

void askCode(const std::string& typed, Done done) {
    // Cancel gets `done` as well, so the caller hears that the flow is over whether or not a
    // friend was added.
    AccountDialogs::askCode(
        {kAddTitle, "Your friend's code, from the Settings of the game on their device:", "Add",
         "friend code"},
        typed, [done](const std::string& code, const std::string& text) { addFriend(code, text, done); },
        done);
}

// Each friend in turn: keep or remove.
void offerRemovals(std::vector<SocialFriend> friends, size_t next, Done done) {
    // The walk ends one past the last friend, which also covers an empty list.
    if (next >= friends.size()) {
        done();
        return;
    }
    // A copy, because `friends` is moved into the answer's lambda below and the removal needs the
    // id on a later frame.
    const SocialFriend person = friends[next];
    DialogRequest request;
    request.title = "Friends";
    request.message = "Remove " + person.firstName + " from your friends?";
    request.question = true;
    request.yesCaption = "Keep";
    request.noCaption = "Remove";
    // Yes means keep: it moves on without a call to the server, and the no button is the one that
    // removes.
    request.answered = [friends = std::move(friends), next, done, person](bool keep) {
        if (keep) {
            offerRemovals(friends, next + 1, done);
            return;
        }
        callSignedScript("friend-remove.php", {{"friend_id", person.id}},
                         [friends, next, done](const AccountAnswer& answer) {
                             if (!answer.succeeded()) {
                                 // A failed removal ends the walk after its message; the friends
                                 // after this one are not asked about.
                                 AccountDialogs::tell("Friends", accountProblem(answer.error), done);
                                 return;
                             }
                             // The removed friend stays in this copy of the list, so next + 1 is
                             // right here too: after removing index 0 of three, index 1 is the
                             // next one asked about.
                             offerRemovals(friends, next + 1, done);
                         });
    };
    presentDialog(std::move(request));
}

void showList(const ServerFriends& lists, Done done) {
    // Begins with its own line break, so it can be added to either message below and adds nothing
    // when no request is pending.
    const std::string waiting = lists.outgoing.empty() ? "" : "\nWaiting for: " + names(lists.outgoing) + ".";
    if (lists.friends.empty()) {
        AccountDialogs::tell(
            "Friends", "No friends yet. Share your friend code, or add a friend by theirs." + waiting, done);
        return;
    }
    DialogRequest request;
    request.title = "Friends";
    request.message = "Your friends: " + names(lists.friends) + "." + waiting;
    request.question = true;
    request.yesCaption = "OK";
    request.noCaption = "Remove a friend";
    // The lambda holds its own copy of the friends, so the removal walk covers the same people the
    // message named.
    request.answered = [friends = lists.friends, done](bool ok) {
        ok ? done() : offerRemovals(friends, 0, done);
    };
    presentDialog(std::move(request));
}

// The requests one by one, then the list as it stands.
void answerRequests(std::shared_ptr<ServerFriends> lists, size_t next, Done done) {
    // With two incoming requests this runs with next 0, 1 and 2, and the third run shows the list.
    if (next >= lists->incoming.size()) {
        showList(*lists, done);
        return;
    }
    const SocialFriend asker = lists->incoming[next];
    DialogRequest request;
    request.title = "Friends";
    request.message = asker.firstName + " asks to be your friend.";
    request.question = true;
    request.yesCaption = "Accept";
    request.noCaption = "Decline";
    request.answered = [lists, next, done, asker](bool accept) {
        // Declining a request uses the same script as removing a friend, with the asker's id.
        callSignedScript(accept ? "friend-accept.php" : "friend-remove.php", {{"friend_id", asker.id}},
                         [lists, next, done, asker, accept](const AccountAnswer& answer) {
                             if (!answer.succeeded()) {
                                 AccountDialogs::tell("Friends", accountProblem(answer.error), done);
                                 return;
                             }
                             if (accept) {
                                 // The lists are shared by pointer through the walk, so showList
                                 // names the accepted asker without a second friend-list call. A
                                 // declined asker is simply not added.
                                 lists->friends.push_back(asker);
                             }
                             answerRequests(lists, next + 1, done);
                         });
    };
    presentDialog(std::move(request));
}

}  // namespace

void askFriendCode(Done done) {
    askCode("", std::move(done));
}

void reviewFriends(Done done) {
    callSignedScript("friend-list.php", {}, [done](const AccountAnswer& answer) {
        // Success is judged by whether the body reads as a friend list; the error number serves
        // just to word the message.
        const auto lists = readFriendList(answer.body);
        if (!lists) {
            AccountDialogs::tell("Friends", accountProblem(answer.error), done);
            return;
        }
        answerRequests(std::make_shared<ServerFriends>(*lists), 0, done);
    });
}

void showLinkCode(Done done) {
    callSignedScript("link-code-create.php", {}, [done](const AccountAnswer& answer) {
        // An answer without a string code is turned away as well, since the message below is built
        // around the code.
        if (!answer.succeeded() || !answer.body["code"].isString()) {
            AccountDialogs::tell("Link another device", accountProblem(answer.error), done);
            return;
        }
        // Seconds become whole minutes, rounded down: 600 gives 10 and 90 gives 1. Without an
        // integer expires_in the message says 10.
        const int minutes = answer.body["expires_in"].isInt() ? answer.body["expires_in"].asInt() / 60 : 10;
        AccountDialogs::tell(
            "Link another device",
            "Your link code: " + answer.body["code"].asString() +
                "\nOn your other device, choose Sign in, then \"I have a link code\" and type it within " +
                std::to_string(minutes) + " minutes. It works once.",
            done, true);
    });
}

void signOut(std::function<void(bool)> done) {
    DialogRequest request;
    request.title = "Sign out";
    request.message =
        "Sign out on this device? It forgets your account; to come back, link it again with a code from "
        "another device of yours.";
    request.question = true;
    request.answered = [done](bool yes) {
        if (!yes) {
            done(false);
            return;
        }
        // Forgotten whatever the server answers: the secret leaves this device either way.
        callSignedScript("account-sign-out.php", {}, [](const AccountAnswer& answer) {
            if (!answer.succeeded()) {
                Log::print("The server did not take the sign-out; this device forgets the account anyway");
            }
        });
        // Stands after the signed call, which is thus started while GameData still holds the
        // account. Both the save and the copy in memory are cleared, and done(true) follows at
        // once without waiting for the server's answer.
        PlayerAccount::forget(*GameData.database);
        GameData.account = PlayerAccount();
        FbHelper.Logout();
        done(true);
    };
    presentDialog(std::move(request));
}

void copyFriendCode() {
    const std::string& code = GameData.account.friendCode;
    // The code is part of both messages, so the player can still read it when the copy fails.
    // Nothing runs after the OK.
    AccountDialogs::tell("Friend code",
                         OSHelper::copyText(code) ? "Your friend code " + code + " is on the clipboard."
                                                  : "Your friend code is " + code + ".",
                         nullptr);
}

}  // namespace AccountFriends
