#include "online/JsonText.h"

#include <json/reader.h>
#include <json/writer.h>

#include <memory>

namespace JsonText {

std::optional<Json::Value> parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = 64;
    // "{"error":0} <html>..." is a page that only starts like an answer, not an answer.
    builder["failIfExtra"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // The reader throws, rather than fails, when the nesting passes the limit.
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            return std::nullopt;
        }
    } catch (const Json::Exception&) {
        return std::nullopt;
    }
    return root;
}

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

}  // namespace JsonText
