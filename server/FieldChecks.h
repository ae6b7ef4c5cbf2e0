#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ScriptAnswer.h"

/// The checks of request fields that every script shares.

/// The named fields, or nothing when one is missing.
std::optional<std::vector<std::string>> take(const ScriptFields& fields,
                                             const std::vector<const char*>& names);

/// 1 to 18 decimal digits (any such number fits a 64-bit integer).
bool isUnsignedDecimal(const std::string& text);

/// A request's "time" (Unix seconds, already checked by isUnsignedDecimal) within window seconds
/// of now either way.
bool isWithinTimeWindow(const std::string& time, int64_t now, int64_t window);

/// Compares in time that depends only on the lengths, so a signature cannot be guessed byte by byte.
bool equalInConstantTime(const std::string& a, const std::string& b);
