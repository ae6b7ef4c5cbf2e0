#include "online/ServerRequests.h"

#include <json/reader.h>
#include <json/value.h>

#include <memory>

#include "engine/net/HttpClient.h"
#include "platform/Log.h"

namespace {

// Answers are logged for people reading the log; a long one is cut to stay readable.
constexpr size_t kLoggedAnswerLength = 200;

bool isJsonSuccess(const std::string& body) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(body.data(), body.data() + body.size(), &root, &errors) || !root.isObject()) {
            return false;
        }
    } catch (const Json::Exception&) {
        // The reader throws rather than answer false for nesting deeper than its limit.
        return false;
    }
    const Json::Value& error = root["error"];
    return error.isInt() && error.asInt() == 0;
}

}  // namespace

bool ServerAnswer::accepted() const {
    return completed && status >= 200 && status < 300 && isJsonSuccess(body);
}

ServerAnswer postForm(const std::string& url, const std::map<std::string, std::string>& fields) {
    const HttpResponse response = HttpClient::perform(HttpRequest::form(url, fields));
    ServerAnswer answer;
    if (!response.succeeded) {
        Log::print("curl_easy_perform() failed: %s", response.error.c_str());
        return answer;
    }
    answer.completed = true;
    answer.status = response.responseCode;
    answer.body = response.body;
    Log::print("%lu bytes retrieved", static_cast<unsigned long>(answer.body.size()));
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
