/*
 * Trims a typed name and checks it against the naming rule, reporting the first broken condition
 * as text for the player. The check decodes the UTF-8 first, then counts characters, then looks at
 * each one, so a badly encoded name never reaches the later tests. It does not trim by itself, so
 * callers trim first.
 */
#include "online/DisplayName.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Utf8.h"

namespace {

constexpr size_t kShortest = 2;
// The player's messages below spell out both limits and the punctuation, so change them together.
constexpr size_t kLongest = 20;
constexpr std::string_view kPunctuation = ".,'-_!?&() ";

// Outside ASCII the game knows no letter table: it keeps out what is plainly not a letter
// (symbols, punctuation, emoji, invisible marks) and leaves the exact reading to the server.
bool isNonAsciiLetter(uint32_t point) {
    struct Range {
        uint32_t first, last;
    };
    // Both ends of a range are excluded from names. For example 0xE9 (é) lies between 0xD7 and
    // 0xF7, is in no range and passes.
    static constexpr Range kNotLetters[] = {
        {0x80, 0xBF},     {0xD7, 0xD7},     {0xF7, 0xF7},       {0x2000, 0x2BFF},   {0x3000, 0x303F},
        {0xD800, 0xF8FF}, {0xFE00, 0xFE6F}, {0xFEFF, 0xFEFF},   {0xFF00, 0xFF20},   {0xFF3B, 0xFF40},
        {0xFF5B, 0xFF65}, {0xFFF0, 0xFFFF}, {0x1F000, 0x1FBFF}, {0xE0000, 0x10FFFF}};
    for (const Range& range : kNotLetters) {
        if (point >= range.first && point <= range.last) {
            return false;
        }
    }
    return true;
}

bool isAllowed(uint32_t point) {
    if (point >= 0x80) {
        return isNonAsciiLetter(point);
    }
    // The cast loses nothing, because only values below 0x80 get here.
    const char c = static_cast<char>(point);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kPunctuation.find(c) != std::string_view::npos;
}

}  // namespace

std::string trimmedDisplayName(const std::string& typed) {
    const auto first = typed.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    // For "  Ann " the first kept index is 2 and the last is 4, so the length is 4 - 2 + 1 = 3.
    return typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
}

std::string displayNameProblem(const std::string& name) {
    const auto points = utf8CodePoints(name);
    if (!points) {
        return "That name cannot be read. Please type it again.";
    }
    // Lengths count code points, not bytes, so "éa" has 2 characters although it takes 3 bytes.
    if (points->size() < kShortest) {
        return "Your name needs at least 2 characters.";
    }
    if (points->size() > kLongest) {
        return "Your name can have at most 20 characters.";
    }
    for (const uint32_t point : *points) {
        if (!isAllowed(point)) {
            return "A name has letters, digits, spaces and . , ' - _ ! ? & ( ) only.";
        }
    }
    return "";
}
