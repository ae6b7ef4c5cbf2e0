/*
 * Turns typed names and codes into the form that is stored, or into nothing when they break a
 * rule, and makes new codes, ids and secrets from random bytes. Names are decoded to code points
 * first, so that the length limits count characters and not bytes. Codes are drawn from the same
 * alphabet that typed ones are checked against, so every drawn code passes its own check. The only
 * lasting state is a locale object made at its first use.
 */
#include "AccountRules.h"

#include <locale.h>
#include <openssl/rand.h>
#include <wctype.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace accountRules {
namespace {

constexpr size_t kShortestName = 2;
constexpr size_t kLongestName = 20;
constexpr const char* kNamePunctuation = ".,'-_!?&()";

/// The code points of well-formed UTF-8 (the scripts refuse any other text before this).
std::optional<std::u32string> codePoints(const std::string& text) {
    std::u32string points;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte alone tells the length: 0xC3 starts two bytes, 0xE2 three and 0xF0 four.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Bytes from 0x80 to 0xC1 cannot start a character in UTF-8, and a sequence must not run
        // past the end of the text.
        if ((lead >= 0x80 && lead < 0xC2) || at + length > text.size()) {
            return std::nullopt;
        }
        // The shift leaves the lead byte's payload bits: for two bytes 0x7F >> 2 is 0x1F, so C3 A9
        // gives 3, then 3 << 6 | 0x29 = 0xE9, the letter é.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        points.push_back(point);
        at += length;
    }
    return points;
}

/// Letters of every script, as the C library's Unicode table classes them. The locale is made
/// once and only read afterwards, so any thread may ask.
bool isLetter(char32_t point) {
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    // Without the locale only the ASCII letters count, so names in other scripts are refused
    // rather than let through unchecked.
    if (unicode == static_cast<locale_t>(nullptr)) {
        return (point >= 'a' && point <= 'z') || (point >= 'A' && point <= 'Z');
    }
    return iswalpha_l(static_cast<wint_t>(point), unicode) != 0;
}

bool isNameCharacter(char32_t point) {
    if (point < 0x80) {
        const char c = static_cast<char>(point);
        // strchr also finds the closing zero of its string, so a zero character has to be ruled
        // out first.
        return (c >= '0' && c <= '9') || c == ' ' || (c != '\0' && std::strchr(kNamePunctuation, c)) ||
               isLetter(point);
    }
    return isLetter(point);
}

/// count characters of the alphabet, each from an unbiased random byte (bytes past the last
/// whole multiple of the alphabet's size are drawn again).
std::string randomFrom(const char* alphabet, size_t count) {
    const size_t size = std::strlen(alphabet);
    // For the 31 characters of the code alphabet the limit is 256 - 8 = 248: bytes 0 to 247 hit
    // each character exactly 8 times, and 248 to 255 are skipped. For 16 hex digits the limit is
    // 256 and no byte is lost.
    const unsigned limit = 256 - 256 % size;
    std::string text;
    while (text.size() < count) {
        unsigned char bytes[32];
        // Throws instead of going on, so no code or secret is ever built from bytes that were not
        // filled.
        if (RAND_bytes(bytes, sizeof bytes) != 1) {
            throw std::runtime_error("the random generator failed");
        }
        for (const unsigned char byte : bytes) {
            if (byte < limit && text.size() < count) {
                text += alphabet[byte % size];
            }
        }
    }
    return text;
}

}  // namespace

std::optional<std::string> displayName(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    // For "  Ana " the first letter is at 2 and the last at 4, so 4 + 1 - 2 = 3 characters are
    // kept. Spaces inside the name stay.
    const std::string trimmed = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    const auto points = codePoints(trimmed);
    if (!points || points->size() < kShortestName || points->size() > kLongestName) {
        return std::nullopt;
    }
    for (const char32_t point : *points) {
        if (!isNameCharacter(point)) {
            return std::nullopt;
        }
    }
    return trimmed;
}

std::optional<std::string> storedCode(const std::string& typed) {
    std::string code = typed;
    // Only a dash in the middle of nine characters is dropped; with a dash elsewhere the length or
    // the alphabet check below fails.
    if (code.size() == kCodeLength + 1 && code[kCodeLength / 2] == '-') {
        code.erase(kCodeLength / 2, 1);
    }
    if (code.size() != kCodeLength) {
        return std::nullopt;
    }
    for (char& c : code) {
        // The alphabet has capitals only, so small letters are raised before the lookup.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c == '\0' || !std::strchr(kCodeAlphabet, c)) {
            return std::nullopt;
        }
    }
    return code;
}

std::string shownCode(const std::string& stored) {
    return stored.substr(0, kCodeLength / 2) + "-" + stored.substr(kCodeLength / 2);
}

bool isPlayerId(const std::string& text) {
    // The length is compared first, so text[0] exists when it is read.
    return text.size() == kPlayerIdDigits && text[0] != '0' &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

std::string randomCode() {
    return randomFrom(kCodeAlphabet, kCodeLength);
}

std::string randomPlayerId() {
    // The first digit is drawn without 0, so that the result passes isPlayerId().
    return randomFrom("123456789", 1) + randomFrom("0123456789", kPlayerIdDigits - 1);
}

std::string randomSecret() {
    return randomFrom("0123456789abcdef", 64);
}

}  // namespace accountRules
