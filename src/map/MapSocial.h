#pragma once

#include <functional>
#include <memory>
#include <string>

class Layer;
class Node;

/// The player's social identity as a worker thread needs it, copied on the main thread.
struct SocialIdentity {
    std::string fbId;
    std::string firstName;
    std::string lastName;
};

/// What the map asks of the social features: the sign-in, the friends' token requests, the
/// message list and the background downloads. Until those features are built each of these logs
/// what it was asked and does nothing more; the map works the same either way.
namespace MapSocial {

/// The player signed in (a social identity is known). Main thread.
bool hasFacebookInfo();
/// The identity, copied for a worker thread. Main thread.
SocialIdentity identity();
/// Starts the social network's sign-in; its end is posted as the custom event "FbStateChanged".
void login();
/// Opens the friends' dialog asking for tokens.
void sendRequestForTokens();
/// The message list over the map, `side` points square, calling `onClose` when it closes; null
/// (logged) when none could be made.
std::shared_ptr<Node> createMessageList(int side, Layer& owner, std::function<void()> onClose);
/// Downloads the player's notifications (worker thread); raises GameData.notificationsUpdated.
void getNotifications(const SocialIdentity& player);
/// Merges the player's results with the game server's copy (worker thread); raises
/// GameData.userDataUpdated when the saved data changed.
void updateUserData(const SocialIdentity& player);

}  // namespace MapSocial
