/*
 * Wraps OpenSSL's digest, HMAC and Base64 calls and returns results as strings. MD5 of a text and
 * encodeBase64 read their input as a C string, up to the first NUL, while hmacSha256Hex and
 * decodeBase64 use its full length.
 */
#include "online/CCCrypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>
#include <vector>

namespace {

/// The text up to its first NUL, as a C string would end it.
std::string untilFirstNul(const std::string& text) {
    return std::string(text.c_str(), std::strlen(text.c_str()));
}

std::string lowercaseHex(const unsigned char* bytes, size_t count) {
    static const char* const kHex = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        // The high half comes first, so the byte 0x3A becomes "3a".
        hex += kHex[bytes[i] >> 4];
        hex += kHex[bytes[i] & 0x0f];
    }
    return hex;
}

}  // namespace

std::string CCCrypto::MD5(const std::string& text) {
    const std::string bytes = untilFirstNul(text);
    unsigned char digest[16];
    // Calls the overload that takes a length; its 16 bytes become 32 hex digits.
    MD5(bytes.data(), static_cast<int>(bytes.size()), digest);
    return lowercaseHex(digest, sizeof digest);
}

std::string CCCrypto::hmacSha256Hex(const std::string& key, const std::string& message) {
    // Sized for OpenSSL's largest digest. SHA-256 fills 32 bytes and `size` reports that, so 64
    // hex digits come back.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size);
    return lowercaseHex(digest, size);
}

// `out` needs room for 16 bytes. A zero or negative length is hashed as empty input.
void CCCrypto::MD5(const void* data, int length, unsigned char* out) {
    unsigned int size = 0;
    EVP_Digest(data, length > 0 ? static_cast<size_t>(length) : 0, out, &size, EVP_md5(), nullptr);
}

std::string CCCrypto::encodeBase64(const std::string& text) {
    const std::string bytes = untilFirstNul(text);
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes: 4 bytes need 4 * 2 + 1 = 9.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(written));
}

std::optional<std::string> CCCrypto::decodeBase64(const std::string& text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) {
        return std::nullopt;
    }
    // The block decoder counts the padding as zero bytes; the text's own '=' say how many.
    size_t length = static_cast<size_t>(written);
    // "TQ==" decodes to three bytes and the loop drops two, leaving "M". The test on `length`
    // keeps it from wrapping below zero.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && length > 0; --i) {
        --length;
    }
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}
