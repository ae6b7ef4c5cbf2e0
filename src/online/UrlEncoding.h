#pragma once

#include <string>
#include <utility>
#include <vector>

/// Percent-encoding of the values the game puts into a query or a urlencoded body: every byte
/// but the unreserved ones (letters, digits, '-', '.', '_', '~') becomes %XX, so '+', '&', '='
/// and spaces arrive as they were sent. Signatures are made over the raw values.
///
///     url = base + "user-data.php?" + queryString({{"id", fbId}, {"time", t}, {"key", key}});
std::string percentEncode(const std::string& value);

/// "name=value&name=value…" in the given order, each name and value percent-encoded.
std::string queryString(const std::vector<std::pair<std::string, std::string>>& pairs);
