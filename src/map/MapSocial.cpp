#include "map/MapSocial.h"

#include "platform/Log.h"
#include "state/CGameData.h"

namespace MapSocial {

bool hasFacebookInfo() {
    return !GameData.fbId.empty();
}

SocialIdentity identity() {
    return {GameData.fbId, GameData.fbFirstName, GameData.fbLastName};
}

void login() {
    Log::print("Social sign-in is not available in this build");
}

void sendRequestForTokens() {
    Log::print("Asking friends for tokens is not available in this build");
}

std::shared_ptr<Node> createMessageList(int, Layer&, std::function<void()>) {
    Log::print("The message list is not available in this build");
    return nullptr;
}

void getNotifications(const SocialIdentity&) {
    Log::print("GetNotifications...");
}

void updateUserData(const SocialIdentity&) {
    Log::print("UpdateUserData...");
}

}  // namespace MapSocial
