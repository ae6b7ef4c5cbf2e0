#pragma once

#include <functional>
#include <string>

/// The game's log: one line per call, no levels, fixed texts ("Unable to open database!").
/// Lines go to standard error unless a sink is installed (tests capture lines this way).
///
///     Log::print("level high score: %d", score);
namespace Log {

using Sink = std::function<void(const std::string& line)>;

/// Formats printf-style and hands the line to the sink. Safe to call from any thread.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Installs a sink and returns the previous one; an empty sink restores standard error.
Sink setSink(Sink sink);

/// The sink that drops every line: while it is installed, print() returns before formatting.
///
///     const auto previous = Log::setSink(Log::discard);
void discard(const std::string& line);

}  // namespace Log
