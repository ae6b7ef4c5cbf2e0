#pragma once

#include <json/value.h>

#include <optional>
#include <string>

/// JSON text in and out for the game server's and the social network's answers.
namespace JsonText {

/// The value of the text, or nothing when it is not JSON: one value, white space around it at
/// most (nesting is capped, so a hostile answer cannot exhaust the stack).
std::optional<Json::Value> parse(const std::string& text);
/// The compact writer's text: members in name order, no spaces, no line feed at the end.
std::string compact(const Json::Value& value);

}  // namespace JsonText
