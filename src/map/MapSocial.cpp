/*
 * Forwards the map's social requests to the online helpers, so that callers work with plain Node
 * and Layer types.
 */
#include "map/MapSocial.h"

#include "online/FacebookHelper.h"
#include "online/MessageListLayer.h"
#include "online/Notifications.h"
#include "online/UserDataSync.h"
#include "state/CGameData.h"

namespace MapSocial {

bool hasFacebookInfo() {
    return GameData.HasFacebookInfo();
}

void login() {
    FbHelper.Login();
}

void sendRequestForTokens() {
    FbHelper.SendRequestForTokens();
}

std::shared_ptr<Node> createMessageList(int side, Layer& owner, std::function<void()> onClose) {
    auto list = MessageListLayer::create(static_cast<float>(side), static_cast<float>(side), &owner);
    if (list) {
        list->onClose = std::move(onClose);
    }
    // Null when creation failed; `onClose` is then dropped without being called.
    return list;
}

void setUpMessageList(Node& list) {
    if (auto* messages = dynamic_cast<MessageListLayer*>(&list)) {
        messages->SetupList();
    }
}

// The leading `::` picks the global function; without it the call would find this one and recurse
// without end.
void startNotificationDownload() {
    ::startNotificationDownload();
}

void startUserDataSync() {
    ::startUserDataSync();
}

}  // namespace MapSocial
