/*
 * Parses a multipart body piece by piece as a state machine. feed() appends the new bytes to
 * pending_ and repeats step() until nothing moves, so a boundary or header line split between two
 * calls simply waits for its rest. Each state consumes input by advancing taken_: a part's headers
 * open a field in the FieldCollector, its body extends that field, and the bytes after a boundary
 * lead to another part or to the end. A false from any state ends the feed.
 */
#include "MultipartForm.h"

namespace {

// A part's header line longer than this is refused (a game's take a few dozen bytes).
constexpr size_t kMostPartHeaderBytes = 8192;

// Header names are ASCII: comparing them needs no locale, which std::tolower consults per call.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Only `text` is lowered, so `prefix` must be given in lower case; a capital in it could not
// match.
bool startsWithCaseless(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (asciiLower(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

/// Takes `prefix` (lower case) off the front of `text`, ignoring case.
bool takeCaseless(std::string_view& text, std::string_view prefix) {
    if (!startsWithCaseless(text, prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

void skipSpace(std::string_view& text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
}

/// Takes a quoted value up to its closing quote.
std::optional<std::string_view> takeQuoted(std::string_view& text) {
    const size_t end = text.find('"');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view value = text.substr(0, end);
    text.remove_prefix(end + 1);
    return value;
}

/// Takes `; filename="..."` or `; filename*=...` when the line goes on with one.
bool takeFilename(std::string_view& text) {
    // Works on a copy, so a clause that fails halfway leaves `text` untouched, and
    // dispositionName() then refuses the line for what is left over.
    std::string_view rest = text;
    if (!takeCaseless(rest, ";")) {
        return false;
    }
    skipSpace(rest);
    if (takeCaseless(rest, "filename=\"")) {
        if (!takeQuoted(rest)) {
            return false;
        }
    } else if (takeCaseless(rest, "filename*=")) {
        size_t length = 0;
        while (length < rest.size() && !isSpace(rest[length])) {
            ++length;
        }
        if (length == 0) {
            return false;
        }
        rest.remove_prefix(length);
    } else {
        return false;
    }
    text = rest;
    return true;
}

}  // namespace

std::optional<std::string> dispositionName(std::string_view line) {
    if (!takeCaseless(line, "content-disposition:")) {
        return std::nullopt;
    }
    skipSpace(line);
    if (!takeCaseless(line, "form-data;")) {
        return std::nullopt;
    }
    skipSpace(line);
    if (!takeCaseless(line, "name=\"")) {
        return std::nullopt;
    }
    const auto name = takeQuoted(line);
    if (!name) {
        return std::nullopt;
    }
    while (takeFilename(line)) {
    }
    skipSpace(line);
    if (!line.empty()) {
        return std::nullopt;
    }
    return std::string(*name);
}

std::optional<std::string> multipartBoundary(const std::string& contentType) {
    const size_t found = contentType.find("boundary=");
    if (found == std::string::npos) {
        return std::nullopt;
    }
    std::string boundary = contentType.substr(found + 9);
    // The size check keeps a lone quote from counting as both the opening and the closing one. A
    // quoted empty value becomes empty here and is refused below.
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"') {
        boundary = boundary.substr(1, boundary.size() - 2);
    }
    if (boundary.empty()) {
        return std::nullopt;
    }
    return boundary;
}

// For the boundary x these are "--x\r\n" and "\r\n--x". The second starts with the line end
// because that belongs to the delimiter, not to the value before it, and stops short of one
// because the closing boundary goes on with "--".
MultipartForm::MultipartForm(std::string boundary, FieldCollector& fields)
    : fields_(fields), firstBoundary_("--" + boundary + "\r\n"), nextBoundary_("\r\n--" + boundary) {}

bool MultipartForm::feed(const char* data, size_t size) {
    // Consumed bytes are dropped once per call, before any step runs, so offsets and views into
    // pending_ stay valid throughout the loop.
    pending_.erase(0, taken_);
    taken_ = 0;
    pending_.append(data, size);
    while (state_ != State::Done) {
        const size_t before = taken_;
        const State was = state_;
        if (!step()) {
            return false;
        }
        // step() returns true both after progress and for want of bytes; an unchanged position and
        // state means the latter, and without this test the loop would spin.
        if (taken_ == before && state_ == was) {
            return true;  // waits for more bytes
        }
    }
    return true;  // what follows the closing boundary is ignored
}

bool MultipartForm::step() {
    switch (state_) {
        case State::FirstBoundary:
            if (pending_.size() - taken_ < firstBoundary_.size()) {
                return true;
            }
            if (pending_.compare(taken_, firstBoundary_.size(), firstBoundary_) != 0) {
                return false;
            }
            taken_ += firstBoundary_.size();
            state_ = State::Headers;
            return true;
        case State::Headers:
            return readHeaderLine();
        case State::Body:
            return readBody();
        case State::AfterBoundary:
            return readAfterBoundary();
        case State::Done:
            return true;
    }
    return false;
}

bool MultipartForm::readHeaderLine() {
    const size_t end = pending_.find("\r\n", taken_);
    if (end == std::string::npos) {
        // An unfinished line may wait only up to the limit, so one that never ends cannot grow
        // pending_ without bound.
        return pending_.size() - taken_ <= kMostPartHeaderBytes;
    }
    if (end - taken_ > kMostPartHeaderBytes) {
        return false;
    }
    const std::string_view line(pending_.data() + taken_, end - taken_);
    taken_ = end + 2;
    // The blank line ends the headers. The field is opened here with an empty value because
    // readBody() appends to the last field, so a part with an empty body still yields one.
    if (line.empty()) {
        // A part without a name has no field to fill.
        if (!partNamed_ || !fields_.add(partName_, "")) {
            return false;
        }
        // Cleared so that the next part cannot pass without its own Content-Disposition.
        partNamed_ = false;
        state_ = State::Body;
        return true;
    }
    if (startsWithCaseless(line, "content-type:")) {
        return true;
    }
    auto name = dispositionName(line);
    if (!name) {
        return false;
    }
    partName_ = std::move(*name);
    partNamed_ = true;
    return true;
}

bool MultipartForm::readBody() {
    const size_t end = pending_.find(nextBoundary_, taken_);
    if (end != std::string::npos) {
        if (!fields_.appendToLast(pending_.data() + taken_, end - taken_)) {
            return false;
        }
        taken_ = end + nextBoundary_.size();
        state_ = State::AfterBoundary;
        return true;
    }
    // The last bytes may be the start of the boundary: they wait for what follows.
    const size_t held = nextBoundary_.size() - 1;
    // With the boundary x, nextBoundary_ has 5 bytes and 4 are held: of 10 available bytes without
    // a match, 6 go to the field and 4 stay.
    const size_t available = pending_.size() - taken_;
    if (available <= held) {
        return true;
    }
    const size_t value = available - held;
    if (!fields_.appendToLast(pending_.data() + taken_, value)) {
        return false;
    }
    taken_ += value;
    return true;
}

bool MultipartForm::readAfterBoundary() {
    const std::string_view rest(pending_.data() + taken_, pending_.size() - taken_);
    if (rest.size() < 2) {
        return true;
    }
    if (rest.compare(0, 2, "\r\n") == 0) {
        taken_ += 2;
        state_ = State::Headers;
        return true;
    }
    if (rest.compare(0, 2, "--") != 0) {
        return false;
    }
    // After "--" alone the state stays AfterBoundary, so complete() is false if the body stops
    // before the final line end.
    if (rest.size() < 4) {
        return true;
    }
    if (rest.compare(2, 2, "\r\n") != 0) {
        return false;
    }
    taken_ += 4;
    state_ = State::Done;
    return true;
}
