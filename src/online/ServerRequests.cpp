/*
 * Carries out blocking requests to the game server and judges the answers. postForm turns a
 * transfer into a ServerAnswer, from which accepted and refusedForGood draw their verdicts;
 * postData keeps only the first of these. getData hands back the body without looking at the HTTP
 * status, so its caller has to judge the content.
 */
#include "online/ServerRequests.h"

#include <algorithm>
#include <iterator>

#include "engine/net/HttpClient.h"
#include "online/JsonText.h"
#include "platform/Log.h"

namespace {

// Answers are logged for people reading the log; a long one is cut to stay readable.
constexpr size_t kLoggedAnswerLength = 200;

bool isJsonSuccess(const std::string& body) {
    const auto root = JsonText::parse(body);
    if (!root || !root->isObject()) {
        return false;
    }
    const Json::Value& error = (*root)["error"];
    return error.isInt() && error.asInt() == 0;
}

}  // namespace

bool ServerAnswer::accepted() const {
    return completed && status >= 200 && status < 300 && isJsonSuccess(body);
}

bool ServerAnswer::refusedForGood() const {
    // A wrong server address or a proxy in the way answers these for every message: dropping
    // on them would empty the queue.
    constexpr long kNotAboutTheMessage[] = {401, 403, 404, 407, 408, 429};
    // 413 gives true, 404 and 500 give false. This is not the opposite of accepted: a 200 with
    // {"error": 5} is neither accepted nor refused for good.
    return completed && status >= 400 && status < 500 &&
           std::find(std::begin(kNotAboutTheMessage), std::end(kNotAboutTheMessage), status) ==
               std::end(kNotAboutTheMessage);
}

ServerAnswer postForm(const std::string& url, const std::map<std::string, std::string>& fields) {
    const HttpResponse response = HttpClient::perform(HttpRequest::form(url, fields));
    ServerAnswer answer;
    // The untouched answer has completed false, which makes both verdicts false, so a failed
    // transfer never counts as a refusal.
    if (!response.succeeded) {
        Log::print("curl_easy_perform() failed: %s", response.error.c_str());
        return answer;
    }
    answer.completed = true;
    answer.status = response.responseCode;
    answer.body = response.body;
    Log::print("%lu bytes retrieved", static_cast<unsigned long>(answer.body.size()));
    // Only the logged copy is cut; answer.body stays whole, since accepted parses it.
    Log::print("response = %s", answer.body.substr(0, kLoggedAnswerLength).c_str());
    return answer;
}

bool postData(const std::string& url, const std::map<std::string, std::string>& fields) {
    return postForm(url, fields).accepted();
}

std::string getData(const std::string& url) {
    const HttpResponse response = HttpClient::perform(HttpRequest::get(url));
    if (!response.succeeded) {
        Log::print("curl_easy_perform() failed: %s", response.error.c_str());
        return "";
    }
    return response.body;
}
