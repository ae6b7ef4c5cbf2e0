/*
 * Shows pending notifications as rows to tick and sends the ticked ones to the server as accepted.
 * The layer works on its own copy of the entries, and their order ties each row to its entry. One
 * request runs at a time: success closes the list with a toast, while failure leaves it open for
 * another try.
 */
#include "online/MessageListLayer.h"

#include "app/SceneParts.h"
#include "app/Toast.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/dialogs/MessageBoxes.h"
#include "online/SentConfirmation.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

// Above everything the map shows.
constexpr int kMessageListZ = 10000;

}  // namespace

std::shared_ptr<MessageListLayer> MessageListLayer::create(float width, float height, Layer* ownerLayer) {
    // Owned by a shared_ptr from the start, which shared_from_this in onAcceptClick requires.
    auto layer = std::make_shared<MessageListLayer>();
    layer->setUp(width, height, ownerLayer);
    return layer;
}

std::shared_ptr<MessageListLayer> MessageListLayer::open(Layer* ownerLayer, std::function<void()> onClose) {
    Scene* scene = Director::instance().getRunningScene();
    if (scene == nullptr) {
        // Without a scene the caller gets nullptr, and onClose is dropped without being called.
        return nullptr;
    }
    const float board = SceneParts::boardSide();
    auto layer = create(board, board, ownerLayer);
    layer->onClose = std::move(onClose);
    scene->addChild(layer, kMessageListZ);
    layer->SetupList();
    return layer;
}

TickListLayer::Row MessageListLayer::rowFor(const NotificationEntry& entry) {
    // Without a first name the sender is "a friend", capital only where it opens the text.
    const bool named = !entry.firstName.empty();
    // Only "tokenSent" counts as a gift. An entry of any other type is shown as a request, so one
    // from "Ann" reads "Help out Ann by sending a token".
    if (entry.type == "tokenSent") {
        return {"You got a token!", (named ? entry.firstName : "A friend") + " sent you a token"};
    }
    return {"Send a token!", "Help out " + (named ? entry.firstName : "a friend") + " by sending a token"};
}

void MessageListLayer::SetupList() {
    // The rows stand for the list as it is now; a download that replaces it later changes nothing here.
    entries = notificationEntries(GameData.notifications);
    std::vector<Row> rows;
    for (const NotificationEntry& entry : entries) {
        Log::print("from_id = %lld", static_cast<long long>(entry.fromId));
        Log::print("facebookId = %s", entry.login.c_str());
        Log::print("type = %s", entry.type.c_str());
        rows.push_back(rowFor(entry));
    }
    buildList(rows, {"Send", false, "Messages"});
}

void MessageListLayer::onAcceptClick(Node*) {
    Log::print("onAcceptClick...");
    // A second Send during the wait would submit the same entries twice.
    if (requestInFlight) {
        return;
    }
    std::vector<NotificationEntry> ticked;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Row numbers start at 1, so entries[0] is row 1.
        if (isTicked(static_cast<int>(i) + 1)) {
            ticked.push_back(entries[i]);
        }
    }
    if (ticked.empty()) {
        MessageBox("Nothing is selected", "Vialora");
        return;
    }
    Log::print("fb helper getId = %s", GameData.fbId.c_str());
    // Set before sendAccept, so that an answer arriving during the call could still clear it
    // afterwards.
    requestInFlight = true;
    // Kept for the confirmation text, because ticked itself is moved into the request.
    sending = ticked;
    // A weak pointer keeps the pending request from holding a closed list alive. If the layer is
    // gone when the answer comes, no toast or error box appears.
    const std::weak_ptr<MessageListLayer> weak =
        std::static_pointer_cast<MessageListLayer>(shared_from_this());
    // The answer is applied to this copy of the ticked entries whether or not the list is still open.
    sendAccept(OnlinePlayer::current(), std::move(ticked), [weak](AcceptOutcome outcome) {
        if (const auto layer = weak.lock()) {
            layer->onAcceptAnswered(outcome);
        }
    });
}

void MessageListLayer::onAcceptAnswered(AcceptOutcome outcome) {
    // Cleared for either outcome, so after an error the player can press Send again.
    requestInFlight = false;
    if (outcome == AcceptOutcome::Accepted) {
        // Composed before closing, because it reads a member and the layer may not outlive
        // close().
        const std::string confirmation = acceptedText(sending);
        close();
        Toast::show(confirmation);
        return;
    }
    MessageBox("Error sending request.", "Error");
}

void MessageListLayer::onCloseMessageList(Node*) {
    close();
}
