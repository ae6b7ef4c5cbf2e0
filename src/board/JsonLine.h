#pragma once

#include <string>
#include <vector>

/// One JSON object written as a single line, members in the order they are added.
///
///     JsonLine line;
///     line.add("move", 1).add("matched", true);
///     std::puts(line.str().c_str());
class JsonLine {
public:
    JsonLine& add(const char* name, int value);
    JsonLine& add(const char* name, bool value);
    /// A number with a fixed count of decimals, so every machine prints the same text.
    JsonLine& add(const char* name, double value, int decimals);
    JsonLine& add(const char* name, const std::string& value);
    JsonLine& add(const char* name, const std::vector<int>& values);
    JsonLine& add(const char* name, const std::vector<std::string>& values);

    std::string str() const { return "{" + body_ + "}"; }

    /// A JSON string literal; bytes outside printable ASCII are escaped as \u00XX.
    static std::string quoted(const std::string& text);

private:
    JsonLine& member(const char* name, const std::string& json);

    std::string body_;
};
