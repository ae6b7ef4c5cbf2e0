/*
 * Looks for the blank line that ends the head, then walks the header lines for those that decide
 * how much body to wait for. Whatever it cannot or need not measure counts as answerable, so the
 * connection goes to a worker instead of waiting.
 */
#include "RequestFraming.h"

#include <strings.h>

#include <charconv>

namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";

bool namesHeader(std::string_view line, std::string_view name) {
    // The size test comes first: it makes the colon's position exist and keeps strncasecmp()
    // inside the view, which has no terminator.
    return line.size() > name.size() && line[name.size()] == ':' &&
           strncasecmp(line.data(), name.data(), name.size()) == 0;
}

std::string_view valueOf(std::string_view line) {
    line.remove_prefix(line.find(':') + 1);
    const size_t start = line.find_first_not_of(" \t");
    const size_t end = line.find_last_not_of(" \t");
    return start == std::string_view::npos ? std::string_view{} : line.substr(start, end - start + 1);
}

}  // namespace

Framing requestFraming(std::string_view received, size_t mostBody) {
    const size_t headEnd = received.find(kHeadEnd);
    if (headEnd == std::string_view::npos) {
        return received.size() >= kMostHeadBytes ? Framing::Answerable : Framing::Partial;
    }
    // Keeps the line break of the last header, so every find() in the loop succeeds.
    const std::string_view head = received.substr(0, headEnd + 2);
    size_t bodyBytes = 0;
    for (size_t start = head.find("\r\n") + 2; start < head.size();) {
        const size_t end = head.find("\r\n", start);
        const std::string_view line = head.substr(start, end - start);
        start = end + 2;
        if (namesHeader(line, "Transfer-Encoding") || namesHeader(line, "Expect")) {
            return Framing::Answerable;
        }
        if (namesHeader(line, "Content-Length")) {
            const std::string_view value = valueOf(line);
            const auto [rest, problem] =
                std::from_chars(value.data(), value.data() + value.size(), bodyBytes);
            // A length the library cannot read is its to refuse.
            if (problem != std::errc{} || rest != value.data() + value.size() || bodyBytes > mostBody) {
                return Framing::Answerable;
            }
        }
    }
    const size_t bodyStart = headEnd + kHeadEnd.size();
    // Without a Content-Length bodyBytes is still 0, so the end of the head is enough.
    return received.size() - bodyStart >= bodyBytes ? Framing::Answerable : Framing::Partial;
}
