#pragma once

#include <memory>

#include "engine/LayerColor.h"

/// The dimmed window behind an open popup: black at about 60 % over the whole window, wherever
/// its parent lies and at whatever scale the screen is drawn. It covers the window again every
/// frame, so it follows every change of the window's size. Added under a popup, it goes as the
/// popup leaves its parent; made on its own, it is a cover that holds a panel (the pause panel).
///
///     PopupBackdrop::addUnder(*popup);
class PopupBackdrop : public LayerColor {
public:
    static constexpr int kTag = 9110;
    static constexpr uint8_t kOpacity = 153;

    /// A backdrop in the popup's parent just below it; null when the popup has no parent.
    static PopupBackdrop* addUnder(Node& popup);
    /// A cover that goes only when its owner removes it.
    static std::shared_ptr<PopupBackdrop> create();

    void onEnter() override;
    void update(float dt) override;

private:
    void coverWindow();

    std::weak_ptr<Node> popup_;
    bool followsPopup_ = false;
};
