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
    /// Steps the actions of running, unpaused nodes by `dt`.
    void update(float dt);
    /// Forgets every node (the director's reset).
    void clear();

private:
    void stepActionsOf(Node& node, float dt);

    std::vector<std::weak_ptr<Node>> nodes_;
    uint64_t pass_ = 0;
    /// Counts resets, so that an update notices one made by a callback it ran.
    uint64_t generation_ = 0;
};
