#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Reading UTF-8 text a player typed, one code point at a time.

/// A byte that continues a sequence, never one that starts a code point.
inline bool utf8IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}
/// The number of code points of well-formed text.
size_t utf8Length(const std::string& text);
/// The byte length of the well-formed sequence that starts at `at`; 0 when it is broken (a
/// stray continuation byte, a sequence cut short).
size_t utf8SequenceLength(const std::string& text, size_t at);
/// The code points of the text; nothing when any sequence is broken.
std::optional<std::vector<uint32_t>> utf8CodePoints(const std::string& text);
