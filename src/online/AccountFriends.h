#pragma once

#include <functional>
#include <string>

/// What a player with an account does with his friends and devices, each an in-game dialog:
/// add a friend by his code, answer the friends' requests, show a link code for another device
/// and sign this device out. Every outcome, and every refusal, is said in the game. Main thread.
///
///     AccountFriends::askFriendCode([] { refresh(); });
namespace AccountFriends {

using Done = std::function<void()>;

/// "Add a friend": the friend's code, then friend-add.php. A new friend is asked to accept; one
/// who had asked us already is a friend at once.
void askFriendCode(Done done);
/// "Friends": the friends, then each request to answer (accept or decline), then the list, from
/// which a friend can be removed (each asked in turn: keep or remove).
void reviewFriends(Done done);
/// "Link another device": a one-time code for 10 minutes, shown to type on the other device.
void showLinkCode(Done done);
/// "Sign out", after asking: the server revokes this device's credential and the save forgets
/// the account. done(true) once signed out.
void signOut(std::function<void(bool signedOut)> done);
/// The friend code on the clipboard, and a message saying so (or that there is no clipboard).
void copyFriendCode();

}  // namespace AccountFriends
