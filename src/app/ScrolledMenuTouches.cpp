/*
 * Follows one pressed item through a touch: began picks it, moved drops it on a drag, ended
 * activates it and cancelled lets it go. The item is held weakly, so one destroyed during the
 * touch is simply not activated.
 */
#include "app/ScrolledMenuTouches.h"

#include <cmath>

#include "engine/Menu.h"

void ScrolledMenuTouches::began(const Node& container, const Rect& visibleArea, Vec2 point) {
    trackedItem_.reset();
    lastPoint_ = point;
    if (!visibleArea.containsPoint(point)) {
        return;
    }
    for (const auto& child : container.getChildren()) {
        const auto* menu = dynamic_cast<const Menu*>(child.get());
        MenuItem* item = menu && menu->isVisible() ? menu->itemAt(point) : nullptr;
        if (item != nullptr) {
            trackedItem_ = std::static_pointer_cast<MenuItem>(item->shared_from_this());
            item->selected();
            return;
        }
    }
}

void ScrolledMenuTouches::moved(Vec2 point) {
    // Measured from the previous position, not the start: with a threshold of 10, steps of 8 keep
    // the press however far they add up.
    const bool dragged = std::fabs(point.x - lastPoint_.x) > dragThreshold_ ||
                         std::fabs(point.y - lastPoint_.y) > dragThreshold_;
    lastPoint_ = point;
    if (dragged) {
        release();
    }
}

void ScrolledMenuTouches::ended() {
    const auto item = trackedItem_.lock();
    // Cleared before activating, so the callback finds no tracked item; the local share keeps the
    // item alive meanwhile.
    trackedItem_.reset();
    if (item && item->isEnabled()) {
        item->unselected();
        item->activate();
    }
}

void ScrolledMenuTouches::cancelled() {
    release();
}

void ScrolledMenuTouches::release() {
    if (const auto item = trackedItem_.lock()) {
        item->unselected();
    }
    trackedItem_.reset();
}
