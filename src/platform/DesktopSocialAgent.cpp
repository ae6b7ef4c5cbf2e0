/*
 * Turns sign-in, graph and friend-request calls into JSON or text answers built from a configured
 * profile. Sign-in and the friend dialog hand a callback to the host and finish when it runs; the
 * other paths answer from the state at once. Both kinds end in postAnswer(), which queues the
 * answer as a task instead of calling it directly. Graph requests and the dialog need a confirmed
 * sign-in first, otherwise they answer with an error.
 */
#include "platform/DesktopSocialAgent.h"

#include <json/value.h>
#include <json/writer.h>

#include "platform/Log.h"

namespace {

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

// Indexing a missing key creates it, so the message nests as {"error":{"message":"Not signed
// in"}}.
std::string errorAnswer(const std::string& message) {
    Json::Value error(Json::objectValue);
    error["error"]["message"] = message;
    return compact(error);
}

std::string fullName(const SocialProfile& profile) {
    return profile.lastName.empty() ? profile.firstName : profile.firstName + " " + profile.lastName;
}

}  // namespace

DesktopSocialAgent::DesktopSocialAgent(SocialProfile profile, Host host)
    : state_(std::make_shared<State>(State{std::move(profile)})), host_(std::move(host)) {}

void DesktopSocialAgent::answerLater(Answer answer, std::string text) {
    postAnswer(host_.postToMainThread, std::move(answer), std::move(text));
}

// Static and given the post function, because the host's callbacks may run after the agent is
// destroyed and must not touch its members. An empty answer is dropped silently; a missing post
// function is logged.
void DesktopSocialAgent::postAnswer(const std::function<void(Task)>& post, Answer answer, std::string text) {
    if (!answer) {
        return;
    }
    if (!post) {
        Log::print("Social agent: no way to the main thread; the answer is dropped");
        return;
    }
    post([answer = std::move(answer), text = std::move(text)] { answer(text); });
}

void DesktopSocialAgent::login(const std::string&, Answer answer) {
    if (state_->profile.id.empty() || !host_.askYesNo) {
        answerLater(std::move(answer), "No social account is set up on this computer (setting social_id)");
        return;
    }
    const std::weak_ptr<State> weakState = state_;
    host_.askYesNo("Sign in as " + fullName(state_->profile) + "?",
                   [weakState, post = host_.postToMainThread, answer = std::move(answer)](bool yes) {
                       const auto state = weakState.lock();
                       if (!state) {
                           return;
                       }
                       // The reply overwrites the flag, so a "no" also ends a sign-in that was
                       // already in effect.
                       state->signedIn = yes;
                       postAnswer(post, answer, yes ? "Signed in" : "Sign-in cancelled");
                   });
}

void DesktopSocialAgent::graphRequest(const std::string& path, Answer answer) {
    if (!state_->signedIn) {
        answerLater(std::move(answer), errorAnswer("Not signed in"));
    } else if (path == "/me") {
        answerLater(std::move(answer), meRecord(state_->profile));
    } else {
        answerLater(std::move(answer), errorAnswer("Unknown path " + path));
    }
}

void DesktopSocialAgent::requestDialog(const std::map<std::string, std::string>& parameters, Answer answer) {
    if (!state_->signedIn || !host_.pickFriends) {
        answerLater(std::move(answer), dialogAnswer(std::nullopt, 0));
        return;
    }
    const auto text = [&](const char* name) {
        const auto found = parameters.find(name);
        return found == parameters.end() ? std::string() : found->second;
    };
    // Counted when the picker opens, so a cancelled dialog uses up its number: cancel the first
    // and the next request is 2.
    const int number = ++state_->requests;
    const std::weak_ptr<State> weakState = state_;
    auto post = host_.postToMainThread;
    host_.pickFriends(state_->profile.friends, text("title"), text("message"),
                      [weakState, post, number, answer = std::move(answer)](auto ids) {
                          if (weakState.lock()) {
                              postAnswer(post, answer, dialogAnswer(ids, number));
                          }
                      });
}

std::string DesktopSocialAgent::meRecord(const SocialProfile& profile) {
    Json::Value me(Json::objectValue);
    me["id"] = profile.id;
    me["first_name"] = profile.firstName;
    me["last_name"] = profile.lastName;
    return compact(me);
}

// Picking nobody counts as cancelling. Ids 7 and 9 with number 3 give
// {"request":"3","to":["7","9"]}; the number is written as a string.
std::string DesktopSocialAgent::dialogAnswer(const std::optional<std::vector<std::string>>& ids,
                                             int requestNumber) {
    Json::Value answer(Json::objectValue);
    if (!ids || ids->empty()) {
        answer["error_message"] = "The request was cancelled";
        return compact(answer);
    }
    answer["request"] = std::to_string(requestNumber);
    answer["to"] = Json::Value(Json::arrayValue);
    for (const std::string& id : *ids) {
        answer["to"].append(id);
    }
    return compact(answer);
}
