#pragma once

#include <optional>
#include <string>

/// The digest and Base64 of request signatures and the accept message: MD5 (RFC 1321) and
/// standard Base64 (RFC 4648), and the HMAC-SHA256 of account requests, from OpenSSL's libcrypto. Safe from
/// any thread.
///
///     std::string key = CCCrypto::MD5(id + time + requestKey);  // 32 lowercase hex digits
class CCCrypto {
public:
    /// The digest of the text's bytes up to its first NUL, as 32 lowercase hexadecimal digits.
    static std::string MD5(const std::string& text);
    /// The raw 16-byte digest of length bytes at data.
    static void MD5(const void* data, int length, unsigned char* out);
    /// HMAC-SHA256 (RFC 2104) of every byte of the message with every byte of the key, as 64
    /// lowercase hexadecimal digits.
    static std::string hmacSha256Hex(const std::string& key, const std::string& message);
    /// Standard Base64 of the text's bytes up to its first NUL, on one line.
    static std::string encodeBase64(const std::string& text);
    /// The bytes of standard Base64 text (padding required), or nothing when it is not Base64.
    static std::optional<std::string> decodeBase64(const std::string& text);
};
