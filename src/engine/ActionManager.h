#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Action;
class Node;

/// Steps the actions of every node once a frame. Nodes keep their own actions; the manager keeps
/// weak handles to the nodes that have some. Actions started during an update wait for the next
/// one, and a node whose actions are being stepped stays alive until its step is over.
class ActionManager {
public:
    void addAction(const std::shared_ptr<Action>& action, Node& target);
    /// Steps the actions of running, unpaused nodes by `dt` times the speed.
    void update(float dt);
    /// Every action runs this many times faster than the clock (1: at its own pace); something
    /// the player wants over with plays out quickly without changing what happens in it.
    /// Anything not above 0 is refused (logged).
    void setSpeed(float speed);
    float getSpeed() const { return speed_; }
    /// Forgets every node (the director's reset) and goes back to the clock's pace.
    void clear();

private:
    void stepActionsOf(Node& node, float dt);

    struct Entry {
        std::weak_ptr<Node> node;
        /// Where the node lies, only to fetch it from memory ahead of its turn (never read).
        const Node* address = nullptr;
    };

    std::vector<Entry> nodes_;
    uint64_t pass_ = 0;
    float speed_ = 1.0f;
    /// Counts resets, so that an update notices one made by a callback it ran.
    uint64_t generation_ = 0;
};
