/*
 * Checks the hashing, encoding and signing helpers against published vectors and fixed results, so
 * that a change which would make the game and its server disagree fails here. The primitives
 * matter to the rest: accountSigningText joins method, page and fields into one text, and
 * accountSignature is the HMAC-SHA256 of that text in hex. The tests share no state and can run in
 * any order.
 */
#include "online/CCCrypto.h"

#include <gtest/gtest.h>

#include "online/AccountSignature.h"
#include "online/RequestSignature.h"
#include "online/UrlEncoding.h"

namespace {

TEST(CCCrypto, Md5MatchesTheRfc1321Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : vectors) {
        EXPECT_EQ(CCCrypto::MD5(text), digest) << text;
    }
    // The explicit length 7 keeps the NUL and "def" in the string; built from the bare literal it
    // would already end at "abc" and prove nothing.
    EXPECT_EQ(CCCrypto::MD5(std::string("abc\0def", 7)), CCCrypto::MD5("abc"))
        << "the text ends at its first NUL";
}

TEST(CCCrypto, Base64MatchesTheRfc4648VectorsAndDecodesBack) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [text, encoded] : vectors) {
        EXPECT_EQ(CCCrypto::encodeBase64(text), encoded) << text;
        // Comparing with a filled optional makes "" decode to an empty text that is present, not
        // to a failure.
        EXPECT_EQ(CCCrypto::decodeBase64(encoded), std::optional<std::string>(text)) << encoded;
    }
    const std::string longText(200, 'x');
    // 200 bytes encode to 268 characters, well past the 64 or 76 at which some encoders break the
    // line.
    EXPECT_EQ(CCCrypto::encodeBase64(longText).find('\n'), std::string::npos) << "one line, however long";
    // "Zg=" is not a multiple of four long; the other two have the right length but use characters
    // outside the alphabet.
    for (const char* notBase64 : {"Zg=", "Z!==", "%%%%"}) {
        EXPECT_FALSE(CCCrypto::decodeBase64(notBase64)) << notBase64;
    }
}

TEST(CCCrypto, HmacSha256MatchesTheRfc4231Vectors) {
    EXPECT_EQ(CCCrypto::hmacSha256Hex(std::string(20, '\x0b'), "Hi There"),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(CCCrypto::hmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(AccountSignature, EveryFieldButTheSignatureIsLengthPrefixedInNameOrder) {
    const std::map<std::string, std::string> fields = {
        {"time", "1700000000"}, {"code", "K7QX3MNP"}, {"sig", "ignored"}, {"player_id", "42"}};
    // Each part is its length, a colon and its text, so "code" with its value becomes
    // 4:code8:K7QX3MNP. The map supplies the name order, and "sig" is skipped because it cannot
    // cover itself.
    EXPECT_EQ(accountSigningText("POST", "friend-add.php", fields),
              "4:POST14:friend-add.php4:code8:K7QX3MNP9:player_id2:424:time10:1700000000");
    EXPECT_NE(accountSigningText("GET", "x", {{"to", "p2,p3"}}),
              accountSigningText("GET", "x", {{"to", "p,2p3"}}));
    // Run together, both fields would read "abc"; the lengths keep them apart as 2:ab1:c and
    // 1:a2:bc.
    EXPECT_NE(accountSigningText("GET", "x", {{"ab", "c"}}), accountSigningText("GET", "x", {{"a", "bc"}}));
    EXPECT_EQ(accountSignature("secret", "POST", "friend-add.php", fields),
              CCCrypto::hmacSha256Hex("secret", accountSigningText("POST", "friend-add.php", fields)));
}

TEST(RequestSignature, MatchesTheServersCheckVector) {
    // The digest is written out, not computed, so a new way of joining the parts and the key fails
    // even if the game stays consistent with itself.
    EXPECT_EQ(requestSignature({"1234", "1700000000"}, "abcdefgh"), "a10988c3e6d448fae9583a876489496b");
}

TEST(UrlEncoding, EveryByteButTheUnreservedOnesIsEscaped) {
    EXPECT_EQ(percentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(percentEncode("a b+c&d=e/f?%"), "a%20b%2Bc%26d%3De%2Ff%3F%25");
    EXPECT_EQ(percentEncode("\xc3\xa9"), "%C3%A9");
    // Names are escaped like values, and the & inside "x&y" becomes %26 so that it cannot pass for
    // the start of another field.
    EXPECT_EQ(queryString({{"id", "1 2"}, {"to[0]", "x&y"}}), "id=1%202&to%5B0%5D=x%26y");
}

}  // namespace
