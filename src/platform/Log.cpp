/*
 * Formats each line outside the lock, then delivers it under one mutex, so lines from different
 * threads are not handed to the sink at the same time. The sink therefore must not call print() or
 * setSink() itself, as the mutex is not recursive. An atomic flag set by setSink() lets print()
 * return before either step.
 */
#include "platform/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace Log {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Sink& currentSink() {
    static Sink sink;
    return sink;
}

// Set while the sink is discard(), so a line nobody reads is not even formatted.
std::atomic<bool> discarding{false};

// Matches only a sink holding the plain function pointer; a lambda that calls discard() still gets
// formatted lines.
bool isDiscard(const Sink& sink) {
    using Function = void (*)(const std::string&);
    const Function* function = sink.target<Function>();
    return function != nullptr && *function == &discard;
}

std::string formatLine(const char* format, va_list args) {
    // Formatting consumes a va_list, so the measuring pass works on a copy. "score: %d" with 42
    // measures 9, and the buffer takes 10 for the terminator.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        return format;
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

void print(const char* format, ...) {
    if (discarding.load(std::memory_order_relaxed)) {
        return;
    }
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);

    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

Sink setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    Sink previous = std::move(currentSink());
    discarding.store(isDiscard(sink), std::memory_order_relaxed);
    currentSink() = std::move(sink);
    return previous;
}

void discard(const std::string&) {}

}  // namespace Log
