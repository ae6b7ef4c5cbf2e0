#pragma once

#include <cstdint>
#include <memory>

#include "engine/Event.h"

class Node;

/// The base of all listeners. A listener belongs to the dispatcher once added, either with the
/// priority of its node in the scene graph (front-most first) or with a fixed priority.
class EventListener {
public:
    enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard, Mouse, Custom };

    explicit EventListener(Kind kind) : kind_(kind) {}
    virtual ~EventListener() = default;

    Kind getKind() const { return kind_; }
    /// A disabled listener is skipped without being removed.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Paused by the dispatcher for its node (pauseEventListenersForTarget).
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    /// The node of a scene-graph listener, while it exists.
    std::shared_ptr<Node> getNode() const { return node_.lock(); }
    int getFixedPriority() const { return fixedPriority_; }

private:
    friend class EventDispatcher;

    Kind kind_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    bool sceneGraph_ = false;
    std::weak_ptr<Node> node_;
    const Node* owner_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t orderOfAdding_ = 0;
};

using EventListenerPtr = std::shared_ptr<EventListener>;
