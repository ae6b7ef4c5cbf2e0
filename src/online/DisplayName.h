#pragma once

#include <string>

/// The rule for the name a player shows his friends: trimmed, 2 to 20 characters, each a letter
/// (of any script), a digit, a space or one of . , ' - _ ! ? & ( ). The server checks the same
/// rule; the game checks it first so that the player hears why at once.

/// The name without spaces at its ends.
std::string trimmedDisplayName(const std::string& typed);
/// Why the (trimmed) name is not allowed, in words for the player; "" when it is.
std::string displayNameProblem(const std::string& name);
