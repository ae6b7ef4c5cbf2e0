/*
 * Checks a typed code character by character and rebuilds it in its shown form, so "k7qx3mnp" and
 * "K7QX-3MNP" give the same text.
 */
#include "online/AccountCodes.h"

#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr size_t kLength = 8;

}  // namespace

std::optional<std::string> readAccountCode(const std::string& typed) {
    std::string code;
    for (const char c : typed) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        // A dash is skipped only after the fourth character; elsewhere it fails the alphabet check
        // below.
        if (c == '-' && code.size() == kLength / 2) {
            continue;
        }
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A ninth character refuses the whole input rather than being cut off.
        if (kAlphabet.find(upper) == std::string_view::npos || code.size() == kLength) {
            return std::nullopt;
        }
        code += upper;
    }
    if (code.size() != kLength) {
        return std::nullopt;
    }
    return code.substr(0, kLength / 2) + "-" + code.substr(kLength / 2);
}
