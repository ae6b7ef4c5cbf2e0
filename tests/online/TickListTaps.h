#pragma once

#include <memory>

#include "engine/EngineTestDriver.h"
#include "engine/Scene.h"
#include "online/TickListLayer.h"

/// What the friends' end-to-end tests do with a tick list (the friend picker, the message list).
namespace TickListTaps {

/// Ticks the first row, then presses Send.
inline void tapFirstRowAndSend(EngineTestDriver& driver, TickListLayer& list) {
    Node* row = list.getContainer()->getChildren().front()->getChildByTag(1);
    driver.tap(row->convertToWorldSpace({row->getContentSize().width / 3, row->getContentSize().height / 2}));
    Node* send = list.getChildByTag(TickListLayer::kActionMenu)->getChildByTag(TickListLayer::kActionButton);
    driver.tap(
        send->convertToWorldSpace({send->getContentSize().width / 2, send->getContentSize().height / 2}));
}

/// The tick list open over the running scene, or null.
inline std::shared_ptr<TickListLayer> frontList(EngineTestDriver& driver) {
    for (const auto& child : driver.scene()->getChildren()) {
        if (auto list = std::dynamic_pointer_cast<TickListLayer>(child)) {
            return list;
        }
    }
    return nullptr;
}

}  // namespace TickListTaps
