#pragma once

#include <functional>

/// The one-step account: the sign-in offers "Play with friends" (the player picks the name his
/// friends see and the server makes his account) or "I have a link code" (this device signs in
/// as the player who made the code on another device). The account goes into the save. In-game
/// dialogs throughout; a name against the rule or a refused code is said in the game and asked
/// again. Main thread.
///
///     AccountSignIn::start([](bool signedIn) { ... });
namespace AccountSignIn {

using Done = std::function<void(bool signedIn)>;

/// The offer, then the name or the link code. done comes once: true with the account stored.
void start(Done done);
/// Straight to the link code (settings' "I have a link code").
void askLinkCode(Done done);

}  // namespace AccountSignIn
