#pragma once

#include <string>

/// printf-style formatting into a string of any length.
///
///     std::string path = string_format("Levels/%d.xml", level);
std::string string_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// A whole number as the screens write scores, its thousands apart: 27000 is "27,000", -1500
/// is "-1,500".
std::string groupedNumber(long long number);
