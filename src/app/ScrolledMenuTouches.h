#pragma once

#include <memory>

#include "engine/MenuItem.h"
#include "platform/Geometry.h"

class Node;

/// The touch handling of scrolled lists of buttons (the message list, the friend picker, the
/// credits): the item under the finger is shown pressed and activated when the finger lifts, but
/// a finger that moves more than a threshold between two positions lets it go, so that dragging
/// scrolls the list instead of pressing what it started on. The items' own menus are paused; the
/// screen forwards its touches here.
///
///     touches.began(*container, visibleArea, touch->getLocation());
///     touches.moved(touch->getLocation());
///     touches.ended();
class ScrolledMenuTouches {
public:
    /// dragThreshold: how far (points, either direction) a finger may move between two
    /// positions and still press.
    explicit ScrolledMenuTouches(float dragThreshold) : dragThreshold_(dragThreshold) {}

    /// Finds the item under the point among the menus in container, when the point lies in the
    /// visible area (window coordinates); shows it pressed.
    void began(const Node& container, const Rect& visibleArea, Vec2 point);
    void moved(Vec2 point);
    /// Releases the pressed look and activates the item, if one is still tracked.
    void ended();
    void cancelled();

    MenuItem* tracked() const { return trackedItem_.lock().get(); }

private:
    void release();

    float dragThreshold_;
    std::weak_ptr<MenuItem> trackedItem_;
    Vec2 lastPoint_;
};
