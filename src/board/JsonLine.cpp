/*
 * Builds the body of a JSON object in one string. The add overloads turn their value into JSON
 * text and hand it to member, which writes the quoted name, places the comma and returns the line
 * for chaining. The braces come only from str, so members can still follow it.
 */
#include "board/JsonLine.h"

#include <cstdio>

JsonLine& JsonLine::member(const char* name, const std::string& json) {
    if (!body_.empty()) {
        body_ += ',';
    }
    body_ += quoted(name) + ":" + json;
    return *this;
}

JsonLine& JsonLine::add(const char* name, int value) {
    return member(name, std::to_string(value));
}

JsonLine& JsonLine::add(const char* name, bool value) {
    return member(name, value ? "true" : "false");
}

JsonLine& JsonLine::add(const char* name, double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return member(name, text);
}

JsonLine& JsonLine::add(const char* name, const std::string& value) {
    return member(name, quoted(value));
}

JsonLine& JsonLine::add(const char* name, const std::vector<int>& values) {
    std::string json = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        json += (i ? "," : "") + std::to_string(values[i]);
    }
    return member(name, json + "]");
}

JsonLine& JsonLine::add(const char* name, const std::vector<std::string>& values) {
    std::string json = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        json += (i ? "," : "") + quoted(values[i]);
    }
    return member(name, json + "]");
}

std::string JsonLine::quoted(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        // Plain char may be signed, so the byte is made unsigned before it is compared and
        // printed.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(byte));
            json += escape;
        } else {
            json += c;
        }
    }
    return json + "\"";
}
