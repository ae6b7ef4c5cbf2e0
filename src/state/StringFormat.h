#pragma once

#include <string>

/// printf-style formatting into a string of any length.
///
///     std::string path = string_format("Levels/%d.xml", level);
std::string string_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
