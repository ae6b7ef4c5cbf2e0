#pragma once

#include <optional>
#include <string>

/// The rules of players' accounts that both the scripts and the storage follow: display names,
/// friend and link codes, player ids and secrets.
namespace accountRules {

/// The characters of friend and link codes: no 0/O and no 1/I/L, which read alike.
constexpr const char* kCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr size_t kCodeLength = 8;
constexpr size_t kPlayerIdDigits = 15;

/// The name trimmed of spaces at both ends when it keeps the rule: 2 to 20 code points, each a
/// letter (of any script), a digit, a space or one of . , ' - _ ! ? & ( ); else nothing.
std::optional<std::string> displayName(const std::string& text);

/// A code as typed ("k7qx-3mnp", "K7QX3MNP") in its stored form "K7QX3MNP"; nothing when it
/// is not eight characters of the alphabet (with at most one dash after the fourth).
std::optional<std::string> storedCode(const std::string& typed);
/// The stored code as players see it: "K7QX-3MNP".
std::string shownCode(const std::string& stored);

/// True for a player id of an account: 15 decimal digits, the first not 0.
bool isPlayerId(const std::string& text);

/// Fresh random values from the operating system's generator.
std::string randomCode();
std::string randomPlayerId();
/// 64 lowercase hex digits (32 bytes).
std::string randomSecret();

}  // namespace accountRules
