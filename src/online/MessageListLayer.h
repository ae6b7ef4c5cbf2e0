#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "online/NotificationAccept.h"
#include "online/TickListLayer.h"

/// The friends' messages over the map: one row per pending entry ("Send a token!" for a
/// friend's request, "You got a token!" for a friend's gift). The player ticks rows and sends:
/// the server is told which, each gift adds a token, and the accepted entries leave the list.
///
///     MessageListLayer::open(mapLayer, [] { /* the map's mail count */ });
class MessageListLayer : public TickListLayer {
public:
    /// The layer over the running scene: the popup panel the size of the board over the dimmed
    /// window, owner's touches paused while it is open, the rows of GameData.notifications built.
    /// Main thread.
    static std::shared_ptr<MessageListLayer> open(Layer* ownerLayer, std::function<void()> onClose);
    /// The layer alone, as open builds it: the creator places it, sets onClose, adds it and
    /// calls SetupList.
    static std::shared_ptr<MessageListLayer> create(float width, float height, Layer* ownerLayer);

    /// Builds a row for each entry of GameData.notifications, as the list holds it now.
    void SetupList();
    /// "Send": accepts the ticked entries; ignored while an earlier Send awaits its answer. Once
    /// the server took them, the list closes and a toast says what was sent and received.
    void onAcceptClick(Node* sender);
    /// The close button.
    void onCloseMessageList(Node* sender);

    bool isRequestInFlight() const { return requestInFlight; }

    /// The title and text of an entry's row ("a friend" stands in for an empty first name).
    static Row rowFor(const NotificationEntry& entry);

private:
    void onAction() override { onAcceptClick(nullptr); }
    void onAcceptAnswered(AcceptOutcome outcome);

    std::vector<NotificationEntry> entries;
    std::vector<NotificationEntry> sending;
    bool requestInFlight = false;
};
