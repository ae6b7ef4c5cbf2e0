#include "ScriptAnswer.h"

#include <json/writer.h>

namespace {

int httpStatusOf(ScriptError error) {
    switch (error) {
        case kNoError:
            return 200;
        case kBadInput:
        case kNameNotAllowed:
            return 400;
        case kBadKey:
        case kStaleTime:
        case kNotAllowed:
        case kReplayed:
            return 403;
        case kUnknownCode:
            return 404;
        case kConflict:
            return 409;
        case kTooManyTries:
            return 429;
        case kStorageFailure:
            return 500;
    }
    return 500;
}

std::string compactJson(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

}  // namespace

ScriptAnswer answerWith(ScriptError error, Json::Value body) {
    if (body.empty()) {
        // Most answers carry only their error. The JSON writer's set-up (its settings, its
        // stream and locale) cost some tenth of a short request's CPU.
        return {httpStatusOf(error), "{\"error\":" + std::to_string(static_cast<int>(error)) + "}"};
    }
    body["error"] = static_cast<int>(error);
    return {httpStatusOf(error), compactJson(body)};
}
