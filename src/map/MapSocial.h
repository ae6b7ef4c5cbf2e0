#pragma once

#include <functional>
#include <memory>

class Layer;
class Node;

/// What the map asks of the social features: the sign-in, the friends' token requests, the
/// message list and the background downloads. Main thread.
namespace MapSocial {

/// The player signed in (a social identity is known).
bool hasFacebookInfo();
/// Starts the social network's sign-in; its end is posted as the custom event "FbStateChanged".
void login();
/// Opens the friends' dialog asking for tokens.
void sendRequestForTokens();
/// The message list, `side` points square, over `owner`; the map places and adds it, then calls
/// `setUpMessageList`. `onClose` runs when it closes.
std::shared_ptr<Node> createMessageList(int side, Layer& owner, std::function<void()> onClose);
/// Builds the rows of a list made by createMessageList once it is on the scene.
void setUpMessageList(Node& list);
/// Starts the download of the player's messages; GameData.notificationsUpdated rises when the
/// list has been taken on the main thread.
void startNotificationDownload();
/// Starts the merge of the player's results with the game server's copy; GameData.userDataUpdated
/// rises when the server had better results (already applied by then).
void startUserDataSync();

}  // namespace MapSocial
