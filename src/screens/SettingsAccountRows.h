#pragma once

#include <functional>

class SettingsRows;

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

/// Adds the group's rows below its heading; answers the middle of its last row, whose right half
/// is left to the settings' "Sign out".
float add(SettingsRows& rows, std::function<void()> changed);

}  // namespace SettingsAccountRows
