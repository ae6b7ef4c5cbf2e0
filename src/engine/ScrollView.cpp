/*
 * Moves a container node under a clip rectangle in answer to touches, the wheel and direct calls.
 * The scroll offset is the container's own position, so no second copy has to be kept in step.
 * touchBegan claims the drag, touchMoved shifts the container, and touchEnded slides it back if it
 * lies outside the limits. That slide is one tagged action on the container, and a new drag, wheel
 * turn or offset stops it first.
 */
#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerMouse.h"
#include "engine/EventMouse.h"
#include "engine/ForwardingTouchListener.h"
#include "engine/MoveTo.h"
#include "engine/Renderer.h"
#include "engine/Touch.h"

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, NodePtr container) {
    auto view = std::make_shared<ScrollView>();
    view->setIgnoreAnchorPointForPosition(true);
    view->setContentSize(viewSize);
    view->setContainer(container ? std::move(container) : Node::create());
    // Comes after make_shared because the listeners are built from a shared pointer to this view.
    view->listen();
    return view;
}

// The container must not be null here; create swaps a null one for an empty node beforehand.
void ScrollView::setContainer(NodePtr container) {
    if (container_) {
        removeChild(container_.get(), true);
    }
    container_ = std::move(container);
    // The anchor is ignored and zeroed so that the position is the container's lower-left corner,
    // which the offset limits assume.
    container_->setIgnoreAnchorPointForPosition(true);
    container_->setAnchorPoint({0, 0});
    addChild(container_);
    container_->setPosition(0, 0);
}

void ScrollView::setViewSize(Size size) {
    setContentSize(size);
}

void ScrollView::listen() {
    // touchEnded fills both of the last two handlers, so either one ends the drag and starts the
    // slide back.
    auto listener =
        forwardTouches(std::static_pointer_cast<ScrollView>(handle()), false, &ScrollView::touchBegan,
                       &ScrollView::touchMoved, &ScrollView::touchEnded, &ScrollView::touchEnded);
    EventDispatcher& events = Director::instance().getEventDispatcher();
    events.addEventListenerWithSceneGraphPriority(listener, this);
    events.addEventListenerWithSceneGraphPriority(
        forwardMouse(std::static_pointer_cast<ScrollView>(handle()), nullptr, &ScrollView::wheelTurned),
        this);
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

// A view 300 high over content 500 high at scale 1 gives 300 - 500 = -200. Content 200 high would
// give +100, which min turns into 0, so small content cannot scroll.
Vec2 ScrollView::minContainerOffset() const {
    const Size view = getContentSize();
    const Size content = container_->getContentSize();
    return {std::min(0.0f, view.width - content.width * container_->getScaleX()),
            std::min(0.0f, view.height - content.height * container_->getScaleY())};
}

// The lower bound is never above 0, which std::clamp needs for a valid range.
Vec2 ScrollView::clamped(Vec2 offset) const {
    const Vec2 low = minContainerOffset();
    return {std::clamp(offset.x, low.x, 0.0f), std::clamp(offset.y, low.y, 0.0f)};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (!bounceable_) {
        offset = clamped(offset);
    }
    // A slide still running would keep overwriting the position set below.
    container_->stopActionByTag(kSlideActionTag);
    if (animated) {
        container_->runAction(MoveTo::create(kBounceBackSeconds, offset))->setTag(kSlideActionTag);
    } else {
        container_->setPosition(offset);
    }
}

bool ScrollView::touchBegan(Touch* touch, Event*) {
    const Size view = getContentSize();
    if (!isVisibleWithAncestors() || !touchEnabled_ || dragging_ ||
        !containsWorldPoint(Rect(0, 0, view.width, view.height), touch->getLocation())) {
        return false;
    }
    dragging_ = true;
    // Moves are matched by serial, so a second finger cannot push the container during a drag.
    draggingTouch_ = touch->getSerial();
    container_->stopActionByTag(kSlideActionTag);
    return true;
}

void ScrollView::touchMoved(Touch* touch, Event*) {
    if (!dragging_ || touch->getSerial() != draggingTouch_) {
        return;
    }
    // Both points are converted to the view's space before subtracting, so the step stays right
    // when the view or a parent is scaled.
    Vec2 step = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (direction_ == Direction::Vertical) {
        step.x = 0;
    } else if (direction_ == Direction::Horizontal) {
        step.y = 0;
    }
    const Vec2 offset = getContentOffset() + step;
    container_->setPosition(bounceable_ ? offset : clamped(offset));
}

void ScrollView::touchEnded(Touch*, Event*) {
    dragging_ = false;
    const Vec2 inside = clamped(getContentOffset());
    if (inside != getContentOffset()) {
        setContentOffset(inside, true);
    }
}

void ScrollView::wheelTurned(EventMouse* event) {
    const Size view = getContentSize();
    if (!isVisibleWithAncestors() || !touchEnabled_ || dragging_ ||
        !containsWorldPoint(Rect(0, 0, view.width, view.height), event->getLocation())) {
        return;
    }
    // The wheel over this view is this view's, whether or not the container can go further.
    event->stopPropagation();
    const float steps = event->getScrollSteps();
    // With a view 400 high, one positive step gives -400 * 0.125 = -50: the container moves down
    // and shows more of its top. Direction::Both scrolls vertically here.
    const Vec2 step = direction_ == Direction::Horizontal ? Vec2(steps * view.width * kWheelStepShare, 0)
                                                          : Vec2(0, -steps * view.height * kWheelStepShare);
    container_->stopActionByTag(kSlideActionTag);
    container_->setPosition(clamped(getContentOffset() + step));
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t inheritedOpacity,
                       Color3B inheritedColor) {
    if (!isVisible()) {
        return;
    }
    const Size view = getContentSize();
    // The clip is pushed after the visibility check, so each push is matched by the pop below.
    renderer.pushClip(
        (parentToWorld * getNodeToParentTransform()).apply(Rect(0, 0, view.width, view.height)));
    Node::visit(renderer, parentToWorld, inheritedOpacity, inheritedColor);
    renderer.popClip();
}
