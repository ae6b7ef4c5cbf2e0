#pragma once

#include <functional>

class Node;

/// The account group of the settings: who is signed in and, for a player with an account, his
/// "Friend code: XXXX-XXXX" with a copy button, "Add a friend", "Friends" (their requests
/// to accept or decline) and "Link another device"; for a player without one, "Play with
/// friends" and "I have a link code". `changed` runs when an action of the group is over.
namespace SettingsAccountRows {

/// Node tags, in the settings' panel.
constexpr int kSignedInAs = 125;
constexpr int kFriendCode = 126;
/// The menu of the group's buttons; each button is tagged with its Action.
constexpr int kMenu = 127;
enum Action { kCopyCode = 1, kAddFriend, kFriends, kLinkDevice, kPlayWithFriends, kLinkCode };

/// How far the group's last row (where the settings' "Sign out" stands on the right) lies below
/// its top line, in layout units.
constexpr float kLastRowBelowTop = 74.0f;

/// Adds the group to the panel: its top line this far below the panel's centre (points), in
/// layout units `u`.
void add(Node& panel, float top, float u, std::function<void()> changed);

}  // namespace SettingsAccountRows
