/*
 * Tests and picks out request fields: take() returns the values in the order of the names asked
 * for, and the other functions judge single values. isUnsignedDecimal() has to pass before
 * isWithinTimeWindow(), whose std::stoll throws on text that is no number.
 */
#include "FieldChecks.h"

#include <openssl/crypto.h>

std::optional<std::vector<std::string>> take(const ScriptFields& fields,
                                             const std::vector<const char*>& names) {
    std::vector<std::string> values;
    for (const char* name : names) {
        const auto found = fields.find(name);
        if (found == fields.end()) {
            return std::nullopt;
        }
        values.push_back(found->second);
    }
    return values;
}

bool isUnsignedDecimal(const std::string& text) {
    return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
}

// Both ends count: with now 1000 and window 300, 700 and 1300 pass, 699 and 1301 fail.
bool isWithinTimeWindow(const std::string& time, int64_t now, int64_t window) {
    const int64_t seconds = std::stoll(time);
    return seconds >= now - window && seconds <= now + window;
}

// The sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both strings.
bool equalInConstantTime(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
