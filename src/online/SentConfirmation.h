#pragma once

#include <string>
#include <vector>

#include "online/Notifications.h"

/// The line that confirms what the friends' screens sent, for the toast after "Send".

/// The token request went to these friends (their first names, "a friend" for an empty one):
/// "Request sent to Bob", or "Request sent to 2 friends".
std::string requestSentText(const std::vector<std::string>& firstNames);

/// These entries of the message list were accepted: a token went to each friend who asked for one
/// ("Token sent to Bob", "Tokens sent to 2 friends"), and each gift was taken ("1 token
/// received"); both parts when there are both.
std::string acceptedText(const std::vector<NotificationEntry>& entries);
