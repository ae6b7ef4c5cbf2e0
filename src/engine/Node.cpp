/*
 * Keeps a tree of nodes in which a parent shares ownership of its children and each child points
 * back with a plain pointer. Adding or removing a child of a running node sends the enter or exit
 * calls down its subtree. Children are sorted by localZOrder_ and then arrival, but only when
 * getChildren or a visit needs the order. Drawing goes from parent to child, handing down
 * transform, opacity and colour, while the world transform and displayed look can also be worked
 * out by climbing the parents. Timers, actions and listeners are registered with the director's
 * services.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "platform/Log.h"

namespace {

// Shared by all nodes so that a child re-ordered later goes behind its equals added earlier.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

uint8_t multiplyChannel(uint8_t own, uint8_t inherited) {
    // The product is computed as an int, so it does not overflow a byte. 255 leaves the other
    // value unchanged; 128 with 128 gives 16384 / 255 = 64, rounded down.
    return static_cast<uint8_t>(own * inherited / 255);
}

Color3B multiplyColor(Color3B own, Color3B inherited) {
    return {multiplyChannel(own.r, inherited.r), multiplyChannel(own.g, inherited.g),
            multiplyChannel(own.b, inherited.b)};
}

}  // namespace

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Children that others still own outlive this node, so their pointer to it must be cleared.
    // They get no exit or cleanup call here.
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
}

std::shared_ptr<Node> Node::handle() {
    // Gives null, where shared_from_this would throw, for a node that no shared_ptr owns, which
    // includes one still in its constructor.
    return weak_from_this().lock();
}

// Children

void Node::addChild(const std::shared_ptr<Node>& child) {
    if (child) {
        insertChild(child, child->localZOrder_, child->tag_);
    }
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder) {
    if (child) {
        insertChild(child, localZOrder, child->tag_);
    }
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    if (child) {
        insertChild(child, localZOrder, tag);
    }
}

void Node::insertChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    // A refused child keeps its parent, order and tag; to move a node, remove it from its old
    // parent first.
    if (child->parent_ != nullptr || child.get() == this) {
        Log::print("Node::addChild: the child already has a parent");
        return;
    }
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(child);
    childrenNeedSorting_ = true;
    // The child is already linked and listed, so its handlers can reach the parent. If this node
    // is not running, the child gets these calls when the node itself enters.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    const auto found =
        std::find_if(children_.begin(), children_.end(),
                     [child](const std::shared_ptr<Node>& each) { return each.get() == child; });
    if (found != children_.end()) {
        detachChild(static_cast<size_t>(found - children_.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    // Keep the child alive until it has been told it left, even if this was its last owner.
    const std::shared_ptr<Node> child = children_[index];
    // The exit calls come while the child is still attached, so its handlers can still use the
    // parent.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its actions, scheduled callbacks and listeners, which suits
    // a node that will be added again.
    if (cleanup) {
        child->cleanup();
    }
    // onExit handlers may have rearranged the children, so look the child up again.
    const auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) {
        children_.erase(found);
    }
    child->parent_ = nullptr;
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The size is read anew each round because exit handlers may change the list. Going from the
    // back also spares moving the remaining children.
    while (!children_.empty()) {
        detachChild(children_.size() - 1, cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    // Searches the list as it is stored, perhaps not yet sorted, so when several children share a
    // tag the one found depends on that order.
    for (const auto& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

const std::vector<std::shared_ptr<Node>>& Node::getChildren() const {
    // Callers get the children in drawing order. The reference is to the live list, so adding or
    // removing children while looping over it invalidates the loop.
    sortChildrenIfNeeded();
    return children_;
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    // Even an unchanged z gives a new arrival number, so the node is drawn after its siblings of
    // equal z.
    orderOfArrival_ = nextOrderOfArrival();
    if (parent_ != nullptr) {
        parent_->childrenNeedSorting_ = true;
    }
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenNeedSorting_) {
        return;
    }
    // std::sort may swap equal elements, so the arrival number, unique to each child, settles ties
    // and keeps the drawing order steady between sorts.
    std::sort(children_.begin(), children_.end(), [](const auto& left, const auto& right) {
        if (left->localZOrder_ != right->localZOrder_) {
            return left->localZOrder_ < right->localZOrder_;
        }
        return left->orderOfArrival_ < right->orderOfArrival_;
    });
    childrenNeedSorting_ = false;
}

// Geometry

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    // Adding the anchor cancels the shift at the end, so for an unscaled, unrotated node point (0,
    // 0) lands on the position itself. Scale and rotation still work about the anchor.
    if (ignoreAnchorPointForPosition_) {
        origin = origin + anchor;
    }
    AffineTransform transform = AffineTransform::translation(origin.x, origin.y);
    if (rotation_ != 0.0f) {
        transform = transform * AffineTransform::rotationClockwise(rotation_);
    }
    if (skewX_ != 0.0f || skewY_ != 0.0f) {
        transform = transform * AffineTransform::skewing(skewX_, skewY_);
    }
    // Read from right to left: the anchor is moved to the origin, then the node is scaled, skewed,
    // rotated and placed. With position (100, 50), size 40 x 20 and anchor (0.5, 0.5), point (0,
    // 0) goes to (-20, -10) and ends at (80, 40).
    return transform * AffineTransform::scaling(scaleX_, scaleY_) *
           AffineTransform::translation(-anchor.x, -anchor.y);
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        // The ancestor goes on the left so that it applies after the transforms nearer the node.
        // Nothing is cached: each call climbs to the root.
        transform = ancestor->getNodeToParentTransform() * transform;
    }
    return transform;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // Measured from the anchor: in a 40 x 20 node anchored at its middle, node point (20, 10)
    // becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const {
    return convertToNodeSpace(touch.getLocation());
}

Rect Node::getBoundingBox() const {
    // Covers this node's own content size only; children may reach outside it.
    return getNodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

bool Node::containsWorldPoint(const Rect& area, Vec2 worldPoint) const {
    const AffineTransform toWorld = getNodeToWorldTransform();
    // A node scaled to 0 has no inverse and so contains no point. Taking the point into node space
    // keeps the test exact for rotated nodes.
    return toWorld.isInvertible() && area.containsPoint(toWorld.inverse().apply(worldPoint));
}

// Look

bool Node::isVisibleWithAncestors() const {
    for (const Node* node = this; node != nullptr; node = node->parent_) {
        if (!node->visible_) {
            return false;
        }
    }
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    // The parent's switch decides whether its opacity reaches this node, and the climb stops at
    // the first parent that does not cascade. This matches what visit hands down.
    if (parent_ == nullptr || !parent_->cascadeOpacity_) {
        return opacity_;
    }
    return multiplyChannel(opacity_, parent_->getDisplayedOpacity());
}

Color3B Node::getDisplayedColor() const {
    if (parent_ == nullptr || !parent_->cascadeColor_) {
        return color_;
    }
    return multiplyColor(color_, parent_->getDisplayedColor());
}

// Life in the running scene

void Node::onEnter() {
    // Set before the children are told, so a child added by one of their handlers is entered by
    // insertChild. The loop runs over a copy, which stays valid then and does not enter that child
    // twice.
    running_ = true;
    const auto children = children_;
    for (const auto& child : children) {
        child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    const auto children = children_;
    for (const auto& child : children) {
        child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    const auto children = children_;
    for (const auto& child : children) {
        child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Cleared first, so that detachChild does not send a second exit to a child that a handler
    // removes during this loop.
    running_ = false;
    const auto children = children_;
    for (const auto& child : children) {
        child->onExit();
    }
}

void Node::cleanup() {
    // Works whether or not the node is running and covers the whole subtree; nodes used again
    // afterwards must set up their actions, callbacks and listeners anew.
    stopAllActions();
    unscheduleAllCallbacks();
    Director::instance().getEventDispatcher().removeEventListenersForTarget(this);
    const auto children = children_;
    for (const auto& child : children) {
        child->cleanup();
    }
}

// Time

void Node::update(float) {}

void Node::scheduleUpdate() {
    Director::instance().getScheduler().scheduleUpdate(*this);
}

void Node::unscheduleUpdate() {
    Director::instance().getScheduler().unscheduleUpdate(*this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    Director::instance().getScheduler().schedule(std::move(callback), *this, key, interval, repeat, delay);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Director::instance().getScheduler().unschedule(*this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().getScheduler().isScheduled(*this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::instance().getScheduler().unscheduleAllForTarget(*this);
}

void Node::pause() {
    paused_ = true;
}

void Node::resume() {
    paused_ = false;
}

// Actions

Action* Node::runAction(const std::shared_ptr<Action>& action) {
    if (!action) {
        return nullptr;
    }
    Director::instance().getActionManager().addAction(action, *this);
    // The plain pointer does not keep the action alive; hold the shared pointer to use it after it
    // may have finished.
    return action.get();
}

void Node::stopAction(Action* action) {
    for (auto& running : actions_) {
        if (running.action.get() == action) {
            // Only stopped here; the entry is erased after the loop, since erasing inside it would
            // invalidate the iteration.
            running.action->stop();
        }
    }
    dropFinishedActions();
}

void Node::stopActionByTag(int tag) {
    if (Action* action = getActionByTag(tag)) {
        stopAction(action);
    }
}

void Node::stopAllActions() {
    for (auto& running : actions_) {
        running.action->stop();
    }
    dropFinishedActions();
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& running : actions_) {
        // A stopped action can stay listed until stepping ends, so finished ones are passed over.
        if (!running.action->isDone() && running.action->getTag() == tag) {
            return running.action.get();
        }
    }
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return static_cast<size_t>(
        std::count_if(actions_.begin(), actions_.end(),
                      [](const RunningAction& running) { return !running.action->isDone(); }));
}

void Node::dropFinishedActions() {
    // While the action manager steps this node's actions it holds their places; it drops them after.
    if (steppingActions_) {
        return;
    }
    std::erase_if(actions_, [](const RunningAction& running) { return running.action->isDone(); });
}

// Drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t inheritedOpacity,
                 Color3B inheritedColor) {
    if (!visible_) {
        return;
    }
    const uint8_t displayedOpacity = multiplyChannel(opacity_, inheritedOpacity);
    // A node that does not cascade hands down 255, which leaves its children's own opacity
    // unchanged.
    const uint8_t childOpacity = cascadeOpacity_ ? displayedOpacity : 255;
    // Whatever is drawn at opacity 0 leaves the frame as it was; children that take this
    // node's opacity are as clear as it is. Such nodes are common (overlays waiting to flash),
    // so they are left before their transform is worked out.
    if (childOpacity == 0 || (displayedOpacity == 0 && children_.empty())) {
        return;
    }
    sortChildrenIfNeeded();
    const AffineTransform nodeToWorld = parentToWorld * getNodeToParentTransform();
    const Color3B displayedColor = multiplyColor(color_, inheritedColor);
    const Color3B childColor = cascadeColor_ ? displayedColor : Color3B::white();

    size_t index = 0;
    // Children with negative z are drawn before the node and so lie behind it. The list is sorted,
    // so the second loop carries on from the same index with the rest.
    for (; index < children_.size() && children_[index]->localZOrder_ < 0; ++index) {
        visitChild(index, renderer, nodeToWorld, childOpacity, childColor);
    }
    // A node at opacity 0 that does not cascade gets this far for its children's sake but draws
    // nothing itself.
    if (displayedOpacity > 0) {
        draw(renderer, nodeToWorld, displayedOpacity, displayedColor);
    }
    for (; index < children_.size(); ++index) {
        visitChild(index, renderer, nodeToWorld, childOpacity, childColor);
    }
}

void Node::visitChild(size_t index, Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                      Color3B color) {
    // The next sibling is fetched from memory while this one draws: siblings lie far apart.
    if (index + 1 < children_.size()) {
        __builtin_prefetch(children_[index + 1].get());
    }
    const Node& child = *children_[index];
    // Only childless nodes are skipped: the bounding box says nothing about where grandchildren
    // are drawn, so a parent out of view may still have some in view.
    if (skipsChildrenOutOfView_ && child.children_.empty() &&
        !renderer.mayShow(nodeToWorld.apply(child.getBoundingBox()))) {
        return;
    }
    children_[index]->visit(renderer, nodeToWorld, opacity, color);
}

void Node::draw(Renderer&, const AffineTransform&, uint8_t, Color3B) {}
