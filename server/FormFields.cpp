/*
 * Turns url-encoded text into named fields under size limits. parseUrlEncoded() splits the text,
 * decodes each half of a pair with percentDecode() and hands both to a FieldCollector, which
 * counts the bytes and records a problem. From then on add() and appendToLast() refuse, but the
 * fields collected before stay, so problem() has to be looked at before fields() is used.
 */
#include "FormFields.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool FieldCollector::withinBody(size_t size) {
    bytes_ += size;
    if (bytes_ > kMaxBodyBytes) {
        problem_ = FieldsProblem::TooLarge;
        return false;
    }
    return true;
}

bool FieldCollector::add(const std::string& name, std::string value) {
    // The field is charged before its own checks: name "a" with value "1" adds 64 + 1 + 1 = 66
    // bytes.
    if (problem_ != FieldsProblem::None || !withinBody(kFieldOverheadBytes + name.size() + value.size())) {
        return false;
    }
    if (value.size() > kMaxFieldBytes) {
        problem_ = FieldsProblem::TooLarge;
        return false;
    }
    if (!fields_.emplace(name, std::move(value)).second) {
        problem_ = FieldsProblem::Malformed;
        return false;
    }
    last_ = name;
    return true;
}

bool FieldCollector::appendToLast(const char* data, size_t size) {
    // A refused add() leaves problem_ set, so later pieces of that field stop here instead of
    // joining the value of the field before it.
    if (problem_ != FieldsProblem::None || !withinBody(size)) {
        return false;
    }
    std::string& value = fields_[last_];
    if (value.size() + size > kMaxFieldBytes) {
        problem_ = FieldsProblem::TooLarge;
        return false;
    }
    value.append(data, size);
    return true;
}

std::optional<std::string> percentDecode(const std::string& text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += plusIsSpace && text[i] == '+' ? ' ' : text[i];
            continue;
        }
        // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, 'A', while "%4" ends
        // too early and fails.
        if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0) {
            return std::nullopt;
        }
        decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        i += 2;
    }
    return decoded;
}

void parseUrlEncoded(const std::string& text, FieldCollector& fields) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string pair = text.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            continue;
        }
        const size_t equals = pair.find('=');
        // Splitting comes before decoding, so an escaped %26 or %3D stays part of its name or
        // value. Without '=' the whole pair is the name and the value is empty.
        const auto name = percentDecode(pair.substr(0, equals), true);
        const auto value = percentDecode(equals == std::string::npos ? "" : pair.substr(equals + 1), true);
        if (!name || !value) {
            fields.markMalformed();
            return;
        }
        if (!fields.add(*name, *value)) {
            return;
        }
    }
}
