#pragma once

#include <optional>
#include <string>

/// Friend codes and link codes: 8 characters from an alphabet without look-alikes (no 0/O,
/// 1/I/L), shown as "K7QX-3MNP".
///
///     readAccountCode(" k7qx3mnp ")  // "K7QX-3MNP"

/// The code as shown, from what a player typed (any case, with or without the dash, spaces at
/// the ends); nothing when it is not such a code.
std::optional<std::string> readAccountCode(const std::string& typed);
