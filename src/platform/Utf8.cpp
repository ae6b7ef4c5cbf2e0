/*
 * Measures, checks and decodes UTF-8 held in a std::string. The decoder walks the text by the byte
 * lengths that the sequence check returns, so it reads only bytes already checked.
 */
#include "platform/Utf8.h"

size_t utf8Length(const std::string& text) {
    size_t count = 0;
    for (const char byte : text) {
        count += utf8IsContinuation(static_cast<unsigned char>(byte)) ? 0 : 1;
    }
    return count;
}

size_t utf8SequenceLength(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    // This test must precede the loop, which reads up to `length` bytes. With `at` equal to the
    // size, the terminating zero gives length 1 and the result is 0.
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (!utf8IsContinuation(static_cast<unsigned char>(text[at + i]))) {
            return 0;
        }
    }
    return length;
}

std::optional<std::vector<uint32_t>> utf8CodePoints(const std::string& text) {
    std::vector<uint32_t> points;
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8SequenceLength(text, at);
        if (length == 0) {
            return std::nullopt;
        }
        const auto lead = static_cast<unsigned char>(text[at]);
        // The mask strips the lead's length bits: for C3 A9 it is 0x7F >> 2 = 0x1F, leaving 3, and
        // (3 << 6) | 0x29 gives 0xE9.
        uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        points.push_back(point);
        at += length;
    }
    return points;
}
