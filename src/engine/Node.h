#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AffineTransform.h"
#include "engine/Color3B.h"
#include "engine/Rect.h"
#include "platform/Geometry.h"

class Action;
class ActionManager;
class Renderer;
class Touch;

/// The base of everything in a scene: a transform, a look (visibility, opacity, tint) and children.
///
/// Nodes are shared: `create()` hands back a std::shared_ptr, a parent owns its children, and the
/// engine's schedules, actions and listeners refer to nodes weakly, so removing a node in the middle
/// of a callback is safe. Coordinates have y up with the origin at the window's lower left.
///
///     auto badge = Node::create();
///     badge->setPosition({100, 50});
///     layer->addChild(badge, 2, 7);   // z 2, tag 7
///     layer->getChildByTag(7)->runAction(FadeOut::create(0.5f));
class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int kNoTag = -1;

    static std::shared_ptr<Node> create();

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Children. Equal z keeps the order of adding; lower z is drawn first (further back).

    /// Adds with the child's own z-order and tag.
    void addChild(const std::shared_ptr<Node>& child);
    void addChild(const std::shared_ptr<Node>& child, int localZOrder);
    void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag);
    /// Cleanup stops the child's actions, schedules and listeners (and those of its children).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    /// The first child with this tag, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Children in draw order.
    const std::vector<std::shared_ptr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // Geometry.

    void setPosition(Vec2 position) { position_ = position; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    /// The point of the content (0–1 of its size) that sits at the position and that rotation and
    /// scale turn around.
    void setAnchorPoint(Vec2 anchor) { anchorPoint_ = anchor; }
    Vec2 getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    /// Layers and scenes place their lower-left corner at the position whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    virtual void setContentSize(Size size) { contentSize_ = size; }
    Size getContentSize() const { return contentSize_; }
    void setScale(float scale) { scaleX_ = scaleY_ = scale; }
    void setScale(float scaleX, float scaleY) { scaleX_ = scaleX, scaleY_ = scaleY; }
    void setScaleX(float scaleX) { scaleX_ = scaleX; }
    void setScaleY(float scaleY) { scaleY_ = scaleY; }
    /// The x scale (for uniformly scaled nodes, the scale).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Degrees, positive clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    /// Degrees.
    void setSkewX(float degrees) { skewX_ = degrees; }
    void setSkewY(float degrees) { skewY_ = degrees; }
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    /// From this node's space to its parent's.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// Relative to the anchor point rather than the lower-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    /// The content rectangle in the parent's space (after scale, rotation and skew).
    Rect getBoundingBox() const;
    /// Whether a world point falls inside `area`, given in this node's space (edges count). A node
    /// scaled to 0 covers nothing, so it is never hit, however its parents are placed.
    bool containsWorldPoint(const Rect& area, Vec2 worldPoint) const;

    // Look.

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    /// Visible itself and through every ancestor: what touch handlers check before taking a finger.
    bool isVisibleWithAncestors() const;
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    /// Own opacity times that of the ancestors that cascade theirs.
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    /// For a node with many childless children spread beyond the window (a mosaic of tiles):
    /// those whose rectangle cannot show are skipped in the draw walk before they build anything.
    void setSkipsChildrenOutOfView(bool skips) { skipsChildrenOutOfView_ = skips; }

    // Life in the running scene. Overrides must call the base version.

    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions, schedules and listeners of this node and its children.
    virtual void cleanup();
    /// In the running scene (between onEnter and onExit).
    bool isRunning() const { return running_; }

    // Time. Schedules and actions run only while the node is running and not paused.

    /// The per-frame update, after `scheduleUpdate`.
    virtual void update(float dt);
    void scheduleUpdate();
    void unscheduleUpdate();
    /// Calls `callback` every `interval` seconds (every frame for 0), `repeat` + 1 times
    /// (Scheduler::kRepeatForever for no end), first after `delay`.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = ~0u, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Holds this node's schedules, actions and listeners until `resume`.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Actions.

    /// Starts the action on this node in the next frame's update; returns it for tagging. An action
    /// that finished or was stopped plays again from the start; one still running here is refused.
    Action* runAction(const std::shared_ptr<Action>& action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    /// The first running action with this tag, or null.
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Drawing.

    /// Draws this node and its children, back to front; `inheritedOpacity` and `inheritedColor`
    /// are what the parent cascades (255 and white when it does not).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t inheritedOpacity,
                       Color3B inheritedColor);

protected:
    /// Draws this node's own content with its world transform and displayed opacity and colour.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color);
    /// Children sorted by z, then by the order they were added.
    void sortChildrenIfNeeded() const;
    /// This node as a shared pointer, or null when it was not made by `create`.
    std::shared_ptr<Node> handle();

private:
    friend class ActionManager;
    friend class EventDispatcher;

    struct RunningAction {
        std::shared_ptr<Action> action;
        uint64_t firstPass = 0;
    };

    void insertChild(const std::shared_ptr<Node>& child, int localZOrder, int tag);
    void visitChild(size_t index, Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                    Color3B color);
    void detachChild(size_t index, bool cleanup);
    void dropFinishedActions();

    // What every frame's draw walk and action sweep read comes first and together: a scene has
    // over a thousand nodes, and in a window the walk finds few of them still in the cache, so
    // each cache line a node spreads them over costs it a wait.
    mutable std::vector<std::shared_ptr<Node>> children_;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    float skewX_ = 0.0f;
    float skewY_ = 0.0f;
    int localZOrder_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool ignoreAnchorPointForPosition_ = false;
    bool skipsChildrenOutOfView_ = false;
    mutable bool childrenNeedSorting_ = false;
    bool running_ = false;
    bool paused_ = false;
    bool registeredForActions_ = false;
    bool steppingActions_ = false;
    std::vector<RunningAction> actions_;

    Node* parent_ = nullptr;
    uint64_t orderOfArrival_ = 0;
    int tag_ = kNoTag;
    std::string name_;

    // Place in the last front-to-back walk of the running scene, for touch priority.
    int sceneGraphOrder_ = 0;
};

using NodePtr = std::shared_ptr<Node>;
