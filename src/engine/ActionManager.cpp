#include "engine/ActionManager.h"

#include "engine/Action.h"
#include "engine/Node.h"
#include "platform/Log.h"

void ActionManager::addAction(const std::shared_ptr<Action>& action, Node& target) {
    std::shared_ptr<Node> handle = target.handle();
    if (!handle) {
        Log::print("runAction: the node was not made with create()");
        return;
    }
    for (auto& running : target.actions_) {
        if (running.action != action) {
            continue;
        }
        // Two entries would step it twice a frame; one still running cannot start over under itself.
        if (!action->isDone()) {
            Log::print("runAction: the action is already running on this node");
            return;
        }
        // It finished during this pass and its entry is not dropped yet: that entry runs it again.
        action->restart();
        running.firstPass = pass_ + 1;
        return;
    }
    action->restart();
    target.actions_.push_back({action, pass_ + 1});
    if (!target.registeredForActions_) {
        target.registeredForActions_ = true;
        nodes_.push_back({handle, handle.get()});
    }
}

void ActionManager::setSpeed(float speed) {
    if (!(speed > 0)) {
        Log::print("ActionManager: ignoring action speed %g", speed);
        return;
    }
    speed_ = speed;
}

void ActionManager::update(float dt) {
    ++pass_;
    dt *= speed_;
    const uint64_t generation = generation_;
    // Nodes that get their first action during this pass are appended and wait for the next.
    const size_t count = nodes_.size();
    // One sweep steps the nodes and forgets those left without actions, keeping the others in order.
    size_t kept = 0;
    for (size_t index = 0; index < count; ++index) {
        // Nodes lie far apart in memory, and a frame finds few of them in the cache.
        if (index + 1 < count) {
            __builtin_prefetch(nodes_[index + 1].address);
        }
        const std::shared_ptr<Node> node = nodes_[index].node.lock();
        if (node && node->isRunning() && !node->isPaused()) {
            stepActionsOf(*node, dt);
        }
        // A reset of the engine from a callback emptied the list under the loop.
        if (generation != generation_) {
            return;
        }
        if (!node || node->actions_.empty()) {
            if (node) {
                node->registeredForActions_ = false;
            }
            continue;
        }
        if (kept != index) {
            nodes_[kept] = std::move(nodes_[index]);
        }
        ++kept;
    }
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(kept),
                 nodes_.begin() + static_cast<std::ptrdiff_t>(count));
}

void ActionManager::stepActionsOf(Node& node, float dt) {
    node.steppingActions_ = true;
    // Callbacks may append actions (they wait: their first pass is later) or stop some (they are
    // only marked until the loop is over), so indices stay valid.
    for (size_t index = 0; index < node.actions_.size(); ++index) {
        Action* action = node.actions_[index].action.get();
        if (node.actions_[index].firstPass <= pass_ && !action->isDone()) {
            action->step(node, dt);
        }
    }
    node.steppingActions_ = false;
    node.dropFinishedActions();
}

void ActionManager::clear() {
    for (const Entry& entry : nodes_) {
        if (const auto node = entry.node.lock()) {
            node->registeredForActions_ = false;
        }
    }
    nodes_.clear();
    speed_ = 1.0f;
    ++generation_;
}
