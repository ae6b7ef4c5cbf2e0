/*
 * Keeps a dimming layer stretched over the window by converting the window's corners to the
 * parent's units on entering and at each update. One placed by addUnder also watches its popup
 * through a weak pointer and removes itself once the popup is gone or has another parent; one from
 * create skips that check.
 */
#include "app/PopupBackdrop.h"

#include "engine/Director.h"

PopupBackdrop* PopupBackdrop::addUnder(Node& popup) {
    Node* parent = popup.getParent();
    if (!parent) {
        return nullptr;
    }
    auto backdrop = create();
    backdrop->popup_ = popup.weak_from_this();
    backdrop->followsPopup_ = true;
    parent->addChild(backdrop, popup.getLocalZOrder() - 1, kTag);
    return backdrop.get();
}

std::shared_ptr<PopupBackdrop> PopupBackdrop::create() {
    auto backdrop = std::make_shared<PopupBackdrop>();
    backdrop->setColor(Color3B::black());
    backdrop->setOpacity(kOpacity);
    return backdrop;
}

void PopupBackdrop::onEnter() {
    LayerColor::onEnter();
    coverWindow();
    scheduleUpdate();
}

void PopupBackdrop::update(float) {
    if (followsPopup_) {
        const std::shared_ptr<Node> popup = popup_.lock();
        if (!popup || popup->getParent() != getParent()) {
            removeFromParent();
            // Leaving at once matters: the removal may have dropped the last share of this object.
            return;
        }
    }
    coverWindow();
}

// The window's corners in the parent's own units; the parent neither turns nor leans.
void PopupBackdrop::coverWindow() {
    const Node* parent = getParent();
    if (!parent) {
        return;
    }
    const Size window = Director::instance().getWinSize();
    const Vec2 lowerLeft = parent->convertToNodeSpace({0, 0});
    const Vec2 upperRight = parent->convertToNodeSpace({window.width, window.height});
    setPosition(lowerLeft);
    // Under a parent at the origin with scale 0.5, an 800 by 600 window needs a size of 1600 by
    // 1200.
    setContentSize({upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y});
}
