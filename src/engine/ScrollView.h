#pragma once

#include <memory>

#include "engine/Node.h"

class Event;
class EventMouse;
class Touch;

/// A window onto a larger container that the finger drags. The view shows `viewSize` from its
/// position; the content offset is where the container's lower-left corner sits in the view
/// (0 at most, down to view size − container size). A bouncing view lets the container be dragged
/// past its ends and slides it back when the finger lifts; a non-bouncing one stops at the ends.
/// The view does not swallow touches, so the layer it sits on sees them too. The mouse wheel over
/// the view scrolls it (without bouncing): each step an eighth of the view, positive steps
/// towards the container's top (or its left end, for a horizontal view).
class ScrollView : public Node {
public:
    enum class Direction { Vertical, Horizontal, Both };

    /// Seconds the container takes to slide back inside after a bounce.
    static constexpr float kBounceBackSeconds = 0.15f;
    /// The share of the view one step of the wheel scrolls.
    static constexpr float kWheelStepShare = 0.125f;

    static std::shared_ptr<ScrollView> create(Size viewSize, NodePtr container = nullptr);

    void setContainer(NodePtr container);
    Node* getContainer() const { return container_.get(); }
    void setViewSize(Size size);
    Size getViewSize() const { return getContentSize(); }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }

    /// Moves the container; animated, it slides there in kBounceBackSeconds.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t inheritedOpacity,
               Color3B inheritedColor) override;

private:
    static constexpr int kSlideActionTag = 0x5C011;

    void listen();
    bool touchBegan(Touch* touch, Event* event);
    void touchMoved(Touch* touch, Event* event);
    void touchEnded(Touch* touch, Event* event);
    void wheelTurned(EventMouse* event);
    Vec2 clamped(Vec2 offset) const;

    NodePtr container_;
    Direction direction_ = Direction::Vertical;
    bool bounceable_ = true;
    bool touchEnabled_ = true;
    bool dragging_ = false;
    uint64_t draggingTouch_ = 0;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;
