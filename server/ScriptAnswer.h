#pragma once

#include <json/value.h>

#include <map>
#include <string>

/// The fields of one request: a form's fields or a query's parameters, by name.
using ScriptFields = std::map<std::string, std::string>;

/// Where a request came from: its HTTP method (part of an account signature) and the client's
/// address (the rate limits count per address).
struct ScriptOrigin {
    std::string method = "POST";
    std::string address;
};

/// The HTTP answer to one script.
struct ScriptAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

/// The "error" codes of the answers (0 is success).
enum ScriptError {
    kNoError = 0,
    kBadInput = 1,
    kBadKey = 2,
    kStaleTime = 3,
    kConflict = 4,
    kStorageFailure = 5,
    kUnknownCode = 6,
    kTooManyTries = 7,
    kNameNotAllowed = 8,
    kNotAllowed = 9,
    kReplayed = 10
};

/// The JSON answer: the body's members and "error", with the error's HTTP status.
ScriptAnswer answerWith(ScriptError error, Json::Value body = Json::Value(Json::objectValue));
