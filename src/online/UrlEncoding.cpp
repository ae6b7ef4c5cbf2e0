/*
 * Builds query text byte by byte: queryString joins the pairs with '&' and passes each name and
 * value through percentEncode, which copies unreserved bytes and spells the rest as two uppercase
 * hex digits.
 */
#include "online/UrlEncoding.h"

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(const std::string& value) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        // Where char is signed, bytes from 0x80 up are negative and would index kHex out of range;
        // unsigned, 0xE9 gives 14 and 9, so "%E9".
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0f];
        }
    }
    return encoded;
}

std::string queryString(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string query;
    for (const auto& [name, value] : pairs) {
        if (!query.empty()) {
            query += '&';
        }
        query += percentEncode(name) + '=' + percentEncode(value);
    }
    return query;
}
