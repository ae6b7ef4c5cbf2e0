/*
 * Builds text: one function formats into a buffer that grows until the result fits, the other puts
 * commas into a whole number.
 */
#include "state/StringFormat.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string string_format(const char* format, ...) {
    // Start with room for 100 characters; grow to the reported length when it does not fit.
    std::vector<char> buffer(100);
    while (true) {
        // vsnprintf uses up the argument list, so each retry must start a new one.
        va_list args;
        va_start(args, format);
        const int length = std::vsnprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (length < 0) {
            buffer.resize(buffer.size() * 2);
        } else if (static_cast<size_t>(length) >= buffer.size()) {
            buffer.resize(static_cast<size_t>(length) + 1);
        } else {
            return std::string(buffer.data(), static_cast<size_t>(length));
        }
    }
}

std::string groupedNumber(long long number) {
    // Adding 1 before negating keeps the lowest long long from overflowing.
    const std::string digits =
        std::to_string(number < 0 ? -(number + 1) + 1ULL : static_cast<unsigned long long>(number));
    std::string grouped;
    for (size_t index = 0; index < digits.size(); ++index) {
        // 27000 has five digits, so the comma falls at index 2, where three remain.
        if (index > 0 && (digits.size() - index) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[index];
    }
    return number < 0 ? "-" + grouped : grouped;
}
